#pragma once
// A tool that edits the points of one curve in a viewport: it takes the curve's place in its scene
// node while active, and reports each edit on its slots "BeginUpdate", "Update", "FinishUpdate" and
// "SelectionUpdate" with a CLinesEditionToolsNotificationInfo naming the selected points.
#include "ITool.h"
#include "Math/Point.h"

namespace Mirevo {

class I3DCurve;

class ILineEditionTool : public ITool {
public:
  static constexpr Varnoth::Long iid = 277497;
  using CPoint3f = Varnoth::Math::CPoint3f;
  using ULong = Varnoth::ULong;

  // Binds the curve (no reference is kept); the curve hides its own control points meanwhile.
  virtual void SetCurve(I3DCurve* curve) = 0;                                                    // 13
  // The plane the points are dragged on.
  virtual void SetCoordRefPlane(const CPoint3f& centre, const CPoint3f& side, const CPoint3f& up) = 0;  // 14
  virtual void GetCoordRefPlane(CPoint3f& centre, CPoint3f& side, CPoint3f& up) = 0;             // 15
  virtual bool IsCurveSupported(I3DCurve* curve) = 0;                                            // 16
  // Moves one curve point and its control point together.
  virtual void SetKnotPoint(ULong index, const CPoint3f& point) = 0;                             // 17
  // The origin while no curve is bound.
  virtual CPoint3f GetKnotPoint(ULong index) = 0;                                                // 18
  virtual void UpdateTool() = 0;                                                                 // 19
  // Off: a press off the points starts no rectangle selection.
  virtual void SelectionMultiple(bool on) = 0;                                                   // 20

protected:
  ~ILineEditionTool() = default;
};

}  // namespace Mirevo
