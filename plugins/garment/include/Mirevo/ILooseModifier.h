#pragma once
// The loose modifier (class 703980): moves the points of chosen sections toward loose templates,
// each point by the weights the loose tools write.
#include "Mirevo/IModifier.h"

namespace Mirevo {

class ILooseModifier : public IMoldModifier {
public:
  static constexpr Varnoth::Long iid = 106720;

  // Hands the amount to the active loose tool for the selected sections, then loosens them again.
  virtual void LoosenSelected(float amount) = 0;                                       // 18

protected:
  ~ILooseModifier() = default;
};

}  // namespace Mirevo
