/*
 * Expresses a pick ray in a node's coordinates, moving its origin as a point and its direction as
 * a vector.
 */
#include "navigation/NodeRay.h"

#include "Math/Inverse.h"
#include "Math/PointOps.h"
#include "Math/TransformOps.h"
#include "Mirevo/ISceneGraphNode.h"

namespace Mirevo {

using Varnoth::Math::CPoint3f;

CNodeRay CNodeRay::InNodeFrame(ISceneGraphNode& node, const CPoint3f& origin, const CPoint3f& direction) {
  // Under a node scaled by 2 a unit direction comes out 0.5 long, hence the normalising below.
  const Varnoth::Math::CTransformf toLocal = Varnoth::Math::Inverse(*node.GetWorldTransform());
  return {Varnoth::Math::TransformPoint(toLocal, origin),
          Varnoth::Math::Normalise(Varnoth::Math::TransformDirection(toLocal, direction))};
}

}  // namespace Mirevo
