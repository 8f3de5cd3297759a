#pragma once
// The desk scene's contents answer no bounding queries, so a view could not frame it: a node
// content that draws nothing and holds, as its box hull, the box the scene fills, added under a
// view's scene root.
#include "Math/AABBox.h"
#include "Mirevo/ISceneGraphNode.h"

namespace Mirevo::PanelTesting {

// The box the desk scene fills in the scene root's frame: the torus and both cubes.
Varnoth::Math::CAABBox DeskSceneBox();

// A node holding the bounds, added under `root`; the scene root holds it.
void AddSceneBounds(ISceneGraphNode* root);

}  // namespace Mirevo::PanelTesting
