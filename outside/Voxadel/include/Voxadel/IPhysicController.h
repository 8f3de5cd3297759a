#pragma once
// What holds a hull for the scene's bounding queries: the scene graph asks a node's content for
// it, and the curves and tools answer it.
#include "BaseObject.h"
#include "Voxadel/IBoxHull.h"

namespace Varnoth::Voxadel {

class IPhysicController : public ICommon {
public:
  static constexpr Long iid = 299561;

  // The hull of the kind named by its interface id (IBoxHull::iid for the box), as its IHull
  // with a reference added; empty for a kind the object has no hull of.
  virtual AutoPtr<IHull> GetHullObject(Long kind) = 0;

protected:
  ~IPhysicController() = default;
};

}  // namespace Varnoth::Voxadel
