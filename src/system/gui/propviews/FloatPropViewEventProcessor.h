#pragma once
// The property view of a float value in "Edit0" with four decimals: "PropViewData.fPropValue"
// (0 at first).
#include "propviews/EditBoxPropView.h"
#include "propviews/PropViewValues.h"

namespace Varnoth::Wexel {

class CFloatPropViewEventProcessor : public CEditBoxPropView<CFloatValue> {
public:
  static constexpr ULong implID = 839234;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CFloatPropViewEventProcessor";

  CFloatPropViewEventProcessor();
  const char* GetName() override { return "CFloatPropViewEventProcessor"; }

protected:
  ~CFloatPropViewEventProcessor() override = default;
  ULong AddValueProperty() override;
};

}  // namespace Varnoth::Wexel
