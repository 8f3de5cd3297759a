#pragma once
// The root window manager of the GUI: the base size in which panels are laid out, the ratios that
// scale it to the screen, the background (top) grob and the tooltip. Reached through the
// configuration property "Wexel.WindowManager".
#include "BaseObject.h"

namespace Varnoth::Voxadel {
class IGrob;
}

namespace Varnoth::Wexel {

class IWindowManager : public ICommon {
public:
  static constexpr Long iid = 634644;

  // [4] The scale-to-screen mode word (1 scale, 0 do not), until the next frame reads it again.
  virtual void SetState(Long state) = 0;
  virtual Long GetState() = 0;
  // [6] The base size, also written to "Wexel.WindowManager.BaseWidth/BaseHeight".
  virtual void SetBaseSize(Long width, Long height) = 0;
  virtual void GetBaseSize(Long& width, Long& height) = 0;
  // [8] The factors by which base units become screen pixels; 1 and 1 when not scaled.
  virtual void GetScale(float& horizontal, float& vertical) = 0;
  virtual void SetTopGrob(Voxadel::IGrob* grob) = 0;
  virtual Voxadel::IGrob* GetTopGrob() = 0;
  virtual void ShowTooltip(const char* text) = 0;
  virtual void HideTooltip() = 0;

protected:
  ~IWindowManager() = default;
};

}  // namespace Varnoth::Wexel
