/*
 * Names the one edit box that the base template fills and reads, and adds the Long property behind
 * it.
 */
#include "propviews/IntPropViewEventProcessor.h"

namespace Varnoth::Wexel {

CIntPropViewEventProcessor::CIntPropViewEventProcessor() : CEditBoxPropView({kNameText, "Edit0"}) {}

ULong CIntPropViewEventProcessor::AddValueProperty() {
  return Grob()->AddProperty("PropViewData.iPropValue", "", Long{0}, Long{0}, Long{0}, Voxadel::ePropertyModeDefault);
}

}  // namespace Varnoth::Wexel
