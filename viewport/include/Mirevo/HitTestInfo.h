#pragma once
// Pick results and the named, typed values that pickable objects pass each other: a hit carries the
// object hit, the node that owns it, its distance along the ray and named details ("_HIT_FACE_").
#include <cstring>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "BaseObject.h"

namespace Mirevo {

class ISceneGraphNode;
class ISensitive;

// One named value of one of seven types: string (an owned copy), long, unsigned long, float,
// double, untyped pointer and bool. A default parameter holds nothing (type void) and copies as such.
class CNotificationParameter {
public:
  CNotificationParameter() = default;
  CNotificationParameter(const char* name, const std::string& value);
  CNotificationParameter(const char* name, const char* value);
  CNotificationParameter(const char* name, Varnoth::Long value);
  CNotificationParameter(const char* name, Varnoth::ULong value);
  CNotificationParameter(const char* name, float value);
  CNotificationParameter(const char* name, double value);
  CNotificationParameter(const char* name, void* value);
  CNotificationParameter(const char* name, bool value);
  // Any other small plain value is kept with its own type, which no copy supports. Pointers of
  // every kind are untyped pointers.
  template <class T>
    requires std::is_trivially_copyable_v<T> && (sizeof(T) <= 8) && (!std::is_pointer_v<T>)
  CNotificationParameter(const char* name, T value) : m_type(&typeid(T)), m_name(name) {
    std::memcpy(m_value, &value, sizeof(T));
  }
  // A string value is copied into a string of the copy's own; a value of another type than the
  // seven raises "Type %s not supported as a param %s".
  CNotificationParameter(const CNotificationParameter& other);
  CNotificationParameter& operator=(const CNotificationParameter& other);
  // Moving hands the value over whatever its type, so a list can grow around any parameter.
  CNotificationParameter(CNotificationParameter&& other) noexcept;
  CNotificationParameter& operator=(CNotificationParameter&& other) noexcept;
  ~CNotificationParameter();

  const std::string& GetName() const { return m_name; }
  const std::type_info& GetType() const { return *m_type; }
  // The value read as the type the reader expects; the stored type is not compared.
  Varnoth::Long GetLong() const;
  Varnoth::ULong GetULong() const;
  float GetFloat() const;
  double GetDouble() const;
  void* GetPointer() const;
  bool GetBool() const;
  // The string of a string parameter, else empty.
  const char* GetString() const;

private:
  void CopyFrom(const CNotificationParameter& other);
  void TakeFrom(CNotificationParameter& other);
  void FreeValue();
  bool HoldsString() const;

  unsigned char m_value[8] = {};
  const std::type_info* m_type = &typeid(void);
  std::string m_name;
};

// Parameters in insertion order; names need not be unique.
class CNotificationParameters : public std::vector<CNotificationParameter> {
public:
  void AddParam(const char* name, Varnoth::Long value);
  // The first parameter of that name, or null.
  const CNotificationParameter* Find(const char* name) const;
};

// One pick result. Its special members live where ISensitive is complete.
class CHitTestInfo {
public:
  CHitTestInfo();
  CHitTestInfo(float distance, ISensitive* object);
  CHitTestInfo(const CHitTestInfo& other);
  CHitTestInfo& operator=(const CHitTestInfo& other);
  CHitTestInfo(CHitTestInfo&& other) noexcept;
  CHitTestInfo& operator=(CHitTestInfo&& other) noexcept;
  ~CHitTestInfo();

  void AddParam(const char* name, Varnoth::Long value) { parameters.AddParam(name, value); }
  // The object hit, with a reference added.
  Varnoth::AutoPtr<ISensitive> GetObject() const;

  float distance = 0.0f;                     // along the pick ray; 0 when the object does not measure it
  Varnoth::AutoPtr<ISensitive> object;       // holds one reference
  ISceneGraphNode* node = nullptr;           // filled by the scene-graph traversal
  CNotificationParameters parameters;
};

using HitList = std::vector<CHitTestInfo>;

}  // namespace Mirevo
