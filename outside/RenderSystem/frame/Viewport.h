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

}  // namespace Varnoth::Render
