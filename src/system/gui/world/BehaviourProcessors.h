#pragma once
// How a GUI behaviour joins its grob's message processors and leaves them again: one code for the
// widget base and the window manager's behaviour.
#include "Voxadel/IBehaviorProcessor.h"
#include "Voxadel/IGrob.h"

namespace Varnoth::Wexel {

// A behaviour not connected to a grob has nothing to join.
inline void AddBehaviourProcessor(Voxadel::IGrob* grob, Voxadel::IBehaviorProcessor* processor) {
  if (grob != nullptr) grob->AddProcessor(processor);
}

inline void RemoveBehaviourProcessor(Voxadel::IGrob* grob, Voxadel::IBehaviorProcessor* processor) {
  if (grob != nullptr) grob->RemoveProcessor(processor);
}

}  // namespace Varnoth::Wexel
