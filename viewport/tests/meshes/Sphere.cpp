/*
 * Builds a closed sphere from single pole vertices and rings of shared vertices between them.
 * WithAboutFaces picks the divisions for a face count, and MakeSphere lays the vertices out from
 * the top pole down, then joins them by index, so the index arithmetic depends on that order.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Math/PointOps.h"
#include "Shapes.h"

namespace Mirevo::TestMeshes {

using Varnoth::Math::CPoint3f;

CSphereShape CSphereShape::WithAboutFaces(std::size_t faces, float radius) {
  // 2 * slices * (stacks - 1) faces with slices about 2 * stacks.
  const double wanted = static_cast<double>(faces);
  // Solving 4 * stacks * (stacks - 1) = faces gives this root: 288 faces give 9 stacks and 18
  // slices, exactly 288 again. The minimum of 2 stacks also keeps the next line from dividing by
  // zero.
  const int stacks = std::max(2, static_cast<int>(std::lround((1 + std::sqrt(1.0 + wanted)) / 2)));
  const int slices = std::max(3, static_cast<int>(std::lround(wanted / (2.0 * (stacks - 1)))));
  return {{}, radius, slices, stacks};
}

CTestMesh MakeSphere(const CSphereShape& shape) {
  CTestMesh mesh;
  const float pi = std::numbers::pi_v<float>;
  const auto onSphere = [&](float polar, float azimuth) {
    return shape.centre + CPoint3f{std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth)} *
                              shape.radius;
  };
  mesh.positions.push_back(onSphere(0, 0));
  for (int k = 1; k < shape.stacks; ++k) {
    for (int s = 0; s < shape.slices; ++s) {
      mesh.positions.push_back(onSphere(pi * static_cast<float>(k) / static_cast<float>(shape.stacks),
                                        2 * pi * static_cast<float>(s) / static_cast<float>(shape.slices)));
    }
  }
  mesh.positions.push_back(onSphere(pi, 0));

  const auto top = std::uint32_t{0};
  const auto bottom = static_cast<std::uint32_t>(mesh.positions.size() - 1);
  // Ring k runs from 1 to stacks - 1, after the pole at index 0. The modulo joins the last slice
  // to the first: with 24 slices, vertex(2, 24) is vertex(2, 0), index 25.
  const auto vertex = [&](int k, int s) { return static_cast<std::uint32_t>(1 + (k - 1) * shape.slices + s % shape.slices); };
  // Seen from outside, growing s runs to the right and growing k downwards.
  for (int s = 0; s < shape.slices; ++s) mesh.indices.insert(mesh.indices.end(), {top, vertex(1, s), vertex(1, s + 1)});
  // With 2 stacks there is a single ring, this loop adds nothing and the two fans meet at it.
  for (int k = 1; k + 1 < shape.stacks; ++k) {
    for (int s = 0; s < shape.slices; ++s) {
      const std::uint32_t a = vertex(k, s), b = vertex(k, s + 1), c = vertex(k + 1, s + 1), d = vertex(k + 1, s);
      mesh.indices.insert(mesh.indices.end(), {a, d, c, a, c, b});
    }
  }
  const int last = shape.stacks - 1;
  for (int s = 0; s < shape.slices; ++s) mesh.indices.insert(mesh.indices.end(), {vertex(last, s), bottom, vertex(last, s + 1)});
  return mesh;
}

}  // namespace Mirevo::TestMeshes
