#pragma once
// The handle that drags a viewport's panel: while the left button is held on it, every mouse
// movement moves the panel that holds it ("geStartMove", "geMoving" per move, "geEndMove"), as
// long as the panel's new place stays within the limits "Limits.XMin", "Limits.XMax",
// "Limits.YMin" and "Limits.YMax" (when "Limits.bActiveLimits" is set); a step that would leave
// them is dropped whole. A limit of -1 is worked out from the viewport container beside the
// handle, so that the container stays on the screen.
#include <array>

#include "panels/BaseButtonEventProcessor.h"

namespace Mirevo {

class CLimitedMoveEventProcessor : public CBaseButtonEventProcessor {
public:
  static constexpr ULong implID = 758820;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CLimitedMoveEventProcessor";

  const char* GetName() override { return "CLimitedMoveEventProcessor"; }
  ULong GetImplID() override { return implID; }

  void Init() override;
  void OnLeftButtonDown(IGrob* message) override;
  void OnLeftButtonUp(IGrob* message) override;
  void OnMouseMove(IGrob* message) override;

protected:
  ~CLimitedMoveEventProcessor() override = default;

private:
  enum Event { eStartMoveEvent, eEndMoveEvent, eMovingEvent, eEventCount };

  struct Limits {
    float xMin = -1.0f;
    float xMax = -1.0f;
    float yMin = -1.0f;
    float yMax = -1.0f;
  };

  void ReadLimits();
  // The limits left at -1, from the viewport container beside the handle, when there is one.
  void FitLimitsToViewportContainer();
  IGrob* ViewportContainerSibling() const;
  // By the message's "uiXDelta" and "uiYDelta", unless that leaves the limits.
  void MovePanel(IGrob* message);
  bool Allows(float x, float y) const;

  Limits m_limits;
  ULong m_activeLimitsHandle = 0;
  std::array<ULong, eEventCount> m_events{};
};

}  // namespace Mirevo
