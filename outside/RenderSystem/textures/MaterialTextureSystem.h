#pragma once
// The resource system of material connections' textures (701): the texture system's (700)
// objects under the same names, so that a texture named by a grob and by a material is one
// object. It keeps no database of its own; the texture system counts their memory.
#include "Kelm/IResourceSystem.h"

namespace Varnoth::Render {

class CMaterialTextureSystem : public CObject<CBaseObject, Kelm::IResourceSystem> {
public:
  static constexpr ULong implID = 701;
  static constexpr const char* category = "ResourceSystem";
  static constexpr const char* className = "RenderSystem::CMaterialTextureSystem";

  const char* GetName() override { return "MaterialTextures"; }
  ULong GetImplID() override { return implID; }

  // IResourceSystem
  ULong GetResourceSystemType() override { return implID; }
  ULong GetMaxMemory() override { return 0; }
  bool GetMultithreaded() override { return false; }
  AutoPtr<Kelm::IResource> LoadResource(const char* name) override;
  void Init() override {}
  void Shutdown() override {}
  void CompactDataBase() override {}
  void ClearDataBase() override {}
};

}  // namespace Varnoth::Render
