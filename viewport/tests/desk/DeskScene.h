#pragma once
// The desk scene built under a viewport's scene root as a plug-in builds its own: nodes made by
// the kernel from their class id, the torus in a mesh buffer and the two pickable cubes.
#include <string>

#include "BaseObject.h"
#include "DeskPickable.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Render/IMaterialResource.h"
#include "Voxadel/IMeshBuffer.h"

namespace Mirevo::DeskTesting {

struct CDeskScene {
  Varnoth::AutoPtr<ISceneGraphNode> torusNode;
  Varnoth::AutoPtr<ISceneGraphNode> leftNode;
  Varnoth::AutoPtr<ISceneGraphNode> rightNode;
  Varnoth::AutoPtr<Varnoth::Voxadel::IMeshBuffer> torus;
  Varnoth::AutoPtr<CDeskPickable> left;
  Varnoth::AutoPtr<CDeskPickable> right;

  // The label of one of the cubes, "unknown" for another object.
  std::string LabelOf(ISensitive* object) const;
};

CDeskScene BuildDeskScene(ISceneGraphNode* root, Varnoth::Render::IMaterialResource* material);

}  // namespace Mirevo::DeskTesting
