#pragma once
// The GUI event manager: it brings the window's mouse and keyboard into the GUI as named messages
// and owns the GUI mouse capture.
#include "BaseObject.h"

namespace Varnoth::Voxadel {
class IGrob;
}

namespace Varnoth::Wexel {

class IGUIEventManager : public ICommon {
public:
  static constexpr Long iid = 975739;
  // What SetCapture and ReleaseCapture answer.
  enum CaptureAnswer : Long { eReleased = 0, eCaptured = 1, eAlreadyCaptured = 2, eCapturedByAnother = 3 };

  // [4] eCaptured when nothing held the capture, eAlreadyCaptured when `grob` holds it,
  // eCapturedByAnother (nothing changed) when another grob does.
  virtual Long SetCapture(Voxadel::IGrob* grob) = 0;
  // [5] eReleased when `grob` held it or nothing was captured; eCapturedByAnother otherwise.
  virtual Long ReleaseCapture(Voxadel::IGrob* grob) = 0;
  // The capturing grob (null when none, no reference added) and the capture state (0 or 1).
  virtual Long GetCapture(Voxadel::IGrob*& grob) = 0;
  // The grobs that carry the parameters of mouse and keyboard messages.
  virtual Voxadel::IGrob* GetMouseMessageGrob() = 0;
  virtual Voxadel::IGrob* GetKeybdMessageGrob() = 0;
  // "RenderSystem.iWidth" and "RenderSystem.iHeight" now.
  virtual Long GetWidth() = 0;
  virtual Long GetHeight() = 0;

protected:
  ~IGUIEventManager() = default;
};

}  // namespace Varnoth::Wexel
