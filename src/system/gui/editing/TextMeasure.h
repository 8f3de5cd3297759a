#pragma once
// The edit box's measures of its text, through the font its text grob draws with: the text grob's
// layout goes to the font unchanged, and the font's pixels become base units by the window
// manager's scale (truncated toward zero), base units pixels by multiplying.
#include <string>

#include "Render/IFont.h"
#include "Voxadel/IGrob.h"

namespace Varnoth::Wexel {

class CTextMeasure {
public:
  // Without a font (no text grob, no GUI world) the measure is not valid and answers nothing.
  explicit CTextMeasure(Voxadel::IGrob* textGrob);
  bool Valid() const { return m_font != nullptr; }

  float LineHeight() const;
  // Where the caret stands after the first `n` characters of `shown`, from the text's top left.
  void PositionAfter(const std::string& shown, std::size_t n, float& x, float& y) const;
  // The font's hit test of a point given in base units from the text's top left.
  Long HitTest(const std::string& shown, float x, float y) const;
  // Hands a string to the font before it is inserted; what the font answers is not used.
  void Present(const std::string& text) const;

  float HorizontalScale() const { return m_horizontalScale; }
  float VerticalScale() const { return m_verticalScale; }

private:
  Render::IFont* m_font = nullptr;
  Render::CTextParams* m_layout = nullptr;
  float m_horizontalScale = 1.0f;
  float m_verticalScale = 1.0f;
};

}  // namespace Varnoth::Wexel
