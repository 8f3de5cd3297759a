/*
 * Stores one named notification value as raw bytes, with a type_info pointer that tells how to
 * read them. Numbers, pointers and bools lie in the bytes themselves; a string lies there as a
 * pointer to a heap copy that the parameter owns. Copying therefore duplicates the string, moving
 * hands it over, and type void marks a parameter that holds nothing.
 */
#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "ErrorHandler.h"
#include "Mirevo/HitTestInfo.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

// Goes through memcpy because the byte array need not be aligned for T, and a cast pointer would
// break the aliasing rules.
template <class T>
T Read(const unsigned char* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

template <class T>
void Write(unsigned char* bytes, T value) {
  std::memcpy(bytes, &value, sizeof(T));
}

// The size counts the terminator, so "abc" takes 4 bytes. The caller owns the array, which
// FreeValue releases with delete[].
char* OwnedCopy(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  char* copy = new char[size];
  std::memcpy(copy, text, size);
  return copy;
}

// The type as a reader would write it ("short", not its mangled name).
std::string TypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence free and not delete. If it fails, the
  // mangled name is returned.
  std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                       &std::free);
  return status == 0 && readable != nullptr ? readable.get() : type.name();
}

// Types whose bytes can be copied without sharing ownership. char* is left out, since two
// parameters would then delete the same string.
bool IsCopiedAsStored(const std::type_info& type) {
  return type == typeid(void) || type == typeid(Long) || type == typeid(ULong) || type == typeid(float) ||
         type == typeid(double) || type == typeid(void*) || type == typeid(bool);
}

}  // namespace

// Passing through c_str cuts the text at its first embedded zero character.
CNotificationParameter::CNotificationParameter(const char* name, const std::string& value)
    : CNotificationParameter(name, value.c_str()) {}

CNotificationParameter::CNotificationParameter(const char* name, const char* value)
    : m_type(&typeid(char*)), m_name(name) {
  // Null is stored as an owned empty string, so a string parameter always has an array to delete.
  Write<char*>(m_value, OwnedCopy(value != nullptr ? value : ""));
}

CNotificationParameter::CNotificationParameter(const char* name, Long value) : m_type(&typeid(Long)), m_name(name) {
  Write(m_value, value);
}

CNotificationParameter::CNotificationParameter(const char* name, ULong value) : m_type(&typeid(ULong)), m_name(name) {
  Write(m_value, value);
}

CNotificationParameter::CNotificationParameter(const char* name, float value) : m_type(&typeid(float)), m_name(name) {
  Write(m_value, value);
}

CNotificationParameter::CNotificationParameter(const char* name, double value)
    : m_type(&typeid(double)), m_name(name) {
  Write(m_value, value);
}

CNotificationParameter::CNotificationParameter(const char* name, void* value) : m_type(&typeid(void*)), m_name(name) {
  Write(m_value, value);
}

CNotificationParameter::CNotificationParameter(const char* name, bool value) : m_type(&typeid(bool)), m_name(name) {
  Write(m_value, value);
}

CNotificationParameter::CNotificationParameter(const CNotificationParameter& other) { CopyFrom(other); }

CNotificationParameter& CNotificationParameter::operator=(const CNotificationParameter& other) {
  if (this != &other) {
    // Checked before anything of this parameter is given up.
    CNotificationParameter copy(other);
    // The copy is already complete, so an unsupported type has raised by now with the old value
    // intact.
    FreeValue();
    TakeFrom(copy);
  }
  return *this;
}

CNotificationParameter::CNotificationParameter(CNotificationParameter&& other) noexcept { TakeFrom(other); }

CNotificationParameter& CNotificationParameter::operator=(CNotificationParameter&& other) noexcept {
  // Without this test a self-move would free the value and then take the emptied bytes.
  if (this != &other) {
    FreeValue();
    TakeFrom(other);
  }
  return *this;
}

CNotificationParameter::~CNotificationParameter() { FreeValue(); }

// These getters do not check the type: the caller must ask for the one stored, or the bytes are
// read as something else.
Long CNotificationParameter::GetLong() const { return Read<Long>(m_value); }
ULong CNotificationParameter::GetULong() const { return Read<ULong>(m_value); }
float CNotificationParameter::GetFloat() const { return Read<float>(m_value); }
double CNotificationParameter::GetDouble() const { return Read<double>(m_value); }
void* CNotificationParameter::GetPointer() const { return Read<void*>(m_value); }
bool CNotificationParameter::GetBool() const { return Read<bool>(m_value); }

const char* CNotificationParameter::GetString() const { return HoldsString() ? Read<char*>(m_value) : ""; }

// Frees nothing of its own, so it must run on a parameter that owns no string. The type is set
// last, after the value is in place.
void CNotificationParameter::CopyFrom(const CNotificationParameter& other) {
  if (other.HoldsString()) {
    Write<char*>(m_value, OwnedCopy(other.GetString()));
  } else if (IsCopiedAsStored(*other.m_type)) {
    std::memcpy(m_value, other.m_value, sizeof m_value);
  } else {
    Raise(Format("Type %s not supported as a param %s", TypeName(*other.m_type).c_str(), other.m_name.c_str()));
  }
  m_type = other.m_type;
  m_name = other.m_name;
}

// Overwrites the value without freeing it; move assignment calls FreeValue first for that reason.
void CNotificationParameter::TakeFrom(CNotificationParameter& other) {
  std::memcpy(m_value, other.m_value, sizeof m_value);
  m_type = other.m_type;
  m_name = std::move(other.m_name);
  // The string, if any, is this parameter's now.
  std::memset(other.m_value, 0, sizeof other.m_value);
  // With type void the source's destructor deletes nothing, so the string is freed once.
  other.m_type = &typeid(void);
}

void CNotificationParameter::FreeValue() {
  if (HoldsString()) delete[] Read<char*>(m_value);
  std::memset(m_value, 0, sizeof m_value);
  m_type = &typeid(void);
}

// Compares the type_info objects, not their addresses, which may differ for one type across shared
// libraries.
bool CNotificationParameter::HoldsString() const { return *m_type == typeid(char*); }

}  // namespace Mirevo
