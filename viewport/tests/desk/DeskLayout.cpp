#include "DeskLayout.h"

#include <array>
#include <cmath>
#include <numbers>

#include "FaceColours.h"
#include "Math/PointOps.h"
#include "Math/Rotation.h"
#include "Math/TransformOps.h"
#include "Shapes.h"

namespace Mirevo::DeskTesting {

using Varnoth::Math::CAABBox;
using Varnoth::Math::CPoint3f;
using Varnoth::Math::CTransformf;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

CTransformf Turned(const CPoint3f& axis, float degrees, const CPoint3f& move) {
  return {Varnoth::Math::RotationFromAxisAngle(axis, degrees * kPi / 180.0f), move};
}

}  // namespace

const char* PartName(Part part) {
  switch (part) {
    case Part::Torus: return "torus";
    case Part::LeftCube: return "left";
    case Part::RightCube: return "right";
  }
  return "?";
}

CTransformf LocalTransform(Part part) {
  switch (part) {
    // Tilted a little towards the eye: the ray through its centre meets the near side of the tube,
    // and a turn about the up axis brings another face there.
    case Part::Torus: return Turned({1, 0, 0}, 12, {0, 0, 0});
    case Part::LeftCube: return Turned({0, 1, 0}, 30, {-2.0f, 1.3f, 0});
    case Part::RightCube: return Turned({1, 0, 0}, 20, {2.0f, -1.3f, 0});
  }
  return CTransformf::Identity();
}

TestMeshes::CTestMesh TorusMesh() {
  return TestMeshes::MakeTorus(TestMeshes::CTorusShape::WithAboutFaces(2000));
}

TestMeshes::CTestMesh CubeMesh(std::uint32_t colour) {
  TestMeshes::CTestMesh cube;
  const float h = kCubeHalfSize;
  for (int i = 0; i < 8; ++i) cube.positions.push_back({i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h});
  // Two triangles per side, turned so that their corners run counter-clockwise from outside.
  const std::uint32_t sides[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& side : sides) {
    for (const std::array<std::uint32_t, 3>& t : {std::array{side[0], side[1], side[2]}, std::array{side[0], side[2], side[3]}}) {
      const CPoint3f a = cube.positions[t[0]], b = cube.positions[t[1]], c = cube.positions[t[2]];
      const bool outward = Varnoth::Math::Dot(Varnoth::Math::Cross(b - a, c - a), a + b + c) > 0;
      cube.indices.insert(cube.indices.end(), {t[0], outward ? t[2] : t[1], outward ? t[1] : t[2]});
    }
  }
  cube.colours.assign(cube.positions.size(), colour);
  return cube;
}

CAABBox CubeBox() {
  CAABBox box;
  box.Merge(CPoint3f{-kCubeHalfSize, -kCubeHalfSize, -kCubeHalfSize});
  box.Merge(CPoint3f{kCubeHalfSize, kCubeHalfSize, kCubeHalfSize});
  return box;
}

TestMeshes::CTestMesh Moved(TestMeshes::CTestMesh mesh, const CTransformf& world) {
  for (CPoint3f& p : mesh.positions) p = Varnoth::Math::TransformPoint(world, p);
  return mesh;
}

// The turn whose angle the viewport reads back as its yaw (m[0][2] >= 0 for a positive yaw): the
// front of the scene follows the pointer.
CTransformf OrbitTransform(float yaw) { return Turned({0, 1, 0}, -yaw * 180.0f, {0, 0, 0}); }

CTransformf WorldTransform(Part part, float yaw) {
  return Varnoth::Math::Compose(LocalTransform(part), OrbitTransform(yaw));
}

void AimAsNewViewport(CViewportCamera& camera, float hScale, float vScale) {
  camera.LookAt({0, 0, -200}, {0, 0, 0}, {0, 1, 0});
  camera.SetProjectionType(Varnoth::Math::Ortho);
  camera.SetProjection(-hScale / 2, hScale / 2, -vScale / 2, vScale / 2, 1.0f, 1000.0f);
}

SceneTesting::CPixelRect ViewportPixels(int index, int count) {
  const int width = kWidth / count;
  return {index * width, 0, width, kHeight};
}

std::uint32_t PackedOf(const Varnoth::Math::CPoint4f& colour) {
  auto channel = [](float value) { return static_cast<std::uint32_t>(std::lround(value * 255)); };
  return 0xFF000000u | channel(colour.x) << 16 | channel(colour.y) << 8 | channel(colour.z);
}

}  // namespace Mirevo::DeskTesting
