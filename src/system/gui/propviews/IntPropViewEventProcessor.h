#pragma once
// The property view of a 32-bit integer value in "Edit0": "PropViewData.iPropValue" (0 at
// first).
#include "propviews/EditBoxPropView.h"
#include "propviews/PropViewValues.h"

namespace Varnoth::Wexel {

class CIntPropViewEventProcessor : public CEditBoxPropView<CIntegerValue> {
public:
  static constexpr ULong implID = 335877;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CIntPropViewEventProcessor";

  CIntPropViewEventProcessor();
  const char* GetName() override { return "CIntPropViewEventProcessor"; }

protected:
  ~CIntPropViewEventProcessor() override = default;
  ULong AddValueProperty() override;
};

}  // namespace Varnoth::Wexel
