// The zoom rectangle the viewport draws while a rectangle is dragged: a translucent fill and a
// brighter outline over the scene, in window pixels of the viewport's part.
#include "Math/Point.h"
#include "grob/Viewport.h"
#include "navigation/WindowPixels.h"

namespace Mirevo {

using Varnoth::Math::CPoint2f;

namespace {

constexpr Varnoth::ULong kFillColour = 0x20FF2244;     // alpha 32, red 255, green 34, blue 68
constexpr Varnoth::ULong kOutlineColour = 0xA0FFAA44;  // alpha 160, red 255, green 170, blue 68

void Colour(CSuperSimpleMesh& mesh, Varnoth::ULong colour) {
  for (Varnoth::ULong vertex = 0; vertex < 4; ++vertex) mesh.SetColor(0, vertex, colour);
}

}  // namespace

void CViewport::ShowZoomRectangle(const CPoint2f& start, const CPoint2f& current, const ViewportEvent3D& event) {
  const CPoint2f window{static_cast<float>(*m_windowWidth), static_cast<float>(*m_windowHeight)};
  const CPoint2f first = WindowPixels(start, event.viewportOrigin, event.viewportSize, window);
  const CPoint2f second = WindowPixels(current, event.viewportOrigin, event.viewportSize, window);
  SetRectangleCorners(first.x, first.y, second.x, second.y);
  // The meshes are written again before each draw.
  Colour(m_rectangleFill, kFillColour);
  Colour(m_rectangleOutline, kOutlineColour);
  m_zoomRectangleShown = true;
}

}  // namespace Mirevo
