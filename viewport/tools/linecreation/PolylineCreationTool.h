#pragma once
// The polyline creation tool: a polyline clicked point by point on the plane.
#include "tools/linecreation/DrawnLineCreationTool.h"

namespace Mirevo {

class C3DPolyLineTool : public CDrawnLineCreationTool {
public:
  static constexpr ULong implID = 449738;
  static constexpr const char* category = "LinesCreationTools";
  static constexpr const char* className = "Mirevo::C3DPolyLineTool";

  C3DPolyLineTool();

  const char* GetName() override { return "C3DPolyLineTool"; }
  ULong GetImplID() override { return implID; }
  const char* GetToolName() override { return "3DPolylineCreationTool"; }
  Long GetToolOrder() override { return 100; }

protected:
  ~C3DPolyLineTool() override = default;
  const char* EditionToolName() override { return "3DPolylineEditionTool"; }
};

}  // namespace Mirevo
