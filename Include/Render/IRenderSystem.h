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

  // Shows the finished frame.
  virtual void Present() = 0;
  // The colour is RGBA; the result is the render system's status code.
  virtual Long Clear(ULong flags, const Math::CPoint4f* colour, float depth, ULong stencil) = 0;

protected:
  ~IRenderSystem() = default;
};

}  // namespace Varnoth::Render
