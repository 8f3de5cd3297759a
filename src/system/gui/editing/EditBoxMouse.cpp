// The edit box's mouse: a press places the caret and takes the focus, a drag selects.
#include "editing/EditBoxEventProcessor.h"

#include <cmath>

#include "Render/IFont.h"
#include "Wexel/IGUIContainer.h"

namespace Varnoth::Wexel {

using Miss = Render::IFont::HitTestMiss;

void CEditBoxEventProcessor::OnLeftButtonDown(Voxadel::IGrob* message) {
  if (!IsSelected()) InvokeOnWindowManager("SetFocusMsg", true);
  m_edit.PressAt(PlaceOfHit(HitTestAt(message, true)));
  InvokeOnWindowManager("CaptureMouse", true);
  m_dragging = true;
  m_parts.ShowCursor(true);
  Refresh();
}

void CEditBoxEventProcessor::OnMouseMove(Voxadel::IGrob* message) {
  if (!m_dragging) return;
  m_edit.DragTo(PlaceOfHit(HitTestAt(message, false)));
  Refresh();
}

// The text is not changed and nothing is announced.
void CEditBoxEventProcessor::OnLeftButtonUp(Voxadel::IGrob*) {
  m_dragging = false;
  InvokeOnWindowManager("ReleaseMouse", true);
}

// A press or a drag point below the last line or right of a line is the end of the text; above the
// text or left of a line, its beginning.
std::size_t CEditBoxEventProcessor::PlaceOfHit(Long hit) const {
  if (hit >= 0) return static_cast<std::size_t>(hit);
  return hit == Miss::eBelowText || hit == Miss::eRightOfLine ? m_edit.Length() : 0;
}

// The message's point (base units) made relative to the text's top left; a press truncates that
// origin first, a drag keeps it whole.
Long CEditBoxEventProcessor::HitTestAt(Voxadel::IGrob* message, bool truncateOrigin) {
  Voxadel::IGrob* text = m_parts.Text();
  const CTextMeasure measure(text);
  if (message == nullptr || text == nullptr || !measure.Valid()) return 0;
  Long x = 0, y = 0;
  message->GetProperty("uiXCoord", x);
  message->GetProperty("uiYCoord", y);
  Math::CPoint3f textPosition, boxPosition;
  text->GetProperty("p3Position", textPosition);
  if (auto* container = static_cast<IGUIContainer*>(Grob()->GetInterface(IGUIContainer::iid))) {
    container->GetPosition(boxPosition);
  }
  float originX = textPosition.x + boxPosition.x;
  float originY = textPosition.y + boxPosition.y;
  if (truncateOrigin) {
    originX = std::trunc(originX);
    originY = std::trunc(originY);
  }
  return measure.HitTest(ShownText(), static_cast<float>(x) - originX, static_cast<float>(y) - originY);
}

}  // namespace Varnoth::Wexel
