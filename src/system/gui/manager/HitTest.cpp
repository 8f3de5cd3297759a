// The grob under a point of the screen, in base units: the last drawn that takes clicks there.
#include "manager/WindowManager.h"

#include "Voxadel/IGrob.h"
#include "Wexel/IGUIText.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

// A text grob's box is its text's; any other grob's is its size.
void GetSize(IGrob* grob, const ReprHdls& handles, float& width, float& height) {
  if (grob->GetInterface(IGUIText::iid) != nullptr) {
    Long textWidth = 0, textHeight = 0;
    grob->GetProperty("iWidth", textWidth);
    grob->GetProperty("iHeight", textHeight);
    width = static_cast<float>(textWidth);
    height = static_cast<float>(textHeight);
    return;
  }
  grob->GetProperty(handles.width, width);
  grob->GetProperty(handles.height, height);
}

}  // namespace

// From the last drawn to the first; the tooltip never takes a click. Visibility is not looked at:
// whoever hides a grob disables it.
IGrob* CWindowManager::HitTest(float x, float y) {
  for (ULong i = GetNumSubGrobs(); i-- > 0;) {
    IGrob* grob = GetSubGrob(i);
    if (grob == nullptr || grob == m_tooltip.Get()) continue;
    ReprHdls handles;
    GetSubGrobHandles(handles, i);
    Math::CPoint3f position;
    if (!TakesClickAt(grob, handles, x, y, position)) continue;
    if (IGrob* hit = HitInside(grob, position, x, y)) return hit;
  }
  return nullptr;
}

// Selectable, enabled, and the point on its rectangle, edges included.
bool CWindowManager::TakesClickAt(IGrob* grob, const ReprHdls& handles, float x, float y, Math::CPoint3f& position) {
  bool selectable = false, disabled = true;
  grob->GetProperty(handles.selectable, selectable);
  grob->GetProperty(handles.disabled, disabled);
  if (!selectable || disabled) return false;
  float width = 0, height = 0;
  grob->GetProperty(handles.position, position);
  GetSize(grob, handles, width, height);
  return x >= position.x && x <= position.x + width && y >= position.y && y <= position.y + height;
}

// A container answers for what it holds, and may find nothing there.
IGrob* CWindowManager::HitInside(IGrob* grob, const Math::CPoint3f& position, float x, float y) {
  auto* container = static_cast<IGUIContainer*>(grob->GetInterface(IGUIContainer::iid));
  return container != nullptr ? container->HitTest(x - position.x, y - position.y) : grob;
}

}  // namespace Varnoth::Wexel
