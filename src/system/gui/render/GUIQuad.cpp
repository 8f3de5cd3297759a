/*
 * Turns a grob's position and size into a screen rectangle and writes that as four vertices and
 * two triangles. The position is relative to the parent's contents, so the parent's origin is
 * added before the window manager's scale is applied.
 */
#include "render/GUIQuad.h"

#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Wexel/GUIWorld.h"
#include "Wexel/IGUIContainer.h"

namespace Varnoth::Wexel {

// Without a parent, or with one that offers no IGUIContainer, the origin stays as constructed.
Math::CPoint3f ParentOrigin(Voxadel::IGrob& grob) {
  Math::CPoint3f origin;
  Voxadel::IGrobContainer* parent = grob.GetParent();
  auto* container = parent != nullptr ? static_cast<IGUIContainer*>(parent->GetInterface(IGUIContainer::iid)) : nullptr;
  if (container != nullptr) container->GetContentsPosition(origin);
  return origin;
}

// The scale stays 1 while there is no GUI world or window manager.
void ScreenScale(float& horizontal, float& vertical) {
  horizontal = vertical = 1.0f;
  CGUIWorld* world = CGUIWorld::GetGUIWorld();
  IWindowManager* windowManager = world != nullptr ? world->GetWindowManager() : nullptr;
  if (windowManager != nullptr) windowManager->GetScale(horizontal, vertical);
}

ScreenRect PlaceQuad(Voxadel::IGrob* grob, const ReprHdls& handles) {
  if (grob == nullptr) return {};
  Math::CPoint3f position;
  float width = 0, height = 0;
  grob->GetProperty(handles.position, position);
  grob->GetProperty(handles.width, width);
  grob->GetProperty(handles.height, height);
  const Math::CPoint3f origin = ParentOrigin(*grob);
  float horizontal = 1, vertical = 1;
  ScreenScale(horizontal, vertical);
  // With position 10, origin 100 and scale 1.5, x becomes 165; a width of 20 becomes 30, since
  // sizes take no origin.
  return {(position.x + origin.x) * horizontal, (position.y + origin.y) * vertical, width * horizontal,
          height * vertical};
}

ULong WriteQuad(const ScreenRect& rect, GUIVertex*& vertices, GUIIndex*& indices, ULong first) {
  // The half-pixel shift moves the whole quad and leaves its size alone: x 10 and width 20 give
  // edges at 9.5 and 29.5.
  const float left = rect.x - 0.5f, top = rect.y - 0.5f;
  const float right = left + rect.width, bottom = top + rect.height;
  *vertices++ = {left, top, 1.0f, 1.0f, 0.0f, 0.0f};
  *vertices++ = {right, top, 1.0f, 1.0f, 1.0f, 0.0f};
  *vertices++ = {right, bottom, 1.0f, 1.0f, 1.0f, 1.0f};
  *vertices++ = {left, bottom, 1.0f, 1.0f, 0.0f, 1.0f};
  // Two triangles share the diagonal from corner 0 to corner 2. With first = 8 the indices are 8,
  // 10, 9 and 8, 11, 10.
  static constexpr GUIIndex kCorners[kQuadIndices] = {0, 2, 1, 0, 3, 2};
  for (GUIIndex corner : kCorners) *indices++ = static_cast<GUIIndex>(first + corner);
  return first + kQuadVertices;
}

}  // namespace Varnoth::Wexel
