// Stand-in bodies until navigation lands; they let the viewport build.
#include "navigation/NavigationHandler.h"

#include "grob/Viewport.h"

namespace Mirevo {

void C3DEventHandler::NotifyEvent(ViewportEvent3D*) {}

void CViewport::Orbit(float, float) {}
void CViewport::Pan(float, float) {}
void CViewport::VerticalPan(float) {}
void CViewport::ZoomDrag(float, float, const CPressSnapshot&) {}
void CViewport::ShowZoomRectangle(const CPoint2f&, const CPoint2f&, const ViewportEvent3D&) {}

}  // namespace Mirevo
