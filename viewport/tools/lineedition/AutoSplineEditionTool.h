#pragma once
// The line edition tool for auto splines: the control points pick, select and drag the knots; in
// insertion mode (4) the tool itself tests the pointer against the sampled curve, shows the cross
// cursor over it and inserts a knot where a press hits it; in deletion mode (5) the release deletes
// the selected knots. Moving a single knot from outside (SetKnotPoint) is not offered.
#include "tools/lineedition/ControlPointsEditionTool.h"

namespace Mirevo {

class C3DAutoSplineEditionTool : public CControlPointsEditionTool {
public:
  static constexpr ULong implID = 997895;
  static constexpr const char* category = "LinesEditionTools";
  static constexpr const char* className = "Mirevo::C3DAutoSplineEditionTool";

  const char* GetName() override { return "C3DAutoSplineEditionTool"; }
  ULong GetImplID() override { return implID; }

  const char* GetToolName() override { return "3DAutoSplineEditionTool"; }
  Long GetToolOrder() override { return 0; }
  bool IsCurveSupported(I3DCurve* curve) override;
  void SetKnotPoint(ULong, const CPoint3f&) override {}

  // Then listens to the rebuilt control points.
  void BuildEditionObject() override;

  // The mouse is ignored while no curve is bound.
  void OnMouseDown(CNotificationInfo* info) override;
  void OnMouseMove(CNotificationInfo* info) override;
  void OnMouseUp(CNotificationInfo* info) override;
  void OnReset(CNotificationInfo* info) override;
  void SetMode(ToolEditionMode mode) override;

protected:
  ~C3DAutoSplineEditionTool() override = default;

private:
  // Whether the pointer of the mouse record lies on the curve as drawn in the owner node; with
  // `insert`, a hit inserts a knot there, after the segment the hit piece lies in.
  bool InsertionTest(CNotificationInfo* info, bool insert);
  void OnPointsUpdate(CLinesEditionToolsNotificationInfo& record) override;
  void OnPointsPress(CLinesEditionToolsNotificationInfo& record) override;
  void OnPointsRelease(CLinesEditionToolsNotificationInfo& record) override;
};

}  // namespace Mirevo
