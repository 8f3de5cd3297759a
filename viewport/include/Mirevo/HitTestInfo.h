#pragma once
// Pick results and the named, typed values that pickable objects pass each other: a hit carries the
// object hit, the node that owns it, its distance along the ray and named details ("_HIT_FACE_").
#include <string>
#include <typeinfo>
#include <vector>

#include "BaseObject.h"

namespace Mirevo {

class ISceneGraphNode;
class ISensitive;

// One named value of one of seven types: string (an owned copy), long, unsigned long, float,
// double, untyped pointer and bool.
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
  // A string value is copied into a string of the copy's own; a value of another type than the
  // seven raises "Type %s not supported as a param %s".
  CNotificationParameter(const CNotificationParameter& other);
  CNotificationParameter& operator=(const CNotificationParameter& other);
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
  void FreeValue();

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

// One pick result.
class CHitTestInfo {
public:
  CHitTestInfo() = default;
  CHitTestInfo(float distance, ISensitive* object);
  CHitTestInfo(const CHitTestInfo& other);
  CHitTestInfo& operator=(const CHitTestInfo& other);
  ~CHitTestInfo();

  void AddParam(const char* name, Varnoth::Long value) { parameters.AddParam(name, value); }
  // The object hit, with a reference added.
  Varnoth::AutoPtr<ISensitive> GetObject() const;

  float distance = 0.0f;                     // along the pick ray; 0 when the object does not measure it
  ISensitive* object = nullptr;              // one reference held while set
  ISceneGraphNode* node = nullptr;           // filled by the scene-graph traversal
  CNotificationParameters parameters;

private:
  void SetObject(ISensitive* newObject);
};

using HitList = std::vector<CHitTestInfo>;

}  // namespace Mirevo
