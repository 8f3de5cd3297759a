#pragma once
// The handlers of a GUI behaviour, one per GUI message and state change it reacts to. The message
// grob is the one the message names (the mouse or keyboard message grob, or the grob that sends
// the message); it is null when the grob manager no longer knows it.
#include "BaseObject.h"

namespace Varnoth::Voxadel {
class IGrob;
}

namespace Varnoth::Wexel {

class IEventProcessor : public ICommon {
public:
  static constexpr Long iid = 144410;

  // [4] Keyboard.
  virtual void OnCharEntry(Voxadel::IGrob* message) = 0;
  virtual void OnKeyDown(Voxadel::IGrob* message) = 0;
  virtual void OnKeyUp(Voxadel::IGrob* message) = 0;
  virtual void OnAppCommand(Voxadel::IGrob* message) = 0;
  // [8] Mouse buttons, the wheel and moves.
  virtual void OnLeftButtonDown(Voxadel::IGrob* message) = 0;
  virtual void OnLeftButtonUp(Voxadel::IGrob* message) = 0;
  virtual void OnLeftButtonDoubleClick(Voxadel::IGrob* message) = 0;
  virtual void OnMiddleButtonDown(Voxadel::IGrob* message) = 0;
  virtual void OnMiddleButtonUp(Voxadel::IGrob* message) = 0;
  virtual void OnMiddleButtonDoubleClick(Voxadel::IGrob* message) = 0;
  virtual void OnRightButtonDown(Voxadel::IGrob* message) = 0;
  virtual void OnRightButtonUp(Voxadel::IGrob* message) = 0;
  virtual void OnRightButtonDoubleClick(Voxadel::IGrob* message) = 0;
  virtual void OnMouseWheel(Voxadel::IGrob* message) = 0;
  virtual void OnMouseMove(Voxadel::IGrob* message) = 0;
  // [19] Hover and the keyboard focus.
  virtual void OnMouseIn(Voxadel::IGrob* message) = 0;
  virtual void OnMouseOut(Voxadel::IGrob* message) = 0;
  virtual void OnSetFocus(Voxadel::IGrob* message) = 0;
  virtual void OnKillFocus(Voxadel::IGrob* message) = 0;
  virtual void OnGetFocus(Voxadel::IGrob* child) = 0;
  virtual void OnLostFocus(Voxadel::IGrob* child) = 0;
  // [25] Changes of the grob's state flags.
  virtual void OnEnabled() = 0;
  virtual void OnDisabled() = 0;
  virtual void OnVisible() = 0;
  virtual void OnInvisible() = 0;
  virtual void OnTransparent() = 0;
  virtual void OnNotTransparent() = 0;
  // [31] The frame's repaint, passed down the GUI tree.
  virtual void OnPaint(Voxadel::IGrob* message) = 0;

protected:
  ~IEventProcessor() = default;
};

}  // namespace Varnoth::Wexel
