#pragma once
// The property view of a quaternion, x, y, z and w in "Edit0" to "Edit3" with four decimals, never normalised:
// "PropViewData.qPropValue" (the identity (0, 0, 0, 1) at first).
#include "propviews/EditBoxPropView.h"
#include "propviews/PropViewValues.h"

namespace Varnoth::Wexel {

class CQuatPropViewEventProcessor : public CEditBoxPropView<CQuatValue> {
public:
  static constexpr ULong implID = 743561;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CQuatPropViewEventProcessor";

  CQuatPropViewEventProcessor();
  const char* GetName() override { return "CQuatPropViewEventProcessor"; }

protected:
  ~CQuatPropViewEventProcessor() override = default;
  ULong AddValueProperty() override;
};

}  // namespace Varnoth::Wexel
