/*
 * Names four edit boxes, one for each component of the point, and adds the property that holds all
 * four.
 */
#include "propviews/V4fPropViewEventProcessor.h"

namespace Varnoth::Wexel {

CV4fPropViewEventProcessor::CV4fPropViewEventProcessor() : CEditBoxPropView({kNameText, "Edit0", "Edit1", "Edit2", "Edit3"}) {}

ULong CV4fPropViewEventProcessor::AddValueProperty() {
  return Grob()->AddProperty("PropViewData.p4PropValue", "", Math::CPoint4f{}, Voxadel::ePropertyModeDefault);
}

}  // namespace Varnoth::Wexel
