#pragma once
// The representation of a grob drawn as one flat quad (a GUI control's "ControlForms.so<R>"): it
// hosts the quad's material in "<prefix>.soShader0" (kind 702); the quad itself is drawn by the GUI
// from the grob's place and size.
#include "HostedObject.h"
#include "Voxadel/IGrobRepresentation.h"

namespace Varnoth::Voxadel {

class CQuadRepresentation : public CObject<CHostedObject, IGrobRepresentation> {
public:
  static constexpr ULong implID = 737404;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Voxadel::CQuadRepresentation";

  const char* GetName() override { return "CQuadRepresentation"; }
  ULong GetImplID() override { return implID; }

  // IGrobRepresentation
  Render::IMaterialResource* GetMaterial(ULong index) override;
  // A quad is drawn from its grob's place: it has no mesh.
  ICommon* GetMesh() override { return nullptr; }

protected:
  ~CQuadRepresentation() override = default;
  void AddOwnProperties(IGrob& grob) override;

private:
  ULong m_shader = kNoHandle;
};

}  // namespace Varnoth::Voxadel
