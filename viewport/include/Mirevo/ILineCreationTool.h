#pragma once
// A tool that draws a new curve on a reference plane with the mouse.
#include "ITool.h"
#include "Math/Point.h"

namespace Mirevo {

class I3DCurve;
class I3DPolyline;
class ILineEditionTool;

class ILineCreationTool : public ITool {
public:
  static constexpr Varnoth::Long iid = 555054;
  using CPoint3f = Varnoth::Math::CPoint3f;

  virtual Varnoth::AutoPtr<I3DCurve> GetCurve() = 0;                                             // 13
  // The curve itself, or a polyline sampled from it for curves that are not polylines.
  virtual Varnoth::AutoPtr<I3DPolyline> GetPolyline() = 0;                                       // 14
  virtual void SetTag(Long tag) = 0;                                                             // 15
  // The argument is not used.
  virtual void NewCurve(Long unused) = 0;                                                        // 16
  virtual void SetCoordRefPlane(const CPoint3f& centre, const CPoint3f& side, const CPoint3f& up) = 0;  // 17
  virtual void GetCoordRefPlane(CPoint3f& centre, CPoint3f& side, CPoint3f& up) = 0;             // 18
  // Kept without a reference.
  virtual void SetEditionTool(ILineEditionTool* tool) = 0;                                       // 19
  virtual ILineEditionTool* GetEditionTool() = 0;                                                // 20

protected:
  ~ILineCreationTool() = default;
};

}  // namespace Mirevo
