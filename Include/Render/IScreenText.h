#pragma once
// Lines of text over the whole frame (class 50000): kept until the next Clear, drawn by the render
// system at the end of every frame.
#include "BaseObject.h"

namespace Varnoth::Kelm {

class IScreenText : public ICommon {
public:
  static constexpr Long iid = 42734;

  virtual void Clear() = 0;
  // x and y are fractions of the frame's width and height (0, 0 the top left corner: the line's
  // top left); colour is packed 0xAARRGGBB.
  virtual void AddLine(float x, float y, ULong colour, const char* text) = 0;

protected:
  ~IScreenText() = default;
};

}  // namespace Varnoth::Kelm
