#pragma once
// A slider's knob: a drag handle that moves itself, not its parent, by every mouse movement while
// it is held. The slider or scroll bar holding it listens to its drag events and keeps it on the
// track.
#include "buttons/MoveEventProcessor.h"

namespace Varnoth::Wexel {

class CSliderButtonEventProcessor : public CMoveEventProcessor {
public:
  static constexpr ULong implID = 428;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CSliderButtonEventProcessor";

  const char* GetName() override { return "CSliderButtonEventProcessor"; }

protected:
  ~CSliderButtonEventProcessor() override = default;
  Voxadel::IGrob* DraggedGrob() const override { return Grob(); }
};

}  // namespace Varnoth::Wexel
