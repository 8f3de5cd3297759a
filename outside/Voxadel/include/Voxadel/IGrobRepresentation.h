#pragma once
// A grob's look as an object hosted in one of its object properties (kind 527894, for example
// "ControlForms.soRepresentationNormal"), or a representation file loaded as a resource. Its
// materials are the kind-702 properties it adds under its prefix, "<prefix>.soShader0" first.
#include "BaseObject.h"

namespace Varnoth::Render {
class IMaterialResource;
}

namespace Varnoth::Voxadel {

class IGrobRepresentation : public ICommon {
public:
  static constexpr Long iid = 412873;

  // The material held by "<prefix>.soShader<index>", no reference added; null when the property
  // holds none or the representation has no such shader.
  virtual Render::IMaterialResource* GetMaterial(ULong index) = 0;
  // The representation's geometry, an object answering IMeshBuffer (no reference added: a user that
  // keeps it while the representation may be unloaded holds one); null for a representation without
  // a mesh of its own (a flat quad).
  virtual ICommon* GetMesh() = 0;

protected:
  ~IGrobRepresentation() = default;
};

}  // namespace Varnoth::Voxadel
