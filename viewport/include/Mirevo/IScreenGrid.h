#pragma once
// A grid of lines in screen space, centred in the viewport and following its camera's zoom.
#include "BaseObject.h"

namespace Mirevo {

class CViewportCamera;

class IScreenGrid : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 564911;

  // Packed 0xAARRGGBB colours of the vertical and of the horizontal lines.
  virtual void SetColors(Varnoth::ULong vertical, Varnoth::ULong horizontal) = 0;
  // The camera the grid follows (kept, not owned), with cells across and down (down 0: as many as
  // across); the render size is read now.
  virtual void Setup(CViewportCamera* camera, Varnoth::Word cellsAcross, Varnoth::Word cellsDown) = 0;
  // The zoom level: 1 to 4 enlarge the cells that many times, -1 to -4 shrink them by as much, 0
  // keeps them; beyond 4 or -4 the last step holds.
  virtual void SetZoom(Varnoth::Long level) = 0;

protected:
  ~IScreenGrid() = default;
};

}  // namespace Mirevo
