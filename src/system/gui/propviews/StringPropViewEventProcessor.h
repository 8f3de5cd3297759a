#pragma once
// The property view of a text value in "Edit0", as it is: "PropViewData.sPropValue" ("" at first, up to 256
// characters).
#include "propviews/EditBoxPropView.h"
#include "propviews/PropViewValues.h"

namespace Varnoth::Wexel {

class CStringPropViewEventProcessor : public CEditBoxPropView<CStringValue> {
public:
  static constexpr ULong implID = 732178;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CStringPropViewEventProcessor";

  CStringPropViewEventProcessor();
  const char* GetName() override { return "CStringPropViewEventProcessor"; }

protected:
  ~CStringPropViewEventProcessor() override = default;
  ULong AddValueProperty() override;
};

}  // namespace Varnoth::Wexel
