#pragma once
// The property view of a point of four floats, x, y, z and w in "Edit0" to "Edit3" with four decimals:
// "PropViewData.p4PropValue" ((0, 0, 0, 0) at first).
#include "propviews/EditBoxPropView.h"
#include "propviews/PropViewValues.h"

namespace Varnoth::Wexel {

class CV4fPropViewEventProcessor : public CEditBoxPropView<CPoint4Value> {
public:
  static constexpr ULong implID = 456452;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CV4fPropViewEventProcessor";

  CV4fPropViewEventProcessor();
  const char* GetName() override { return "CV4fPropViewEventProcessor"; }

protected:
  ~CV4fPropViewEventProcessor() override = default;
  ULong AddValueProperty() override;
};

}  // namespace Varnoth::Wexel
