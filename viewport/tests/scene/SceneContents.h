#pragma once
// What the 3D scene holds, shared by the program that draws it and the tests that look at it:
// the face-coloured ring, its vertices as sprites, three axes, a box around the ring and the
// screen grid, over a clear colour that is no face's.
#include <cstdint>

#include "Math/Point.h"
#include "Shapes.h"

namespace Mirevo::SceneTesting {

// Grey 64: a channel at the edge of a face colour's band.
inline constexpr std::uint32_t kClearColour = 0xFF404040;

inline TestMeshes::CTorusShape SceneTorus() { return TestMeshes::CTorusShape::WithAboutFaces(2000); }

struct CAxis {
  Varnoth::Math::CPoint3f end;  // from the origin
  std::uint32_t colour;
};
// x magenta, y green, z cyan: apart from the grid's red and the box's blue.
inline constexpr CAxis kAxes[3] = {{{2, 0, 0}, 0xFFFF00FF}, {{0, 2, 0}, 0xFF00FF00}, {{0, 0, 2}, 0xFF00FFFF}};

inline constexpr Varnoth::Math::CPoint3f kBoxMin{-1.5f, -0.5f, -1.5f};
inline constexpr Varnoth::Math::CPoint3f kBoxMax{1.5f, 0.5f, 1.5f};
inline constexpr std::uint32_t kBoxColour = 0xFF0000FF;

inline constexpr std::uint32_t kSpriteColour = 0xFFFFFF00;
inline constexpr char kSpriteTexture[] = "Dat/Textures/halo.tga";

inline constexpr char kVertexColourEffect[] = "Dat/Shaders/VertexColor.fx";
inline constexpr char kSpriteEffect[] = "Dat/Shaders/PointSprites.fx";

// The grid's lines as it draws them by default: the vertical ones red, the horizontal ones blue,
// cells of a quarter of the frame's tenth each way.
inline constexpr int kGridCells = 10;

}  // namespace Mirevo::SceneTesting
