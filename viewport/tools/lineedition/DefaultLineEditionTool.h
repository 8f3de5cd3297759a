#pragma once
// The line edition tool for any curve: the mouse goes to the control points, which pick, select
// (click, Shift, Ctrl, rectangle) and drag; the tool copies moved points into the curve and reports
// "BeginUpdate", "Update", "FinishUpdate", and "SelectionUpdate" whenever the selection differs
// from the one last reported by any default tool of the library.
#include "tools/lineedition/ControlPointsEditionTool.h"

namespace Mirevo {

class C3DDefaultLineEditionTool : public CControlPointsEditionTool {
public:
  static constexpr ULong implID = 716706;
  static constexpr const char* category = "LinesEditionTools";
  static constexpr const char* className = "Mirevo::C3DDefaultLineEditionTool";

  const char* GetName() override { return "C3DDefaultLineEditionTool"; }
  ULong GetImplID() override { return implID; }

  const char* GetToolName() override { return "3DDefaultLineEditionTool"; }
  Long GetToolOrder() override { return 0; }
  bool IsCurveSupported(I3DCurve* curve) override { return curve != nullptr; }
  // Forgets the library's last selection, binds the curve, stands in for it and listens to the
  // control points.
  void SetCurve(I3DCurve* curve) override;
  void SetKnotPoint(ULong index, const CPoint3f& point) override;
  // The curve's Update, then the control points rebuilt.
  void UpdateTool() override;

  // The mouse is ignored while no curve is bound.
  void OnMouseDown(CNotificationInfo* info) override;
  void OnMouseMove(CNotificationInfo* info) override;
  void OnMouseUp(CNotificationInfo* info) override;
  void OnReset(CNotificationInfo* info) override;
  void SetMode(ToolEditionMode mode) override;

protected:
  ~C3DDefaultLineEditionTool() override = default;

private:
  void OnPointsUpdate(CLinesEditionToolsNotificationInfo& record) override;
  void OnPointsPress(CLinesEditionToolsNotificationInfo& record) override;
  void OnPointsRelease(CLinesEditionToolsNotificationInfo& record) override;
  // "SelectionUpdate" when the list differs from the library's last one, which it then becomes.
  void ReportSelectionChange(CLinesEditionToolsNotificationInfo& record);
  void SendWhenSelected(ToolSlot slot, CLinesEditionToolsNotificationInfo& record);
};

}  // namespace Mirevo
