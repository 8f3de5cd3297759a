#pragma once
// The configuration tree: typed properties under dotted keys ("Kernel.sVersion"), in domains that
// are created on demand. The Add templates are compiled into every library that publishes values.
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "BaseObject.h"
#include "ErrorHandler.h"
#include "HashString.h"
#include "IFile.h"

namespace Varnoth::Core {

class CProperty {
public:
  // Bits recorded with each property; the console gives them meaning.
  enum AttributeType : std::int32_t {
    eNone = 0,
    eReadOnly = 1,
    ePrivate = 2,
    eFromTextFile = 4,  // set on strings and bools that the text-file loader creates
    eHidden = 8,
  };

  CProperty(const char* name, void* value, AttributeType attributes, const std::type_info& type);
  virtual ~CProperty();
  // Object properties forward to their object; every other property answers null.
  virtual ICommon* GetInterface(Long id) = 0;

  const char* GetName() const { return m_name.c_str(); }
  const std::type_info& GetType() const { return *m_type; }
  AttributeType GetAttributes() const { return m_attributes; }
  void* GetValuePointer() const { return m_value; }

  // The storage as T. The address stays valid until the property is removed.
  template <class T>
  T& GetValue() {
    CheckType(typeid(T));
    return *static_cast<T*>(m_value);
  }
  template <class T>
  void SetValue(const T& value) {
    CheckType(typeid(T));
    *static_cast<T*>(m_value) = value;
  }

private:
  CProperty(const CProperty&) = delete;
  CProperty& operator=(const CProperty&) = delete;
  // A property is read and written only with its own type.
  void CheckType(const std::type_info& requested) const;

  void* m_value;
  AttributeType m_attributes;
  const std::type_info* m_type;
  std::string m_name;
};

template <class T>
class CTypedProperty : public CProperty {
public:
  CTypedProperty(const char* name, T* value, AttributeType attributes)
      : CProperty(name, value, attributes, typeid(T)) {}

  ICommon* GetInterface(Long id) override {
    T& value = *static_cast<T*>(GetValuePointer());
    if constexpr (std::is_same_v<T, AutoPtr<ICommon>> || std::is_same_v<T, ICommon*>) {
      return value != nullptr ? value->GetInterface(id) : nullptr;
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<CBaseObject, std::remove_pointer_t<T>>) {
      return value != nullptr ? static_cast<CBaseObject*>(value)->GetInterface(id) : nullptr;
    } else {
      (void)value;
      (void)id;
      return nullptr;
    }
  }
};

class CPropertyDomain : public CBaseObject {
public:
  // Holds a value that the domain allocated for a property made with AddProperty.
  class AllocatedProperty {
  public:
    virtual ~AllocatedProperty();
  };
  template <class T>
  class TypedAllocatedProperty : public AllocatedProperty {
  public:
    explicit TypedAllocatedProperty(T* value) : m_value(value) {}
    ~TypedAllocatedProperty() override { delete m_value; }

  private:
    T* m_value;
  };

  using PropertyMap = std::unordered_map<HashString, CProperty*, HashString::Hasher>;
  using AllocatedMap = std::unordered_map<HashString, AllocatedProperty*, HashString::Hasher>;
  using SubDomainMap = std::unordered_map<HashString, AutoPtr<CPropertyDomain>, HashString::Hasher>;

  // Steps once through every entry of a map, in the map's own order.
  template <class Map>
  class CIterator {
  public:
    explicit CIterator(Map& map) : m_map(&map), m_position(map.begin()) {}
    bool End() const { return m_position == m_map->end(); }
    void Next() { ++m_position; }
    const char* GetKey() const { return m_position->first.c_str(); }
    auto& GetValue() const { return m_position->second; }

  private:
    Map* m_map;
    typename Map::iterator m_position;
  };

  explicit CPropertyDomain(const char* name = "");
  ~CPropertyDomain() override;
  const char* GetName() override { return "CPropertyDomain"; }

  const char* GetDomainName() const { return m_name.c_str(); }
  CProperty& GetProperty(const char* name);
  bool ExistProperty(const char* name);
  void RemoveProperty(const char* name);
  void AddSubDomain(CPropertyDomain* domain);
  CPropertyDomain* FindSubDomain(const char* name);
  void RemoveSubDomain(const char* name);
  CIterator<PropertyMap> GetPropertyIterator() { return CIterator<PropertyMap>(m_properties); }
  CIterator<SubDomainMap> GetSubDomainIterator() { return CIterator<SubDomainMap>(m_subDomains); }
  void ShowPropertiesInLog();

  // Adds a property over a copy of `value` that the domain owns.
  template <class T>
  void AddProperty(const char* name, const T& value, CProperty::AttributeType attributes) {
    RaiseIfTaken(name);
    T* storage = new T(value);
    m_allocated.emplace(HashString(name), new TypedAllocatedProperty<T>(storage));
    m_properties.emplace(HashString(name), new CTypedProperty<T>(name, storage, attributes));
  }

  // Adds a property over the publisher's own variable, which must outlive the property.
  template <class T>
  void AddPropertyPointer(const char* name, T* variable, CProperty::AttributeType attributes) {
    RaiseIfNull(variable);
    RaiseIfTaken(name);
    m_properties.emplace(HashString(name), new CTypedProperty<T>(name, variable, attributes));
  }

private:
  CPropertyDomain(const CPropertyDomain&) = delete;
  CPropertyDomain& operator=(const CPropertyDomain&) = delete;
  void RaiseIfTaken(const char* name);
  static void RaiseIfNull(const void* variable);

  PropertyMap m_properties;
  AllocatedMap m_allocated;
  SubDomainMap m_subDomains;
  std::string m_name;
};

class IConfigSystem : public ICommon {
public:
  static constexpr Long iid = 70;

  virtual void AddPropertyInt32(const char* key, Long value) = 0;
  virtual void AddPropertyFloat(const char* key, float value) = 0;
  virtual void AddPropertyBool(const char* key, bool value) = 0;
  virtual void AddPropertyString(const char* key, const char* value) = 0;
  virtual void AddPropertyObject(const char* key, ICommon* object) = 0;
  virtual void SetPropertyInt32(const char* key, Long value) = 0;
  virtual void SetPropertyFloat(const char* key, float value) = 0;
  virtual void SetPropertyBool(const char* key, bool value) = 0;
  virtual void SetPropertyString(const char* key, const char* value) = 0;
  virtual void SetPropertyObject(const char* key, ICommon* object) = 0;
  virtual Long GetPropertyInt32(const char* key) = 0;
  virtual float GetPropertyFloat(const char* key) = 0;
  virtual bool GetPropertyBool(const char* key) = 0;
  virtual std::string GetPropertyString(const char* key) = 0;
  virtual ICommon* GetPropertyObject(const char* key) = 0;

protected:
  ~IConfigSystem() = default;
};

class CConfigSystem : public CObject<CBaseObject, IConfigSystem> {
public:
  static constexpr ULong implID = 6;

  CConfigSystem();
  ~CConfigSystem() override;
  const char* GetName() override { return "CConfigSystem"; }
  ULong GetImplID() override { return implID; }

  CProperty& GetProperty(const char* key);
  bool ExistProperty(const char* key);
  void RemoveProperty(const char* key);
  CPropertyDomain* FindSubDomain(const char* name);
  void RemoveSubDomain(const char* name);

  // Configuration text files, read and written through the virtual file system. A loaded file
  // adds domains and properties and changes existing values; it never removes anything.
  void LoadFromFile(const char* fileName);
  void SaveToFile(const char* fileName);

  template <class T>
  void AddProperty(const char* key, const T& value, CProperty::AttributeType attributes) {
    Long offset = 0;
    CPropertyDomain* domain = ResolveForAdd(key, "AddProperty", offset);
    try {
      domain->AddProperty(key + offset, value, attributes);
    } catch (...) {
      RaiseAddFailure(key);
    }
  }

  template <class T>
  void AddPropertyPointer(const char* key, T* variable, CProperty::AttributeType attributes) {
    Long offset = 0;
    CPropertyDomain* domain = ResolveForAdd(key, "AddPropertyPointer", offset);
    try {
      domain->AddPropertyPointer(key + offset, variable, attributes);
    } catch (...) {
      RaiseAddFailure(key);
    }
  }

  // IConfigSystem
  void AddPropertyInt32(const char* key, Long value) override;
  void AddPropertyFloat(const char* key, float value) override;
  void AddPropertyBool(const char* key, bool value) override;
  void AddPropertyString(const char* key, const char* value) override;
  void AddPropertyObject(const char* key, ICommon* object) override;
  void SetPropertyInt32(const char* key, Long value) override;
  void SetPropertyFloat(const char* key, float value) override;
  void SetPropertyBool(const char* key, bool value) override;
  void SetPropertyString(const char* key, const char* value) override;
  void SetPropertyObject(const char* key, ICommon* object) override;
  Long GetPropertyInt32(const char* key) override;
  float GetPropertyFloat(const char* key) override;
  bool GetPropertyBool(const char* key) override;
  std::string GetPropertyString(const char* key) override;
  ICommon* GetPropertyObject(const char* key) override;

private:
  // Resolves the domain part of a dotted key, creating missing domains when asked; `offset`
  // receives the index where the last component starts. Null when a domain is missing.
  CPropertyDomain* GetSubDomain(const char* key, bool create, Long& offset);
  static Long FindFirstOf(const char* text, Long start, const char* characters);
  // Resolves with creation on; `operation` names the add in the error for a missing domain.
  CPropertyDomain* ResolveForAdd(const char* key, const char* operation, Long& offset);
  // Rethrows the exception in flight as the add's error for `key`.
  [[noreturn]] static void RaiseAddFailure(const char* key);

  // Text files: the tokenizer, the domain parser, value conversion and the writer.
  Long NextToken(const char* text, std::string& token);
  Long LoadPropertiesOfDomain(const char* text, const char* domainName, CPropertyDomain* parent);
  void LoadProperty(const std::string& name, std::string& value, CPropertyDomain* domain);
  bool String2Property(CProperty& property, std::string& text);
  bool Property2String(std::string& text, CProperty* property);
  void SaveDomainToFile(AutoPtr<CPropertyDomain> domain, AutoPtr<FileSystem::IFile> file, short level);
  void SaveProperty(CProperty* property, AutoPtr<FileSystem::IFile> file, short level);

  char m_scratch[256];
  CPropertyDomain m_root;
  Long m_loadDepth = 0;  // open blocks of the file being loaded
};

}  // namespace Varnoth::Core
