#pragma once
// The screen quad of one GUI grob, shared by both render objects: the grob's place (its position
// from its parent's contents origin) and size in base units, scaled to the screen. Text grobs
// place their text from the same origin and scale.
#include "Math/Point.h"
#include "Wexel/GUIHandles.h"
#include "Wexel/IGUIRenderObject.h"

namespace Varnoth::Voxadel {
class IGrob;
}

namespace Varnoth::Wexel {

constexpr ULong kQuadVertices = 4;
constexpr ULong kQuadIndices = 6;

// The rectangle in screen pixels.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
};

// The origin the parent places its children from; (0, 0, 0) for a grob without a parent or whose
// parent is no GUI container.
Math::CPoint3f ParentOrigin(Voxadel::IGrob& grob);

// The GUI is laid out in base units; the window manager tells how they map to pixels (1 and 1
// without a GUI world or window manager).
void ScreenScale(float& horizontal, float& vertical);

// Where the grob's quad lies on the screen; an empty rectangle at the origin for no grob.
ScreenRect PlaceQuad(Voxadel::IGrob* grob, const ReprHdls& handles);

// Writes the rectangle's four vertices (half a pixel up and to the left, so that pixel centres
// fall inside exactly) and two triangles at the cursors, advances them and answers first + 4.
ULong WriteQuad(const ScreenRect& rect, GUIVertex*& vertices, GUIIndex*& indices, ULong first);

}  // namespace Varnoth::Wexel
