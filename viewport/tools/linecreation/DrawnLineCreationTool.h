#pragma once
// The creation tools whose line is clicked point by point (the polyline and the auto spline): the
// first press of a line places its first point and a moving end at the same place, every later
// press fixes the moving end and starts a new one, the end follows the mouse, and the right-button
// release finishes the line (DrawnLineEnd.h): the moving end is dropped, a line ended on its first
// point is closed, and a line of three or more points is reported.
#include "tools/linecreation/BaseLineCreationTool.h"

namespace Mirevo {

class CDrawnLineCreationTool : public CBaseLineCreationTool {
public:
  using CBaseLineCreationTool::CBaseLineCreationTool;

  // Records that are not a viewport's are ignored.
  void OnMouseDown(CNotificationInfo* info) override;
  // A ray parallel to the plane moves nothing.
  void OnMouseMove(CNotificationInfo* info) override;
  // Records without a camera finish nothing: nearness on screen needs one.
  void OnReset(CNotificationInfo* info) override;

protected:
  ~CDrawnLineCreationTool() override = default;
};

}  // namespace Mirevo
