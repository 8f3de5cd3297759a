#pragma once
// The render object of a grob that draws through its active "ControlForms." representation. (Being built.)
#include "BaseObject.h"

namespace Varnoth::Wexel {

class CGUIOldRenderObject : public CBaseObject {
public:
  static constexpr ULong implID = 800355;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CGUIOldRenderObject";
  const char* GetName() override { return "CGUIOldRenderObject"; }
};

}  // namespace Varnoth::Wexel
