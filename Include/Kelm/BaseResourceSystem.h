#pragma once
// The base of every resource system: the database of named resources, the memory the loaded
// ones use, and the eviction of the least wanted when the memory passes the system's limit.
#include <string>
#include <unordered_map>

#include "ICommand.h"
#include "Kelm/BaseResource.h"
#include "Kelm/IResourceSystem.h"
#include "Kelm/ResourceHeap.h"
#include "Kelm/ResourceNames.h"
#include "Notifier.h"

namespace Varnoth::Kelm {

class CBaseResourceSystem : public CObject<Core::CBaseNotifier, IResourceSystem, ICommand> {
public:
  CBaseResourceSystem();
  ~CBaseResourceSystem() override;

  // The system's name in its configuration keys "Kelm.ResourceManager.<name>.*".
  const char* GetName() override = 0;
  // A new, unloaded resource of this kind; empty when the kind cannot make one.
  virtual AutoPtr<CBaseResource> CreateResource(const char* name) = 0;
  virtual AutoPtr<IResource> GetResourceInterface(CBaseResource* resource) = 0;

  // IResourceSystem
  ULong GetMaxMemory() override { return m_maxMemory; }
  bool GetMultithreaded() override { return m_multithread; }
  AutoPtr<IResource> LoadResource(const char* name) override;
  void Init() override;
  void Shutdown() override;
  void CompactDataBase() override;
  void ClearDataBase() override;

  // ICommand: "Dump" re-sorts the eviction order from what the resources say now.
  void Exec(const char* line) override;

  // Told by the resources; a kind calls OnUpdateResource after changing what the order reads.
  void OnLoadResource(CBaseResource* resource);
  void OnUnloadResource(CBaseResource* resource);
  void OnUpdateResource(CBaseResource* resource);

  ULong GetUsedMemory() const { return m_usedMemory; }
  ULong GetLoadCount() const { return m_loadCount; }
  ULong GetUnloadCount() const { return m_unloadCount; }
  bool IsShuttingDown() const { return m_shuttingDown; }

private:
  using DataBase = std::unordered_map<std::string, AutoPtr<CBaseResource>, ResourceNameHash, ResourceNameEqual>;

  std::string SettingKey(const char* setting);
  void ReadSettings();
  AutoPtr<CBaseResource> FindOrCreate(const char* name);
  static bool IsDisposable(CBaseResource& resource);
  void UnloadIfDisposable(const std::string& name);
  void EraseIfDisposable(const std::string& name);
  void MakeRoomFor(CBaseResource* resource);
  bool EvictTop();

  ULong m_maxMemory = 0;
  ULong m_usedMemory = 0;
  bool m_multithread = false;
  bool m_shuttingDown = false;
  ULong m_loadCount = 0;
  ULong m_unloadCount = 0;
  DataBase m_database;
  CResourceHeap m_heap;
};

}  // namespace Varnoth::Kelm
