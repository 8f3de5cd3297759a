#pragma once
// The property view of a point of three floats, x, y and z in "Edit0" to "Edit2" with four decimals:
// "PropViewData.p3PropValue" ((0, 0, 0) at first).
#include "propviews/EditBoxPropView.h"
#include "propviews/PropViewValues.h"

namespace Varnoth::Wexel {

class CV3fPropViewEventProcessor : public CEditBoxPropView<CPoint3Value> {
public:
  static constexpr ULong implID = 447388;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CV3fPropViewEventProcessor";

  CV3fPropViewEventProcessor();
  const char* GetName() override { return "CV3fPropViewEventProcessor"; }

protected:
  ~CV3fPropViewEventProcessor() override = default;
  ULong AddValueProperty() override;
};

}  // namespace Varnoth::Wexel
