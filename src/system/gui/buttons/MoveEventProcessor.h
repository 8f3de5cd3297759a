#pragma once
// The drag handle: a push button whose press starts a drag, and which, while it is held, moves
// its parent grob by every mouse movement ("geStartMove", "geMoving" per move, "geEndMove"). It
// keeps the mouse captured during the drag, so the parent follows the mouse also off the handle.
// A drag is not a click: no "ButtonDown", "ButtonUp", "gePressedButton" or "geReleasedButton".
#include <array>

#include "buttons/ButtonEventProcessor.h"

namespace Varnoth::Wexel {

class CMoveEventProcessor : public CButtonEventProcessor {
public:
  static constexpr ULong implID = 711823;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CMoveEventProcessor";

  const char* GetName() override { return "CMoveEventProcessor"; }

  void Init() override;
  void OnLeftButtonDown(Voxadel::IGrob* message) override;
  void OnLeftButtonUp(Voxadel::IGrob* message) override;
  void OnMouseMove(Voxadel::IGrob* message) override;

protected:
  ~CMoveEventProcessor() override = default;
  // The grob a drag moves: the handle's parent. A handle that moves itself answers its own grob.
  virtual Voxadel::IGrob* DraggedGrob() const { return ParentGrob(); }

private:
  enum Event { eStartMoveEvent, eEndMoveEvent, eMovingEvent, eEventCount };

  // By the message's "uiXDelta" and "uiYDelta", signed; z stays.
  void MoveDragged(Voxadel::IGrob* message);

  std::array<ULong, eEventCount> m_events{};
};

}  // namespace Varnoth::Wexel
