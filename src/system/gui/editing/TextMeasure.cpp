/*
 * Measures edited text in the GUI's base units through the font of a text grob. The constructor
 * takes the font, the layout and both scales once; the other methods work from these stored
 * values, so a scale changed later needs a new measure. They use the font pointer without testing
 * it, so Valid() must be true before any of them is called.
 */
#include "editing/TextMeasure.h"

#include <cmath>

#include "ClampedCast.h"

#include "Wexel/GUIWorld.h"
#include "Wexel/IGUIText.h"

namespace Varnoth::Wexel {

namespace {

// A zero scale gives 0 instead of a division by zero. At scale 2, 15 pixels become 7 and -15
// become -7.
float ToBase(Long pixels, float scale) { return scale != 0.0f ? std::trunc(static_cast<float>(pixels) / scale) : 0.0f; }

}  // namespace

// A text grob not yet drawn has no font: it is built here, so that the first measure already
// uses the font the text will be drawn with.
CTextMeasure::CTextMeasure(Voxadel::IGrob* textGrob) {
  CGUIWorld* world = CGUIWorld::GetGUIWorld();
  IWindowManager* windowManager = world != nullptr ? world->GetWindowManager() : nullptr;
  auto* text = textGrob != nullptr ? static_cast<IGUIText*>(textGrob->GetInterface(IGUIText::iid)) : nullptr;
  // Leaving here keeps the font null, which is what Valid() reports.
  if (windowManager == nullptr || text == nullptr) return;
  if (text->GetFont() == nullptr) text->Rebuild();
  m_font = text->GetFont();
  m_layout = text->GetTextParams();
  windowManager->GetScale(m_horizontalScale, m_verticalScale);
}

float CTextMeasure::LineHeight() const {
  return ToBase(static_cast<Long>(m_font->GetLineHeight(m_layout->lineSpacing)), m_verticalScale);
}

void CTextMeasure::PositionAfter(const std::string& shown, std::size_t n, float& x, float& y) const {
  Long pixelX = 0, pixelY = 0;
  m_font->GetPositionAfter(shown.c_str(), m_layout, static_cast<ULong>(n), pixelX, pixelY);
  x = ToBase(pixelX, m_horizontalScale);
  y = ToBase(pixelY, m_verticalScale);
}

Long CTextMeasure::HitTest(const std::string& shown, float x, float y) const {
  const auto pixelX = ClampedCast<Long>(x * m_horizontalScale);
  const auto pixelY = ClampedCast<Long>(y * m_verticalScale);
  return m_font->HitTest(shown.c_str(), m_layout, pixelX, pixelY);
}

void CTextMeasure::Present(const std::string& text) const { m_font->GetTextWidth(text.c_str()); }

}  // namespace Varnoth::Wexel
