#pragma once
// The shift modifier (class 160676): moves the selected sections along their normals.
#include "Mirevo/IModifier.h"

namespace Mirevo {

class IShiftModifier : public IMoldModifier {
public:
  static constexpr Varnoth::Long iid = 60761;

  // Adds an amount step to every selected section.
  virtual void ShiftSelected(float step) = 0;                                          // 18

protected:
  ~IShiftModifier() = default;
};

}  // namespace Mirevo
