#pragma once
// One bar of the statistics overlay: a frame, a fill from the start colour towards the end colour
// and an optional background.
#include "BaseObject.h"

namespace Varnoth::Kelm {

struct CBarColour {
  float r = 0, g = 0, b = 0, a = 0;
};

class CGraphicBar : public CBaseObject {
public:
  const char* GetName() override { return "GraphicBar"; }

  // The end colour becomes the colour reached at the fill; a bar too narrow for any fill stays empty.
  void Set(float x, float y, float width, float height, const CBarColour& start, const CBarColour& end, float value,
           bool background, const CBarColour& backgroundColour);

  float x = 0, y = 0, width = 0, height = 0;
  CBarColour start, end;
  float fill = 0;
  bool background = false;
  CBarColour backgroundColour;
};

// 0xAARRGGBB, each component × 255 truncated.
ULong PackBarColour(const CBarColour& colour);

// The value of a bar that shows a percentage across 100 × `scale` pixels: (percent + 0.5) × scale,
// truncated, and held between 0 and the width, beyond which a bar fills no further.
ULong PercentBarValue(double percent, Long scale);

}  // namespace Varnoth::Kelm
