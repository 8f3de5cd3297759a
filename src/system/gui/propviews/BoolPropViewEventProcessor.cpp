/*
 * Adds the bool property whose handle the base links to the check button.
 */
#include "propviews/BoolPropViewEventProcessor.h"

namespace Varnoth::Wexel {

ULong CBoolPropViewEventProcessor::AddValueProperty() {
  return Grob()->AddProperty("PropViewData.bPropValue", "", true, Voxadel::ePropertyModeDefault);
}

}  // namespace Varnoth::Wexel
