// The database of a resource system: named loads, compaction and clearing.
#include <vector>

#include "Kelm/BaseResourceSystem.h"

namespace Varnoth::Kelm {

AutoPtr<IResource> CBaseResourceSystem::LoadResource(const char* name) {
  AutoPtr<CBaseResource> resource = FindOrCreate(name);
  if (resource == nullptr) return AutoPtr<IResource>();
  AutoPtr<IResource> loaded = GetResourceInterface(resource);
  if (loaded == nullptr) return loaded;
  loaded->Load();
  // A resource that could not be loaded is no result: callers test for an empty one.
  if (!loaded->IsLoaded()) return AutoPtr<IResource>();
  return loaded;
}

AutoPtr<CBaseResource> CBaseResourceSystem::FindOrCreate(const char* name) {
  auto found = m_database.find(name);
  if (found != m_database.end()) return found->second;
  AutoPtr<CBaseResource> created = CreateResource(name);
  if (created == nullptr) return created;
  m_database.emplace(name, created);
  m_heap.Push(created);
  return created;
}

// Only the database holds it and nobody locked it.
bool CBaseResourceSystem::IsDisposable(CBaseResource& resource) {
  return resource.GetLockCount() == 0 && resource.GetRefCount() == 1;
}

void CBaseResourceSystem::CompactDataBase() {
  // Names first: the listeners of an unload may load other resources into the database.
  std::vector<std::string> names;
  for (auto& entry : m_database) {
    if (IsDisposable(*entry.second)) names.push_back(entry.first);
  }
  for (const std::string& name : names) {
    UnloadIfDisposable(name);
    EraseIfDisposable(name);
  }
}

void CBaseResourceSystem::UnloadIfDisposable(const std::string& name) {
  auto entry = m_database.find(name);
  if (entry == m_database.end() || !IsDisposable(*entry->second)) return;
  AutoPtr<CBaseResource> held = entry->second;  // alive whatever the unload's listeners do
  held->Unload();
}

void CBaseResourceSystem::EraseIfDisposable(const std::string& name) {
  auto entry = m_database.find(name);
  if (entry == m_database.end() || !IsDisposable(*entry->second)) return;
  // Out of the heap before the database lets it go.
  m_heap.Remove(entry->second);
  m_database.erase(entry);
}

void CBaseResourceSystem::ClearDataBase() {
  CompactDataBase();
  std::vector<AutoPtr<CBaseResource>> remaining;
  for (auto& entry : m_database) remaining.push_back(entry.second);
  for (AutoPtr<CBaseResource>& resource : remaining) resource->Unload();
}

}  // namespace Varnoth::Kelm
