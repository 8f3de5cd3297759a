#pragma once
// A rectangle of the screen drawn with a rectangle of the glyph atlas, and its cut to the box of
// the text it belongs to.
#include "Render/IFont.h"

namespace Varnoth::Render {

struct CGlyphQuad {
  float left = 0, top = 0, right = 0, bottom = 0;                  // screen pixels
  float atlasLeft = 0, atlasTop = 0, atlasRight = 0, atlasBottom = 0;  // atlas texels
};

// The screen pixels a text may light: its box, unlimited in a direction of size 0.
struct CTextClip {
  float left, top, right, bottom;
};
CTextClip ClipOf(const CTextParams& params);

// Cuts the quad to the clip, the texels with the pixels they land on; false when nothing is left.
bool CutToClip(CGlyphQuad& quad, const CTextClip& clip);

}  // namespace Varnoth::Render
