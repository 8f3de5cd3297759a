#pragma once
// The render system as the window layer's frame processes call it: the outside render system
// publishes it as "RenderSystem.renderSystem". Only the operations called so far are declared.
#include "BaseObject.h"
#include "Math/Point.h"

namespace Varnoth::Render {

class IRenderSystem : public ICommon {
public:
  static constexpr Long iid = 9;
  // What Clear takes in its flags.
  enum ClearFlags : ULong { eClearTarget = 1, eClearDepth = 2 };

  // What the launcher asks before anything else is made: 1 when the graphics stack cannot run the
  // render system at all, 2 when it lacks what the render system needs; any other value is usable.
  virtual Long GetStatus() = 0;
  // Shows the finished frame.
  virtual void Present() = 0;
  // The colour is RGBA; the result is the render system's status code.
  virtual Long Clear(ULong flags, const Math::CPoint4f* colour, float depth, ULong stencil) = 0;
  virtual void ShowCursor(bool show) = 0;
  virtual bool IsCursorShown() = 0;
  // 0 to 1 across the client area.
  virtual void SetCursorPosition(float x, float y) = 0;

protected:
  ~IRenderSystem() = default;
};

}  // namespace Varnoth::Render
