#include "fonts/TextLayout.h"

#include <cmath>

namespace Varnoth::Render {

CTextLayout LayOutText(const CGlyphAtlas& atlas, const char* text, const CTextParams* params) {
  CTextLayout layout;
  float spacing = params != nullptr ? params->lineSpacing : 1.0f;
  layout.lineStep = static_cast<int>(std::lround(atlas.GetLineHeight() * spacing));
  bool multiLine = params != nullptr && params->multiLine != 0;
  int x = 0, line = 0;
  for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
    auto byte = static_cast<unsigned char>(*c);
    int advance = atlas.Glyph(byte).advance;
    layout.cells.push_back({x, line, advance});
    if (byte == '\n' && multiLine) {
      x = 0;
      ++line;
    } else {
      x += advance;
    }
  }
  layout.lineCount = line + 1;
  return layout;
}

}  // namespace Varnoth::Render
