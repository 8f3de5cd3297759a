/*
 * Fills in the descriptions that reflection keeps, by chaining enum values into lists with + and
 * adding them and the methods to a class builder, and gathers copies of finished classes and
 * interfaces in a CReflectionInfo.
 */
#include "Reflection.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Varnoth {

std::string RuntimeTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its text with malloc, so it has to be released with free. If it
  // fails, the raw type name is returned instead.
  std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                       &std::free);
  return status == 0 && readable != nullptr ? std::string(readable.get()) : std::string(type.name());
}

EnumValueList operator+(const EnumValueDesc& first, const EnumValueDesc& second) {
  return EnumValueList{first, second};
}

EnumValueList operator+(EnumValueList list, const EnumValueDesc& value) {
  list.push_back(value);
  return list;
}

ClassDesc& EnumDesc::AddValues(Handle handle, const EnumValueList& values) {
  // Values are appended, so repeated calls add up and duplicates stay.
  handle.target->values.insert(handle.target->values.end(), values.begin(), values.end());
  return *handle.builder;
}

ClassDesc& ClassDesc::AddMethodRecord(const char* methodName, TypeInfo result, std::vector<TypeInfo> parameters,
                                      const AutoPtr<FuncInvoker>& invoker) {
  methods.push_back(MethodDesc{methodName, false, std::move(result), std::move(parameters), invoker});
  return *this;
}

CReflectionInfo& ClassDesc::AddToList(CReflectionInfo& info, const ClassDesc& builder) {
  // The list takes a copy: methods added to the builder afterwards do not reach it.
  info.classes.push_back(builder);
  return info;
}

CReflectionInfo& InterfaceDesc::AddToList(CReflectionInfo& info, const InterfaceDesc& builder) {
  info.interfaces.push_back(builder);
  return info;
}

void CReflectionInfo::Clear() {
  classes.clear();
  interfaces.clear();
}

void CReflectionInfo::Append(const CReflectionInfo& other) {
  classes.insert(classes.end(), other.classes.begin(), other.classes.end());
  interfaces.insert(interfaces.end(), other.interfaces.begin(), other.interfaces.end());
}

}  // namespace Varnoth
