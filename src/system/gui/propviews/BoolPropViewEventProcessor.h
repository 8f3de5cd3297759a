#pragma once
// The property view of a bool value: "PropViewData.bPropValue" (true at first), which its
// "CheckButton" shows and toggles, the two linked into one value.
#include "propviews/PropViewEventProcessor.h"

namespace Varnoth::Wexel {

class CBoolPropViewEventProcessor : public CPropViewEventProcessor {
public:
  static constexpr ULong implID = 641602;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CBoolPropViewEventProcessor";

  CBoolPropViewEventProcessor() : CPropViewEventProcessor({kNameText, kCheckButton}) {}
  const char* GetName() override { return "CBoolPropViewEventProcessor"; }

protected:
  ~CBoolPropViewEventProcessor() override = default;
  ULong AddValueProperty() override;
};

}  // namespace Varnoth::Wexel
