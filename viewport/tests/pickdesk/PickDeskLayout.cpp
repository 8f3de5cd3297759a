#include "PickDeskLayout.h"

#include <algorithm>
#include <limits>
#include <numbers>

#include "DeskLayout.h"
#include "Math/Rotation.h"
#include "Math/TransformOps.h"

namespace Mirevo::PickDeskTesting {

using Varnoth::Math::CPoint3f;
using Varnoth::Math::CTransformf;

CTransformf ReferenceTransform() {
  return {Varnoth::Math::RotationFromAxisAngle(CPoint3f{0, 1, 0}, std::numbers::pi_v<float> / 6), {0, 0, 0}};
}

CPoint3f ReferenceAxis(int axis) {
  const CPoint3f unit{axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f, axis == 3 ? 1.0f : 0.0f};
  const CTransformf inNode = Varnoth::Math::Compose(ReferenceTransform(), DeskTesting::WorldTransform(DeskTesting::Part::Torus));
  return Varnoth::Math::TransformDirection(inNode, unit);
}

// The rightmost vertex sits on the outer rim, its normal across the screen; the one nearest the eye
// is in full view.
std::vector<std::uint32_t> WatchedVertices() {
  const std::vector<CPoint3f> positions =
      DeskTesting::Moved(DeskTesting::TorusMesh(), DeskTesting::WorldTransform(DeskTesting::Part::Torus)).positions;
  const auto rightmost = std::max_element(positions.begin(), positions.end(), [](const CPoint3f& a, const CPoint3f& b) { return a.x < b.x; });
  const auto nearest = std::min_element(positions.begin(), positions.end(), [](const CPoint3f& a, const CPoint3f& b) { return a.z < b.z; });
  return {static_cast<std::uint32_t>(rightmost - positions.begin()), static_cast<std::uint32_t>(nearest - positions.begin())};
}

// Upper left, a far rectangle and a nearer one along the same stretch of its left side; upper right,
// two at one depth doing the same; lower left, one disabled; lower right, one whose curve flag is
// false. Every side lies apart from the others elsewhere.
const std::vector<CLineShape>& LineShapes() {
  static const std::vector<CLineShape> shapes{
      {-2.5f, 0.4f, -0.9f, 1.8f, 0.5f, 0xFFFFFFFF},
      {-2.5f, 0.7f, -1.5f, 1.5f, -0.5f, 0xFF00FF00},
      {0.5f, 0.4f, 2.3f, 1.8f, 0.0f, 0xFFFFFF00},
      {0.5f, 0.7f, 1.5f, 1.5f, 0.0f, 0xFF00FFFF},
      {-2.5f, -1.8f, -0.9f, -0.5f, 0.0f, 0xFFFF00FF, false, true},
      {0.5f, -1.8f, 2.3f, -0.5f, 0.25f, 0xFFFF8000, true, false},
  };
  return shapes;
}

// Counter-clockwise on screen from the lower left.
std::array<CPoint3f, 4> LineCorners(const CLineShape& shape) {
  return {CPoint3f{shape.left, shape.bottom, shape.depth}, CPoint3f{shape.right, shape.bottom, shape.depth},
          CPoint3f{shape.right, shape.top, shape.depth}, CPoint3f{shape.left, shape.top, shape.depth}};
}

std::vector<CPixelPoint> LastPixels(const std::vector<std::string>& log, const std::string& what) {
  return CurveDeskTesting::PixelsInFrame(log, what, std::numeric_limits<long>::max()).value_or(std::vector<CPixelPoint>{});
}

std::string VertexName(std::uint32_t vertex) { return "vertex " + std::to_string(vertex); }
std::string LineName(std::size_t line) { return "line " + std::to_string(line); }

}  // namespace Mirevo::PickDeskTesting
