#pragma once
// A world ray moved into a scene-graph node's own frame, where the node's content answers picks.
#include "Math/Point.h"

namespace Mirevo {

class ISceneGraphNode;

struct CNodeRay {
  Varnoth::Math::CPoint3f origin;
  Varnoth::Math::CPoint3f direction;  // unit length

  // Through the inverse of the node's world transform; the direction is normalised again.
  static CNodeRay InNodeFrame(ISceneGraphNode& node, const Varnoth::Math::CPoint3f& origin,
                              const Varnoth::Math::CPoint3f& direction);
};

}  // namespace Mirevo
