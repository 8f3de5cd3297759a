#pragma once
// The picking scene, shared by the program that draws and picks it and the test that checks it:
// a root with two children turned about different axes and moved, each with a child.
//   root
//   ├── ring node (turned about z): the face-coloured ring in a mesh buffer, a pickable mesh
//   │   └── box node: a box display object around the ring
//   └── star node (turned about x): three crossed lines
//       └── cube node (turned about y): a pickable cube
// Everything here is worked out from the transforms and the test meshes alone.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Math/AABBox.h"
#include "Math/Point.h"
#include "Math/Transform.h"
#include "Mirevo/ViewportCamera.h"
#include "SceneViews.h"
#include "TestMesh.h"

namespace Mirevo::PickingTesting {

enum class Part { Ring, Box, Star, Cube };

inline constexpr std::uint32_t kClearColour = 0xFF404040;
inline constexpr std::uint32_t kStarColour = 0xFFFFFF00;
inline constexpr std::uint32_t kCubeColour = 0xFFFF00FF;
inline constexpr std::uint32_t kBoxColour = 0xFF0000FF;  // the box display object's own
inline constexpr float kCubeHalfSize = 0.3f;
inline constexpr float kStarHalfLength = 0.6f;

// The part's node, as the program names it in what it reports.
const char* NodeName(Part part);

// The part's node relative to its parent, and to the world.
Varnoth::Math::CTransformf LocalTransform(Part part);
Varnoth::Math::CTransformf WorldTransform(Part part);

// The ring in its node's frame, and its faces moved into the world.
TestMeshes::CTestMesh RingMesh();
TestMeshes::CTestMesh WorldRing();
// The ring's box in its node's frame.
Varnoth::Math::CAABBox RingBox();

// The cube in its node's frame (wound counter-clockwise as seen from outside), and in the world.
TestMeshes::CTestMesh CubeMesh();
TestMeshes::CTestMesh WorldCube();

// The star's three lines in its node's frame.
std::vector<std::pair<Varnoth::Math::CPoint3f, Varnoth::Math::CPoint3f>> StarLines();
// The box display object's twelve edges in the world.
std::vector<std::pair<Varnoth::Math::CPoint3f, Varnoth::Math::CPoint3f>> WorldBoxEdges();

// Where the part's own origin lies in the world.
Varnoth::Math::CPoint3f WorldCentre(Part part);

// The camera the scene is drawn through, at the frame's aspect.
void AimCamera(CViewportCamera& camera, float aspect);

}  // namespace Mirevo::PickingTesting
