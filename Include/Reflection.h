#pragma once
// The records through which a library describes its classes, interfaces and enumerations to the
// script engine, and the builder that fills them. Every library compiles these in.
#include <cstddef>
#include <string>
#include <typeinfo>
#include <vector>

#include "BaseObject.h"
#include "Marshalling.h"
#include "Math/Color.h"

namespace Varnoth {

class TypeInfo : public CBaseObject {
public:
  enum Kind : ULong {
    kVoid = 0,
    kNamed = 1,
    kULong = 2,
    kLong = 3,
    kUShort = 4,
    kShort = 5,
    kUChar = 6,
    kSChar = 7,
    kBool = 8,
    kFloat = 9,
    kDouble = 10,
    kChar = 13,
    kString = 14,
    kAutoPtr = 15,
  };
  enum Qualifier : ULong {
    kValue = 0,
    kPointer = 1,
    kReference = 2,
    kConstReference = 3,
    kConstPointer = 4,
    kConstValue = 5,
  };

  TypeInfo() = default;
  TypeInfo(ULong kind, ULong qualifier, std::string name = std::string(), AutoPtr<TypeInfo> element = AutoPtr<TypeInfo>())
      : kind(kind), qualifier(qualifier), name(std::move(name)), elementType(element) {}
  const char* GetName() override { return "TypeInfo"; }

  ULong kind = kVoid;
  ULong qualifier = kValue;
  std::string name;               // for named types, the type's run-time name
  AutoPtr<TypeInfo> elementType;  // for an AutoPtr, the type it points to; shared by copies
};

// The run-time name of a type, the same for one type in every library.
std::string RuntimeTypeName(const std::type_info& type);

namespace Reflection {

template <class T>
struct KindOf {
  static constexpr ULong value = TypeInfo::kNamed;
};
template <> struct KindOf<void> { static constexpr ULong value = TypeInfo::kVoid; };
template <> struct KindOf<ULong> { static constexpr ULong value = TypeInfo::kULong; };
template <> struct KindOf<Long> { static constexpr ULong value = TypeInfo::kLong; };
template <> struct KindOf<Word> { static constexpr ULong value = TypeInfo::kUShort; };
template <> struct KindOf<std::int16_t> { static constexpr ULong value = TypeInfo::kShort; };
template <> struct KindOf<unsigned char> { static constexpr ULong value = TypeInfo::kUChar; };
template <> struct KindOf<signed char> { static constexpr ULong value = TypeInfo::kSChar; };
template <> struct KindOf<bool> { static constexpr ULong value = TypeInfo::kBool; };
template <> struct KindOf<float> { static constexpr ULong value = TypeInfo::kFloat; };
template <> struct KindOf<double> { static constexpr ULong value = TypeInfo::kDouble; };
template <> struct KindOf<char> { static constexpr ULong value = TypeInfo::kChar; };
template <> struct KindOf<std::string> { static constexpr ULong value = TypeInfo::kString; };
template <class U, class P> struct KindOf<AutoPtr<U, P>> { static constexpr ULong value = TypeInfo::kAutoPtr; };

// The name a named type is known by: its run-time name, but for the two colour types.
template <class T>
std::string NameOf() {
  if constexpr (std::is_same_v<T, Math::CColorf>) return "CColorf";
  else if constexpr (std::is_same_v<T, Math::CColorb>) return "CColorb";
  else return RuntimeTypeName(typeid(T));
}

template <class T>
struct ElementOf {
  static AutoPtr<TypeInfo> Get() { return AutoPtr<TypeInfo>(); }
};
template <class U, class P>
struct ElementOf<AutoPtr<U, P>> {
  static AutoPtr<TypeInfo> Get() {
    AutoPtr<TypeInfo> element(new TypeInfo(TypeInfo::kNamed, TypeInfo::kValue, NameOf<U>()));
    element->Release();
    return element;
  }
};

template <class X>
constexpr ULong QualifierOf() {
  using Bare = std::remove_reference_t<X>;
  if constexpr (std::is_lvalue_reference_v<X>) return std::is_const_v<Bare> ? TypeInfo::kConstReference : TypeInfo::kReference;
  else if constexpr (std::is_pointer_v<X>) {
    return std::is_const_v<std::remove_pointer_t<X>> ? TypeInfo::kConstPointer : TypeInfo::kPointer;
  } else if constexpr (std::is_const_v<X>) return TypeInfo::kConstValue;
  else return TypeInfo::kValue;
}

// The type behind the one recorded level of indirection or constness.
template <class X>
using Inner = std::remove_cv_t<std::conditional_t<
    std::is_reference_v<X>, std::remove_reference_t<X>,
    std::conditional_t<std::is_pointer_v<X>, std::remove_pointer_t<X>, X>>>;

}  // namespace Reflection

// The description of a type: its kind, how it is passed, and for named types its name.
template <class X>
TypeInfo Describe() {
  using T = Reflection::Inner<X>;
  constexpr ULong kind = Reflection::KindOf<T>::value;
  std::string name;
  if constexpr (kind == TypeInfo::kNamed) name = Reflection::NameOf<T>();
  return TypeInfo(kind, Reflection::QualifierOf<X>(), name, Reflection::ElementOf<T>::Get());
}

struct ParamDesc {
  std::string name;
  ULong offset = 0;
  TypeInfo type;
};

struct MethodDesc {
  std::string name;
  bool reserved = false;
  TypeInfo result;
  std::vector<TypeInfo> parameters;
  AutoPtr<FuncInvoker> invoker;  // shared by copies
};

using FactoryFunction = void* (*)(CallFrame*);
using DeleterFunction = void (*)(void*);

struct TypeListDesc {
  std::string name;
  FactoryFunction factory = nullptr;
  std::vector<TypeInfo> parameters;
};

struct EnumValueDesc {
  EnumValueDesc(const char* name, Long value) : name(name), value(value) {}
  std::string name;
  Long value;
};

// Values joined with '+' in written order.
using EnumValueList = std::vector<EnumValueDesc>;
EnumValueList operator+(const EnumValueDesc& first, const EnumValueDesc& second);
EnumValueList operator+(EnumValueList list, const EnumValueDesc& value);

class ClassDesc;

struct EnumDesc {
  // Names an enumeration just added to a class; valid until the class gets another one.
  struct Handle {
    ClassDesc* builder;
    EnumDesc* target;
  };
  static ClassDesc& AddValues(Handle handle, const EnumValueList& values);
  static ClassDesc& AddValues(Handle handle, const EnumValueDesc& value) { return AddValues(handle, EnumValueList{value}); }

  std::string name;
  TypeInfo type;
  std::vector<EnumValueDesc> values;
};

template <class T>
struct TypeTag {};

class CReflectionInfo;

// A class record, and the builder that fills it: each operation adds to the record and returns it.
class ClassDesc : public CBaseObject {
public:
  ClassDesc() = default;
  template <class T>
  ClassDesc(const char* name, TypeTag<T> type) {
    SetClass(name, type);
  }
  const char* GetName() override { return "ClassDesc"; }

  template <class T>
  ClassDesc& SetClass(const char* className, TypeTag<T>) {
    name = className;
    instanceSize = sizeof(T);
    deleter = &Deleter<T>;
    type = TypeInfo(TypeInfo::kNamed, TypeInfo::kValue, RuntimeTypeName(typeid(T)));
    return *this;
  }

  template <class... A>
  ClassDesc& AddConstructor(FactoryFunction factory) {
    constructors.push_back(TypeListDesc{"new", factory, {Describe<A>()...}});
    return *this;
  }

  // A member function, called on an instance of `Class` (by default the class declaring it).
  template <class Class = void, class Decl, class R, class... A>
  ClassDesc& AddMethod(const char* methodName, R (Decl::*function)(A...)) {
    return AddBoundMethod<Class, Decl, decltype(function), R, A...>(methodName, function);
  }
  template <class Class = void, class Decl, class R, class... A>
  ClassDesc& AddMethod(const char* methodName, R (Decl::*function)(A...) const) {
    return AddBoundMethod<Class, Decl, decltype(function), R, A...>(methodName, function);
  }
  // A static member or plain function.
  template <class R, class... A>
  ClassDesc& AddMethod(const char* methodName, R (*function)(A...)) {
    AutoPtr<FuncInvoker> invoker(new Marshalling::CFunctionInvoker<R, A...>(function));
    invoker->Release();
    return AddMethodRecord(methodName, Describe<R>(), {Describe<A>()...}, invoker);
  }

  template <class M>
  ClassDesc& AddField(const char* fieldName, ULong offset) {
    members.push_back(ParamDesc{fieldName, offset, Describe<M>()});
    return *this;
  }

  template <class E>
  EnumDesc::Handle AddEnum(const char* enumName) {
    enums.push_back(EnumDesc{enumName, TypeInfo(TypeInfo::kNamed, TypeInfo::kValue, RuntimeTypeName(typeid(E))), {}});
    return EnumDesc::Handle{this, &enums.back()};
  }

  static CReflectionInfo& AddToList(CReflectionInfo& info, const ClassDesc& builder);

  std::string name;
  ULong instanceSize = 0;
  TypeInfo type;
  std::vector<TypeInfo> typeList;  // left empty
  std::vector<ParamDesc> members;
  std::vector<MethodDesc> methods;
  std::vector<TypeListDesc> constructors;
  std::vector<EnumDesc> enums;
  DeleterFunction deleter = nullptr;

private:
  template <class Class, class Decl, class Fn, class R, class... A>
  ClassDesc& AddBoundMethod(const char* methodName, Fn function) {
    using Instance = std::conditional_t<std::is_void_v<Class>, Decl, Class>;
    AutoPtr<FuncInvoker> invoker(
        new Marshalling::CMemberInvoker<Instance, Decl, Fn, R, A...>(function, OffsetOfPart<Instance, Decl>()));
    invoker->Release();
    return AddMethodRecord(methodName, Describe<R>(), {Describe<A>()...}, invoker);
  }

  // Where the part declaring a member lies in an instance.
  template <class Instance, class Decl>
  static Long OffsetOfPart() {
    alignas(Instance) static unsigned char probe[sizeof(Instance)];
    auto* instance = reinterpret_cast<Instance*>(probe);
    return static_cast<Long>(reinterpret_cast<unsigned char*>(static_cast<Decl*>(instance)) - probe);
  }

  ClassDesc& AddMethodRecord(const char* methodName, TypeInfo result, std::vector<TypeInfo> parameters,
                             const AutoPtr<FuncInvoker>& invoker);
};

// An interface record: a class record of the interface type, and the id it is asked for by.
class InterfaceDesc : public ClassDesc {
public:
  InterfaceDesc() = default;
  template <class I>
  InterfaceDesc(const char* name, ULong id, TypeTag<I> type) : ClassDesc(name, type), iid(id) {}

  static CReflectionInfo& AddToList(CReflectionInfo& info, const InterfaceDesc& builder);

  ULong iid = 0;
};

// What one library, or all of them merged, describes.
class CReflectionInfo {
public:
  void Clear();
  // Appends copies of another set's records, each list in its order.
  void Append(const CReflectionInfo& other);

  std::vector<ClassDesc> classes;
  std::vector<InterfaceDesc> interfaces;
};

}  // namespace Varnoth
