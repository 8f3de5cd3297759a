#pragma once
// The render object of a grob that draws through "soRepresentation". (Being built.)
#include "Notifier.h"

namespace Varnoth::Wexel {

class CGUIRenderObject : public Core::CBaseNotifyListener {
public:
  static constexpr ULong implID = 623780;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CGUIRenderObject";
  const char* GetName() override { return "CGUIRenderObject"; }
};

}  // namespace Varnoth::Wexel
