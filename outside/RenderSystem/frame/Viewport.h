#pragma once
// The viewport: the rectangle of the frame that transformed draws fill and that a clear covers,
// in pixels from the frame's top left, with its depth range.
#include "VarnothTypes.h"

namespace Varnoth::Render {

struct CViewport {
  ULong x = 0;
  ULong y = 0;
  ULong width = 0;
  ULong height = 0;
  float minZ = 0.0f;
  float maxZ = 1.0f;

  static CViewport WholeFrame(int frameWidth, int frameHeight);
  bool operator==(const CViewport&) const = default;
};

// A rectangle as GL takes it: from the frame's bottom left.
struct CGLRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The part of the viewport that lies inside the frame; empty when none does.
CGLRect FramePartOf(const CViewport& viewport, int frameWidth, int frameHeight);

// The whole viewport, as glViewport takes it: what lies outside the frame keeps its share of the
// mapping, so that a viewport partly off the frame shows the part of the view it covers.
CGLRect GLViewportOf(const CViewport& viewport, int frameHeight);

}  // namespace Varnoth::Render
