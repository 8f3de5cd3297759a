/*
 * Names four edit boxes, one for each component of the quaternion, and adds the property that
 * starts as the identity.
 */
#include "propviews/QuatPropViewEventProcessor.h"

namespace Varnoth::Wexel {

CQuatPropViewEventProcessor::CQuatPropViewEventProcessor() : CEditBoxPropView({kNameText, "Edit0", "Edit1", "Edit2", "Edit3"}) {}

ULong CQuatPropViewEventProcessor::AddValueProperty() {
  return Grob()->AddProperty("PropViewData.qPropValue", "", Math::CQuatf{0, 0, 0, 1}, Voxadel::ePropertyModeDefault);
}

}  // namespace Varnoth::Wexel
