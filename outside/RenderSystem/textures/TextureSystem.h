#pragma once
// The texture resource system (700): textures by file name, shared by every user of a name.
#include "Kelm/BaseResourceSystem.h"

namespace Varnoth::Render {

class CTextureSystem : public Kelm::CBaseResourceSystem {
public:
  static constexpr ULong implID = 700;
  static constexpr const char* category = "ResourceSystem";
  static constexpr const char* className = "RenderSystem::CTextureSystem";

  CTextureSystem();
  ~CTextureSystem() override;

  const char* GetName() override { return "Textures"; }
  ULong GetImplID() override { return implID; }
  ULong GetResourceSystemType() override { return implID; }
  AutoPtr<Kelm::CBaseResource> CreateResource(const char* name) override;
  AutoPtr<Kelm::IResource> GetResourceInterface(Kelm::CBaseResource* resource) override;
};

}  // namespace Varnoth::Render
