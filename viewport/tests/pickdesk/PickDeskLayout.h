#pragma once
// Pickable objects on screen, shared by the program that builds them under a viewport loaded from
// the desk's grob file and the test that scripts the pointer and checks the frame. One of two
// scenes, chosen by PICK_DESK_SCENE:
//   "mesh":  scene root
//            └── torus node (the desk's tilt): the face-coloured torus in a mesh buffer, made
//                pickable by a mesh sensitivity that takes its place in the node
//   "lines": scene root
//            └── a line collection of closed section-like rectangles at several depths
// the settings and keys the program answers, and the lines it logs.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CurveDeskLayout.h"
#include "Math/Point.h"
#include "Math/Transform.h"

namespace Mirevo::PickDeskTesting {

using CurveDeskTesting::CPixelPoint;
using CurveDeskTesting::PixelOfWorld;
using CurveDeskTesting::PixelsLine;

inline constexpr Varnoth::ULong kMeshSensitiveClass = 18616;
inline constexpr Varnoth::ULong kLineCollectionClass = 861512;

// ==== Settings ====
inline constexpr char kSceneSetting[] = "PICK_DESK_SCENE";  // "mesh" (when unset) or "lines"
inline constexpr char kMeshScene[] = "mesh";
inline constexpr char kLinesScene[] = "lines";
// The viewport's mode: Move (5) when unset.
inline constexpr char kViewportModeSetting[] = "PICK_DESK_MODE";
inline constexpr long kMoveMode = 5;
// The object's edition, direction and coordinate-reference modes; each left as the object has it
// when unset. Coordinate-reference mode 0 comes with ReferenceTransform().
inline constexpr char kEditionSetting[] = "PICK_DESK_EDITION";
inline constexpr char kDirectionSetting[] = "PICK_DESK_DIRECTION";
inline constexpr char kCoordRefSetting[] = "PICK_DESK_COORD_REF";
// The mesh: 1 for vertex mode.
inline constexpr char kVertexSetting[] = "PICK_DESK_VERTEX";
// The lines: 0 for SetSelectAny (false); the display mode.
inline constexpr char kSelectAnySetting[] = "PICK_DESK_SELECT_ANY";
inline constexpr char kDisplaySetting[] = "PICK_DESK_DISPLAY";

// ==== Keys ====
// By the input script's names for them (XTest's are the same): D detaches the mesh's object; S asks
// the line collection to select the line whose curve flag is false.
inline constexpr char kDetachKey[] = "D";
inline constexpr char kSelectUnflaggedKey[] = "S";

// ==== The mesh ====
// The reference frame handed with coordinate-reference mode 0: turned about the up axis, so that
// each of its three axes shows on screen.
Varnoth::Math::CTransformf ReferenceTransform();
// Axis 1, 2 or 3 of that frame taken inside the torus node's frame, in world coordinates.
Varnoth::Math::CPoint3f ReferenceAxis(int axis);
// The torus's vertices whose pixels the program logs: the rightmost, on the outer rim, and the
// one nearest the eye.
std::vector<std::uint32_t> WatchedVertices();
// The colour of the vertex points and of the box around the mesh.
inline constexpr std::uint32_t kVertexColour = 0xFF0000FF;

// ==== The lines ====
// Closed rectangles in planes facing the eye, in the order they are added.
struct CLineShape {
  float left, bottom, right, top, depth;  // world units; a smaller depth is nearer the eye
  std::uint32_t colour;
  bool enabled = true;
  bool flag = true;  // the curve's own flag
};
const std::vector<CLineShape>& LineShapes();
std::array<Varnoth::Math::CPoint3f, 4> LineCorners(const CLineShape& shape);
// Lines 0 and 1 share a stretch of their left sides, 1 nearer; 2 and 3 do at equal depth.
inline constexpr std::size_t kFarLine = 0, kNearLine = 1, kEqualFirstLine = 2, kEqualSecondLine = 3;
inline constexpr std::size_t kDisabledLine = 4;
inline constexpr std::size_t kUnflaggedLine = 5;
inline constexpr std::uint32_t kSelectedLineColour = 0xFFFF0000;

// ==== Log lines ====
// "centre 512,384 in frame 7", "vertex 0 700,384 in frame 7", "line 2 1,2 3,4 5,6 7,8 in frame 7"
// (CurveDeskTesting::PixelsLine); the pixels such a line gives, as last logged.
std::vector<CPixelPoint> LastPixels(const std::vector<std::string>& log, const std::string& what);
std::string VertexName(std::uint32_t vertex);
std::string LineName(std::size_t line);

}  // namespace Mirevo::PickDeskTesting
