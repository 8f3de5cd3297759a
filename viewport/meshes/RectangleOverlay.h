#pragma once
// A translucent rectangle with a brighter outline drawn over the scene, pre-transformed in window
// pixels: the viewport's zoom rectangle and the line edition tools' rubber band.
#include "Math/Point.h"
#include "Mirevo/SuperSimpleMesh.h"
#include "Render/IMaterialResource.h"

namespace Mirevo {

class CRectangleOverlay {
public:
  static constexpr Varnoth::ULong kFillColour = 0x20FF2244;     // alpha 32, red 255, green 34, blue 68
  static constexpr Varnoth::ULong kOutlineColour = 0xA0FFAA44;  // alpha 160, red 255, green 170, blue 68

  // Four vertices with one colour channel: the fill as two triangles, the outline as a closed line
  // list, both with `material` (none when null).
  void Init(Varnoth::Render::IMaterialResource* material);
  // Corners (a.x, a.y), (b.x, a.y), (a.x, b.y), (b.x, b.y) in window pixels, in the two colours.
  void Place(const Varnoth::Math::CPoint2f& a, const Varnoth::Math::CPoint2f& b);

  CSuperSimpleMesh& Fill() { return m_fill; }
  CSuperSimpleMesh& Outline() { return m_outline; }

private:
  CSuperSimpleMesh m_fill;
  CSuperSimpleMesh m_outline;
};

}  // namespace Mirevo
