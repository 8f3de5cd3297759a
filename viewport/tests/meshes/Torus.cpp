/*
 * Turns a face budget into segment counts, and those counts into a closed ring around the vertical
 * axis through its centre. Vertices are stored tube circle by tube circle, and the faces rely on
 * that order to find their corners.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Math/PointOps.h"
#include "Shapes.h"

namespace Mirevo::TestMeshes {

using Varnoth::Math::CPoint3f;

CTorusShape CTorusShape::WithAboutFaces(std::size_t faces, float majorRadius, float minorRadius) {
  // Segments as long along the ring as across the tube: around / across = major / minor.
  const double quads = static_cast<double>(faces) / 2;
  // The product of both counts should come to quads, so across squared is quads * minor / major.
  // With radii 1 and 0.35, 2000 faces give 19 across and 53 around, hence 2014 faces.
  const int across = std::max(3, static_cast<int>(std::lround(std::sqrt(quads * minorRadius / majorRadius))));
  const int around = std::max(3, static_cast<int>(std::lround(quads / across)));
  return {{}, majorRadius, minorRadius, around, across};
}

CPoint3f CTorusShape::NearestOnCentreLine(const CPoint3f& point) const {
  const CPoint3f flat = Varnoth::Math::Normalise(CPoint3f{point.x - centre.x, 0, point.z - centre.z});
  return centre + flat * majorRadius;
}

CTestMesh MakeTorus(const CTorusShape& shape) {
  CTestMesh mesh;
  const float turn = 2 * std::numbers::pi_v<float>;
  for (int i = 0; i < shape.around; ++i) {
    const float ring = turn * static_cast<float>(i) / static_cast<float>(shape.around);
    for (int j = 0; j < shape.across; ++j) {
      const float tube = turn * static_cast<float>(j) / static_cast<float>(shape.across);
      const float distance = shape.majorRadius + shape.minorRadius * std::cos(tube);
      mesh.positions.push_back(shape.centre + CPoint3f{distance * std::cos(ring), shape.minorRadius * std::sin(tube),
                                                       distance * std::sin(ring)});
    }
  }
  // The modulo joins the last segment to the first without duplicate vertices: with 3 by 3
  // segments, vertex(3, 0) is 0 again.
  const auto vertex = [&](int i, int j) {
    return static_cast<std::uint32_t>((i % shape.around) * shape.across + j % shape.across);
  };
  // Seen from outside, growing i runs to the right and growing j upwards.
  for (int i = 0; i < shape.around; ++i) {
    for (int j = 0; j < shape.across; ++j) {
      const std::uint32_t a = vertex(i, j), b = vertex(i + 1, j), c = vertex(i + 1, j + 1), d = vertex(i, j + 1);
      // Both triangles share the diagonal a-c, running it in opposite directions.
      mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
    }
  }
  return mesh;
}

}  // namespace Mirevo::TestMeshes
