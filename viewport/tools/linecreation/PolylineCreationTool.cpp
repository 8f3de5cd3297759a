/*
 * Supplies the point-by-point drawing with a curve that serves as its own polyline.
 */
#include "tools/linecreation/PolylineCreationTool.h"

namespace Mirevo {

namespace {

constexpr CurveKind kPolyline{32074, I3DPolyline::iid, false};

}  // namespace

C3DPolyLineTool::C3DPolyLineTool() : CDrawnLineCreationTool(kPolyline) {}

}  // namespace Mirevo
