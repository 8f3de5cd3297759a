#pragma once
// The material resource system (702): effect files by name. The effect is loaded once; every
// load hands out a new instance with parameters of its own.
#include "Kelm/BaseResourceSystem.h"

namespace Varnoth::Render {

class CMaterialSystem : public Kelm::CBaseResourceSystem {
public:
  static constexpr ULong implID = 702;
  static constexpr const char* category = "ResourceSystem";
  static constexpr const char* className = "RenderSystem::CMaterialSystem";

  const char* GetName() override { return "Materials"; }
  ULong GetImplID() override { return implID; }
  ULong GetResourceSystemType() override { return implID; }
  AutoPtr<Kelm::CBaseResource> CreateResource(const char* name) override;
  AutoPtr<Kelm::IResource> GetResourceInterface(Kelm::CBaseResource* resource) override;
};

}  // namespace Varnoth::Render
