/*
 * Names three edit boxes, one for each component of the point, and adds the property that holds
 * all three.
 */
#include "propviews/V3fPropViewEventProcessor.h"

namespace Varnoth::Wexel {

CV3fPropViewEventProcessor::CV3fPropViewEventProcessor() : CEditBoxPropView({kNameText, "Edit0", "Edit1", "Edit2"}) {}

ULong CV3fPropViewEventProcessor::AddValueProperty() {
  return Grob()->AddProperty("PropViewData.p3PropValue", "", Math::CPoint3f{}, Voxadel::ePropertyModeDefault);
}

}  // namespace Varnoth::Wexel
