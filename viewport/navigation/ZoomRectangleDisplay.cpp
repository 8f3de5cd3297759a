// The zoom rectangle the viewport draws while a rectangle is dragged: a translucent fill and a
// brighter outline over the scene, in window pixels of the viewport's part.
#include "Math/Point.h"
#include "grob/Viewport.h"
#include "navigation/WindowPixels.h"

namespace Mirevo {

using Varnoth::Math::CPoint2f;

void CViewport::ShowZoomRectangle(const CPoint2f& start, const CPoint2f& current, const ViewportEvent3D& event) {
  const CPoint2f window{static_cast<float>(*m_windowWidth), static_cast<float>(*m_windowHeight)};
  const CPoint2f first = WindowPixels(start, event.viewportOrigin, event.viewportSize, window);
  const CPoint2f second = WindowPixels(current, event.viewportOrigin, event.viewportSize, window);
  // The meshes are written again before each draw.
  m_zoomRectangle.Place(first, second);
  m_zoomRectangleShown = true;
}

}  // namespace Mirevo
