/*
 * Owns the resource systems, one for each implementation ID, and passes loads, compaction,
 * clearing and shutdown on to them. Init publishes the command keys and then creates a system for
 * each class in the "ResourceSystem" category. Exec turns a command line into one of those
 * operations, while a dump goes through the config keys the systems publish themselves. Shutdown
 * stops the systems before it drops them and removes the manager's own keys last.
 */
#include "Kelm/ResourceManager.h"

#include <vector>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "SimpleParser.h"

namespace Varnoth::Kelm {

namespace {

using Core::CProperty;

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

// PublishKeys and RemoveKeys both walk this list, so a key added here is also removed.
constexpr const char* kCommandKeys[] = {"Kelm.ResourceManager.resourceManager", "Kelm.ResourceManager.Dump",
                                        "Kelm.ResourceManager.CompactDataBase", "Kelm.ResourceManager.ClearDataBase"};

// Compared with the parser's command index, so the order must match the words in Exec:
// CompactDataBase is second and has the value 1.
enum Command : Long { eDump, eCompactDataBase, eClearDataBase };

}  // namespace

CResourceManager::CResourceManager() = default;

CResourceManager::~CResourceManager() = default;

void CResourceManager::Init() {
  PublishKeys();
  CreateSystems();
}

void CResourceManager::PublishKeys() {
  ICommon* self = static_cast<IResourceManager*>(this);
  Core::CConfigSystem& config = Config();
  config.AddProperty("Kelm.resourceManager", self, CProperty::ePrivate);
  for (const char* key : kCommandKeys) config.AddProperty(key, self, CProperty::eNone);
}

void CResourceManager::RemoveKeys() {
  Core::CConfigSystem& config = Config();
  config.RemoveProperty("Kelm.resourceManager");
  for (const char* key : kCommandKeys) config.RemoveProperty(key);
}

void CResourceManager::CreateSystems() {
  Core::CKernel& kernel = Core::CKernel::GetInstance();
  AutoPtr<Core::CKernel::CImplIDIterator> ids = kernel.GetObjectsInCategory("ResourceSystem");
  for (; !ids->End(); ids->Next()) {
    AddSystem(kernel.CreateObject(ids->GetCurrentImplID()));
  }
}

void CResourceManager::AddSystem(AutoPtr<IResourceSystem> system) {
  if (system == nullptr) return;  // a class of the category without the interface
  system->Init();
  // An ID seen for the first time gets an empty slot here, so a filled one means a duplicate.
  AutoPtr<IResourceSystem>& slot = m_systems[system->GetImplID()];
  // A second system of the same id replaces the first, which must not be left running.
  if (slot != nullptr) slot->Shutdown();
  slot = system;
}

void CResourceManager::Shutdown() {
  // Every system is shut down while the map still holds all of them.
  for (auto& entry : m_systems) entry.second->Shutdown();
  m_systems.clear();
  RemoveKeys();
}

// In a CBaseResourceSystem this drops just the resources that are unlocked and held by the
// database alone.
void CResourceManager::CompactDataBase() {
  for (auto& entry : m_systems) entry.second->CompactDataBase();
}

// Goes further than compaction: a CBaseResourceSystem then also unloads resources still held
// elsewhere, but keeps their entries, and locked ones stay loaded.
void CResourceManager::ClearDataBase() {
  for (auto& entry : m_systems) entry.second->ClearDataBase();
}

// An unknown ID raises before out is assigned. With a CBaseResourceSystem, a resource that fails
// to load leaves out empty instead of raising.
void CResourceManager::LoadResource(AutoPtr<IResource>& out, const char* name, ULong systemImplID) {
  auto found = m_systems.find(systemImplID);
  if (found == m_systems.end()) {
    Raise(Format("Can't find ResourceManager with ImplID %d for resource %s", static_cast<int>(systemImplID), name));
  }
  out = found->second->LoadResource(name);
}

// Hands out no reference: the pointer is good only while the map holds the system, so not past
// Shutdown or a replacement.
IResourceSystem* CResourceManager::GetResourceSystem(ULong systemImplID) {
  auto found = m_systems.find(systemImplID);
  return found != m_systems.end() ? found->second.Get() : nullptr;
}

void CResourceManager::Exec(const char* line) {
  CSimpleParser parser("Dump CompactDataBase ClearDataBase", line);
  // An index outside the three commands does nothing.
  switch (parser.m_commandIndex) {
    case eDump:
      DumpSystems();
      break;
    case eCompactDataBase:
      CompactDataBase();
      break;
    case eClearDataBase:
      ClearDataBase();
      break;
  }
}

// Every system publishes "Kelm.ResourceManager.<name>.Dump"; a sub-domain that holds only
// settings, for a system that is not there, has nothing to dump.
void CResourceManager::DumpSystems() {
  Core::CConfigSystem& config = Config();
  Core::CPropertyDomain* domain = config.FindSubDomain("Kelm.ResourceManager");
  if (domain == nullptr) return;
  // The keys are copied first, so no domain iterator is in use while the commands run.
  std::vector<std::string> keys;
  for (auto system = domain->GetSubDomainIterator(); !system.End(); system.Next()) {
    keys.push_back(std::string("Kelm.ResourceManager.") + system.GetKey() + ".Dump");
  }
  for (const std::string& key : keys) {
    if (!config.ExistProperty(key.c_str())) continue;
    AutoPtr<ICommon> held(config.GetProperty(key.c_str()).GetInterface(ICommon::iid));
    // The conversion asks the object for ICommand and leaves null if it has none.
    AutoPtr<ICommand> command = held;
    if (command == nullptr) Raise(Format("%s is not a command", key.c_str()));
    command->Exec("Dump");
  }
}

}  // namespace Varnoth::Kelm
