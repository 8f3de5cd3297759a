#pragma once
// A tool that acts on a whole scene-graph node rather than on a curve's points.
#include "ITool.h"
#include "Math/Point.h"

namespace Mirevo {

class ISceneGraphNode;

class INodeEditionTool : public ITool {
public:
  static constexpr Varnoth::Long iid = 53834;
  using CPoint3f = Varnoth::Math::CPoint3f;

  // The tool becomes the node's content; the displaced content is remembered.
  virtual void SetNode(ISceneGraphNode* node) = 0;                              // 13
  virtual void SetCoordRefPlane(const CPoint3f& centre, const CPoint3f& side, const CPoint3f& up) = 0;  // 14

protected:
  ~INodeEditionTool() = default;
};

}  // namespace Mirevo
