/*
 * Computes where each part of the picking scene lies, so that drawing and checking work from the
 * same numbers. Local transforms are chained through the parent table into world transforms, and
 * the world meshes, edges and centres are all derived from those. Nothing is cached: each call
 * rebuilds its mesh or transform, so the functions share no state and can be called in any order.
 */
#include "PickingLayout.h"

#include <cmath>
#include <numbers>

#include "Math/MatrixOps.h"
#include "Math/PointOps.h"
#include "Math/Rotation.h"
#include "Math/TransformOps.h"
#include "Shapes.h"

namespace Mirevo::PickingTesting {

using Varnoth::Math::CAABBox;
using Varnoth::Math::CPoint3f;
using Varnoth::Math::CTransformf;

namespace {

// The angle is given in degrees and converted to radians here, so 30 becomes about 0.524.
CTransformf Turned(const CPoint3f& axis, float degrees, const CPoint3f& move) {
  return {Varnoth::Math::RotationFromAxisAngle(axis, degrees * std::numbers::pi_v<float> / 180.0f), move};
}

TestMeshes::CTestMesh Moved(TestMeshes::CTestMesh mesh, const CTransformf& world) {
  for (CPoint3f& p : mesh.positions) p = Varnoth::Math::TransformPoint(world, p);
  return mesh;
}

// The parent of a part, none for the root's children.
bool ParentOf(Part part, Part& parent) {
  // For Ring and Star the output is left as it was; only a true result makes it meaningful.
  if (part == Part::Box) parent = Part::Ring;
  if (part == Part::Cube) parent = Part::Star;
  return part == Part::Box || part == Part::Cube;
}

}  // namespace

const char* NodeName(Part part) {
  switch (part) {
    case Part::Ring: return "ring";
    case Part::Box: return "box";
    case Part::Star: return "star";
    case Part::Cube: return "cube";
  }
  return "?";
}

CTransformf LocalTransform(Part part) {
  switch (part) {
    // Seen nearly edge on, so that the ray through its centre meets the tube.
    case Part::Ring: return Turned({0, 0, 1}, 30, {-1.4f, 0.2f, 0.3f});
    // With the identity here the box node shares the ring node's frame, which lets WorldBoxEdges
    // use the ring's box unchanged.
    case Part::Box: return CTransformf::Identity();
    case Part::Star: return Turned({1, 0, 0}, 25, {1.5f, -0.5f, 0.5f});
    case Part::Cube: return Turned({0, 1, 0}, 40, {0, 1.1f, 0});
  }
  return CTransformf::Identity();
}

CTransformf WorldTransform(Part part) {
  Part parent = part;
  if (!ParentOf(part, parent)) return LocalTransform(part);
  // Recurses up the parent table until a part has no parent: Cube composes its own transform with
  // Star's, and Star's is already its world transform. A cycle in ParentOf would never end.
  return Varnoth::Math::Compose(LocalTransform(part), WorldTransform(parent));
}

TestMeshes::CTestMesh RingMesh() {
  return TestMeshes::MakeTorus(TestMeshes::CTorusShape::WithAboutFaces(2000));
}

TestMeshes::CTestMesh WorldRing() { return Moved(RingMesh(), WorldTransform(Part::Ring)); }

CAABBox RingBox() {
  CAABBox box;
  for (const CPoint3f& p : RingMesh().positions) box.Merge(p);
  return box;
}

TestMeshes::CTestMesh CubeMesh() { return TestMeshes::MakeCube(kCubeHalfSize, kCubeColour); }

TestMeshes::CTestMesh WorldCube() { return Moved(CubeMesh(), WorldTransform(Part::Cube)); }

std::vector<std::pair<CPoint3f, CPoint3f>> StarLines() {
  const float l = kStarHalfLength;
  return {{{-l, 0, 0}, {l, 0, 0}}, {{0, -l, 0}, {0, l, 0}}, {{0, 0, -l}, {0, 0, l}}};
}

std::vector<std::pair<CPoint3f, CPoint3f>> WorldBoxEdges() {
  const CAABBox box = RingBox();
  const CTransformf world = WorldTransform(Part::Box);
  auto corner = [&](int i) {
    // Each bit of the corner number picks max over min on one axis: 1 for x, 2 for y, 4 for z.
    // Corner 5 is therefore max x, min y, max z.
    return Varnoth::Math::TransformPoint(world, CPoint3f{i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                                                         i & 4 ? box.max.z : box.min.z});
  };
  std::vector<std::pair<CPoint3f, CPoint3f>> edges;
  for (int i = 0; i < 8; ++i) {
    for (int bit : {1, 2, 4}) {
      // Joining a corner only to those with one more bit set makes each edge once: 8 corners times
      // 3 bits, halved, is 12.
      if ((i & bit) == 0) edges.emplace_back(corner(i), corner(i | bit));
    }
  }
  return edges;
}

CPoint3f WorldCentre(Part part) { return WorldTransform(part).translation; }

void AimCamera(CViewportCamera& camera, float aspect) {
  camera.SetProjectionType(Varnoth::Math::Conic);
  camera.SetProjection(60.0f, aspect, 0.5f, 50.0f);
  camera.LookAt({0.5f, 1.2f, -6.0f}, {0, 0, 0}, {0, 1, 0});
}

}  // namespace Mirevo::PickingTesting
