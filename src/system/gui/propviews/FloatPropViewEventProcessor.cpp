/*
 * Names the one edit box that the base template fills and reads, and adds the float property
 * behind it.
 */
#include "propviews/FloatPropViewEventProcessor.h"

namespace Varnoth::Wexel {

CFloatPropViewEventProcessor::CFloatPropViewEventProcessor() : CEditBoxPropView({kNameText, "Edit0"}) {}

ULong CFloatPropViewEventProcessor::AddValueProperty() {
  return Grob()->AddProperty("PropViewData.fPropValue", "", 0.0f, 0.0f, 0.0f, Voxadel::ePropertyModeDefault);
}

}  // namespace Varnoth::Wexel
