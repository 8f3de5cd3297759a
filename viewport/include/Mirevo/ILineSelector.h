#pragma once
// The edition object that draws a curve as a line, highlights the piece under the pointer and
// reports a press on the curve on its slot "PreUpdateTool" with the segment and the point hit.
#include "BaseObject.h"

namespace Mirevo {

class I3DCurve;

class ILineSelector : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 941803;

  // Kept without a reference; the line is built anew from it.
  virtual void SetCurve(I3DCurve* curve) = 0;                  // 4
  // A value below 1 sets "Data.iNumTesselations" back to 1.
  virtual void GuardTessellation(Varnoth::Long value) = 0;     // 5

protected:
  ~ILineSelector() = default;
};

}  // namespace Mirevo
