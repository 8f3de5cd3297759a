/*
 * Keeps typed values in a tree of named domains and reaches them through dotted keys. Such a key
 * first goes through GetSubDomain, which walks down from m_root and reports where the last
 * component starts; the domain found there then does the work on that component alone. Adding
 * creates the domains on the way, while lookups and removals create none. A missing property
 * raises when it is read or set, but removing one is silently accepted.
 */
#include "ConfigSystem.h"

#include <cstring>

namespace Varnoth::Core {

namespace {

// A domain component may have 255 characters at most, which leaves one of 256 bytes for the
// terminator. The last component, the property's own name, is not measured.
constexpr Long kMaxComponentLength = 256;


}  // namespace

// ---- CProperty ----

CProperty::CProperty(const char* name, void* value, AttributeType attributes, const std::type_info& type)
    : m_value(value), m_attributes(attributes), m_type(&type), m_name(name) {}

CProperty::~CProperty() = default;

void CProperty::CheckType(const std::type_info& requested) const {
  if (requested != *m_type) Raise(Format("Type mismatch in property %s", m_name.c_str()));
}

// ---- CPropertyDomain ----

CPropertyDomain::AllocatedProperty::~AllocatedProperty() = default;

CPropertyDomain::CPropertyDomain(const char* name) : m_name(name != nullptr ? name : "") {}

// m_allocated holds the values this domain owns; a property without an entry there refers to
// storage that is not freed here. CProperty's destructor does not touch its value, so the value
// can go before the property.
CPropertyDomain::~CPropertyDomain() {
  m_subDomains.clear();
  for (auto& [name, property] : m_properties) {
    auto owned = m_allocated.find(name);
    if (owned != m_allocated.end()) delete owned->second;
    delete property;
  }
  m_properties.clear();
  m_allocated.clear();
}

CProperty& CPropertyDomain::GetProperty(const char* name) {
  auto entry = m_properties.find(HashString::Refer(name));
  if (entry == m_properties.end()) Raise(Format("Can't GetProperty %s. It doesn't exist", name));
  return *entry->second;
}

bool CPropertyDomain::ExistProperty(const char* name) { return m_properties.count(HashString::Refer(name)) != 0; }

// An unknown name changes nothing. References that GetProperty handed out for this name dangle
// afterwards.
void CPropertyDomain::RemoveProperty(const char* name) {
  HashString key = HashString::Refer(name);
  auto owned = m_allocated.find(key);
  if (owned != m_allocated.end()) {
    delete owned->second;
    m_allocated.erase(owned);
  }
  auto property = m_properties.find(key);
  if (property != m_properties.end()) {
    delete property->second;
    m_properties.erase(property);
  }
}

void CPropertyDomain::AddSubDomain(CPropertyDomain* domain) {
  m_subDomains.emplace(HashString(domain->GetDomainName()), AutoPtr<CPropertyDomain>(domain));
}

CPropertyDomain* CPropertyDomain::FindSubDomain(const char* name) {
  auto entry = m_subDomains.find(HashString::Refer(name));
  return entry != m_subDomains.end() ? entry->second.Get() : nullptr;
}

void CPropertyDomain::RemoveSubDomain(const char* name) { m_subDomains.erase(HashString::Refer(name)); }

void CPropertyDomain::ShowPropertiesInLog() {
  // Walks the whole tree; nothing is written.
  for (auto& entry : m_subDomains) entry.second->ShowPropertiesInLog();
}

void CPropertyDomain::RaiseIfTaken(const char* name) {
  if (ExistProperty(name)) Raise(Format("%s property already exists", name));
}

void CPropertyDomain::RaiseIfNull(const void* variable) {
  if (variable == nullptr) Raise("Trying to assing a null pointer is not allowed");
}

// ---- CConfigSystem ----

CConfigSystem::CConfigSystem() : m_scratch{}, m_root("") {}

CConfigSystem::~CConfigSystem() { m_root.ShowPropertiesInLog(); }

// Looks for the first of `characters` only. The result counts from the beginning of text, not from
// start: in "a.b.c" a search from 2 gives 3. No match gives -1.
Long CConfigSystem::FindFirstOf(const char* text, Long start, const char* characters) {
  for (Long i = start; text[i] != '\0'; ++i) {
    if (text[i] == characters[0]) return i;
  }
  return -1;
}

// Enters one domain per dot and leaves offset just after the last dot walked. For
// "gfx.screen.width" it returns screen with offset 11, so that key + offset is "width"; a key
// without dots gives the root and 0. Without create, a missing domain gives null. With it, domains
// already made stay in the tree when a later component is too long and raises.
CPropertyDomain* CConfigSystem::GetSubDomain(const char* key, bool create, Long& offset) {
  offset = 0;
  CPropertyDomain* current = &m_root;
  Long start = 0;
  for (;;) {
    Long dot = FindFirstOf(key, start, ".");
    offset = start;
    if (dot < 0) return current;
    Long length = dot - start;
    if (length >= kMaxComponentLength) Raise("Domain name length too long, max name length is 256 characters");
    std::memcpy(m_scratch, key + start, static_cast<std::size_t>(length));
    m_scratch[length] = '\0';
    CPropertyDomain* next = current->FindSubDomain(m_scratch);
    if (next == nullptr) {
      if (!create) return nullptr;
      next = new CPropertyDomain(m_scratch);
      current->AddSubDomain(next);
      // The map's AutoPtr now keeps the domain alive; without this call the reference from its
      // creation would never be dropped and the domain would leak.
      next->Release();
    }
    current = next;
    start = dot + 1;
  }
}

CPropertyDomain* CConfigSystem::ResolveForAdd(const char* key, const char* operation, Long& offset) {
  CPropertyDomain* domain = GetSubDomain(key, true, offset);
  if (domain == nullptr) Raise(Format("Error in %s(\"%s\").\n  Subdomain not found", operation, key));
  return domain;
}

// Call it only from inside a catch handler: the bare throw raises the current exception again to
// sort it by type, and with none being handled it would end in std::terminate. A CException passes
// its description on, anything else is reported with the key alone.
void CConfigSystem::RaiseAddFailure(const char* key) {
  try {
    throw;
  } catch (const CException& e) {
    Raise(Format("Error in AddProperty(\"%s\").\n  %s", key, e.GetDescription()));
  } catch (...) {
    Raise(Format("Error in AddProperty(\"%s\").", key));
  }
}

// The domain knows only the last component, so its error is raised again with the whole key. The
// check for a missing domain stays outside the try block, or its message would be wrapped twice.
CProperty& CConfigSystem::GetProperty(const char* key) {
  Long offset = 0;
  CPropertyDomain* domain = GetSubDomain(key, false, offset);
  if (domain == nullptr) Raise(Format("Error in GetProperty(\"%s\").\n  Subdomain not found.", key));
  try {
    return domain->GetProperty(key + offset);
  } catch (const CException& e) {
    Raise(Format("Error in GetProperty(\"%s\").\n  %s", key, e.GetDescription()));
  } catch (...) {
    Raise(Format("Error in GetProperty(\"%s\").", key));
  }
}

bool CConfigSystem::ExistProperty(const char* key) {
  Long offset = 0;
  CPropertyDomain* domain = GetSubDomain(key, false, offset);
  return domain != nullptr && domain->ExistProperty(key + offset);
}

void CConfigSystem::RemoveProperty(const char* key) {
  Long offset = 0;
  CPropertyDomain* domain = GetSubDomain(key, false, offset);
  if (domain != nullptr) domain->RemoveProperty(key + offset);
}

CPropertyDomain* CConfigSystem::FindSubDomain(const char* name) {
  // The empty name stands for the root, which has no parent to look it up in; completion relies on
  // this for tokens without a dot.
  if (name[0] == '\0') return &m_root;
  Long offset = 0;
  CPropertyDomain* parent = GetSubDomain(name, false, offset);
  return parent != nullptr ? parent->FindSubDomain(name + offset) : nullptr;
}

void CConfigSystem::RemoveSubDomain(const char* name) {
  if (name[0] == '\0') return;
  Long offset = 0;
  CPropertyDomain* parent = GetSubDomain(name, false, offset);
  if (parent != nullptr) parent->RemoveSubDomain(name + offset);
}

// ---- IConfigSystem ----

void CConfigSystem::AddPropertyInt32(const char* key, Long value) { AddProperty(key, value, CProperty::eNone); }
void CConfigSystem::AddPropertyFloat(const char* key, float value) { AddProperty(key, value, CProperty::eNone); }
void CConfigSystem::AddPropertyBool(const char* key, bool value) { AddProperty(key, value, CProperty::eNone); }
// Stored as std::string, the type GetPropertyString asks for; null becomes an empty text.
void CConfigSystem::AddPropertyString(const char* key, const char* value) {
  AddProperty(key, std::string(value != nullptr ? value : ""), CProperty::eNone);
}
void CConfigSystem::AddPropertyObject(const char* key, ICommon* object) {
  AddProperty(key, AutoPtr<ICommon>(object), CProperty::eNone);
}

// The setters never create a property: an unknown key raises in GetProperty.
void CConfigSystem::SetPropertyInt32(const char* key, Long value) { GetProperty(key).SetValue(value); }
void CConfigSystem::SetPropertyFloat(const char* key, float value) { GetProperty(key).SetValue(value); }
void CConfigSystem::SetPropertyBool(const char* key, bool value) { GetProperty(key).SetValue(value); }
void CConfigSystem::SetPropertyString(const char* key, const char* value) {
  GetProperty(key).SetValue(std::string(value != nullptr ? value : ""));
}
void CConfigSystem::SetPropertyObject(const char* key, ICommon* object) {
  // AutoPtr's assignment leaves the count alone when the object is already held.
  GetProperty(key).GetValue<AutoPtr<ICommon>>() = object;
}

Long CConfigSystem::GetPropertyInt32(const char* key) { return GetProperty(key).GetValue<Long>(); }
float CConfigSystem::GetPropertyFloat(const char* key) { return GetProperty(key).GetValue<float>(); }
bool CConfigSystem::GetPropertyBool(const char* key) { return GetProperty(key).GetValue<bool>(); }
std::string CConfigSystem::GetPropertyString(const char* key) { return GetProperty(key).GetValue<std::string>(); }
ICommon* CConfigSystem::GetPropertyObject(const char* key) { return GetProperty(key).GetInterface(ICommon::iid); }

}  // namespace Varnoth::Core
