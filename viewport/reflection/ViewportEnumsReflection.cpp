// The enumerations a script names by symbol: the viewport's navigation modes and the camera's
// projection.
#include "Math/Camera.h"
#include "Mirevo/IViewport.h"
#include "reflection/ViewportReflection.h"

namespace Mirevo {

using Varnoth::EnumValueDesc;

Varnoth::EnumValueList ViewportModeValues() {
  return EnumValueDesc("Orbit", eModeOrbit) + EnumValueDesc("Pan", eModePan) + EnumValueDesc("Zoom", eModeZoom) +
         EnumValueDesc("Selection", eModeSelection) + EnumValueDesc("Move", eModeMove) +
         EnumValueDesc("ZoomRectangle", eModeZoomRectangle) + EnumValueDesc("Creation", eModeCreation) +
         EnumValueDesc("None", eModeNone);
}

Varnoth::EnumValueList ProjectionTypeValues() {
  return EnumValueDesc("Conic", Varnoth::Math::Conic) + EnumValueDesc("Ortho", Varnoth::Math::Ortho);
}

}  // namespace Mirevo
