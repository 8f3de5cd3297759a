/*
 * Names the one edit box that the base template fills and reads, and adds the text property,
 * limited by kTextLimit.
 */
#include "propviews/StringPropViewEventProcessor.h"

namespace Varnoth::Wexel {

namespace {

constexpr ULong kTextLimit = 256;

}  // namespace

CStringPropViewEventProcessor::CStringPropViewEventProcessor() : CEditBoxPropView({kNameText, "Edit0"}) {}

ULong CStringPropViewEventProcessor::AddValueProperty() {
  return Grob()->AddProperty("PropViewData.sPropValue", "", "", kTextLimit, Voxadel::ePropertyModeDefault);
}

}  // namespace Varnoth::Wexel
