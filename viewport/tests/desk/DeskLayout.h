#pragma once
// The viewport's scene on screen, shared by the program that builds it under a viewport loaded from
// a grob file and the test that checks what the screen shows:
//   scene root (the viewport's own; what orbit turns)
//   ├── torus node (tilted about x): the face-coloured torus in a mesh buffer, not pickable
//   ├── left node: a pickable cube, upper left
//   └── right node: a pickable cube, lower right
// and the camera every viewport starts with, projecting its parent's "ControlSize" scales.
#include <cstdint>
#include <string>

#include "Math/AABBox.h"
#include "Math/Point.h"
#include "Math/Transform.h"
#include "Mirevo/ViewportCamera.h"
#include "SceneViews.h"
#include "TestMesh.h"

namespace Mirevo::DeskTesting {

// The fixtures, as the run tree holds them: one viewport filling the window, and two side by side.
inline constexpr char kSingleFixture[] = "Dat/Test/ViewportDesk.Grob.qxx";
inline constexpr char kPairFixture[] = "Dat/Test/ViewportDeskPair.Grob.qxx";

// The render system's frame when nothing sets its size.
inline constexpr int kWidth = 1024;
inline constexpr int kHeight = 768;

// The parents' "ControlSize" scales: the orthographic camera's window in world units.
inline constexpr float kHScale = 6.0f;
inline constexpr float kVScale = 4.5f;

// The parents' "Viewport.p4ClearColor": each channel at the edge of a face colour's band.
inline constexpr Varnoth::Math::CPoint4f kSingleClear{0.25f, 0.5f, 0.75f, 1.0f};
inline constexpr Varnoth::Math::CPoint4f kLeftClear{0.125f, 0.25f, 0.5f, 1.0f};
// A viewport whose parent names no colour clears to its own.
inline constexpr Varnoth::Math::CPoint4f kDefaultClear{0.6f, 0.6f, 0.6f, 1.0f};

inline constexpr std::uint32_t kLeftCubeColour = 0xFFFF00FF;
inline constexpr std::uint32_t kRightCubeColour = 0xFF00FFFF;
inline constexpr float kCubeHalfSize = 0.3f;

enum class Part { Torus, LeftCube, RightCube };

// The part's label in what the program logs.
const char* PartName(Part part);
// The part's node relative to the scene root.
Varnoth::Math::CTransformf LocalTransform(Part part);

// The torus in its node's frame, each face in its own colour by its index.
TestMeshes::CTestMesh TorusMesh();
// A cube in its node's frame, in its colour, and its box.
TestMeshes::CTestMesh CubeMesh(std::uint32_t colour);
Varnoth::Math::CAABBox CubeBox();

// The mesh moved by `world`.
TestMeshes::CTestMesh Moved(TestMeshes::CTestMesh mesh, const Varnoth::Math::CTransformf& world);
// The scene root's transform after an orbit of `yaw` half turns about the up axis through the
// origin, and a part's world transform under it.
Varnoth::Math::CTransformf OrbitTransform(float yaw);
Varnoth::Math::CTransformf WorldTransform(Part part, float yaw = 0);

// The camera a new viewport has, projecting a parent of these scales.
void AimAsNewViewport(CViewportCamera& camera, float hScale, float vScale);

// The viewport's part of the frame: the whole of it, or half `index` (0 left, 1 right) of `count`.
SceneTesting::CPixelRect ViewportPixels(int index = 0, int count = 1);

// The frame's colour, 0..255 per channel, of a colour given in fractions.
std::uint32_t PackedOf(const Varnoth::Math::CPoint4f& colour);

}  // namespace Mirevo::DeskTesting
