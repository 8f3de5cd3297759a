#pragma once
// The window layer's first subsystem: one resource system of every class of the category
// "ResourceSystem", and named loads handed to them by class id.
#include <string>
#include <unordered_map>

#include "ICommand.h"
#include "Kelm/IKelmSubSystem.h"
#include "Kelm/IResourceManager.h"

namespace Varnoth::Kelm {

class CResourceManager : public CObject<CBaseObject, ICommand, IResourceManager, IKelmSubSystem> {
public:
  static constexpr ULong implID = 268769;

  CResourceManager();
  ~CResourceManager() override;
  const char* GetName() override { return "CResourceManager"; }
  ULong GetImplID() override { return implID; }

  // IKelmSubSystem
  void Init() override;
  void Shutdown() override;

  // IResourceManager
  void CompactDataBase() override;
  void ClearDataBase() override;
  void LoadResource(AutoPtr<IResource>& out, const char* name, ULong systemImplID) override;
  IResourceSystem* GetResourceSystem(ULong systemImplID) override;

  // ICommand: "Dump", "CompactDataBase", "ClearDataBase".
  void Exec(const char* line) override;

private:
  void PublishKeys();
  void RemoveKeys();
  void CreateSystems();
  void AddSystem(AutoPtr<IResourceSystem> system);
  void DumpSystems();

  std::unordered_map<ULong, AutoPtr<IResourceSystem>> m_systems;
};

}  // namespace Varnoth::Kelm
