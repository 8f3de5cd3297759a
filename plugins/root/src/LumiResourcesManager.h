#pragma once
// A facade of the script image's resources manager.
#include "Mirevo/ILumiResources.h"
#include "Script/BaseProxy.h"

namespace Mirevo {

class CLumiResourcesManager : public Varnoth::CObject<Varnoth::CBaseProxy, ILumiResourceCollection> {
public:
  static constexpr Varnoth::ULong implID = 62348;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CLumiResourcesManager";

  CLumiResourcesManager() : CObject(implID) {}
  // The same name as the resource description's, as the class has always answered.
  const char* GetName() override { return "LumiResourceInfo"; }
  Varnoth::ULong GetImplID() override { return implID; }

  Long SetCapacity(Long count) override;
  Long Select(Long index) override;
  Long Add(ILumiResourceInfo* info) override;
  Long Insert(ILumiResourceInfo* info, Long index) override;
  Long Replace(ILumiResourceInfo* info, Long index) override;
  Long Remove(ILumiResourceInfo* info) override;
  Long Fill(Long kind, void* data, Long first, Long count) override;
  Long Load(ILumiResourceInfo* info) override;
};

}  // namespace Mirevo
