// The zoom rectangle the viewport draws while a rectangle is dragged: a translucent fill and a
// brighter outline over the scene, in window pixels of the viewport's part.
#include "Math/Point.h"
#include "grob/Viewport.h"

namespace Mirevo {

using Varnoth::Math::CPoint2f;
using Varnoth::Math::CPoint4f;

namespace {

constexpr Varnoth::ULong kFillColour = 0x20FF2244;     // alpha 32, red 255, green 34, blue 68
constexpr Varnoth::ULong kOutlineColour = 0xA0FFAA44;  // alpha 160, red 255, green 170, blue 68

// A screen position (-1..1, y up) in pixels of the event's part of the window (y down).
CPoint2f InPixels(const CPoint2f& s, const ViewportEvent3D& event) {
  return {event.viewportOrigin.x + (s.x + 1.0f) / 2.0f * event.viewportSize.x,
          event.viewportOrigin.y + (1.0f - s.y) / 2.0f * event.viewportSize.y};
}

// Corners in the order the meshes' indices expect: (x1, y1), (x2, y1), (x1, y2), (x2, y2).
void SetCorners(CSuperSimpleMesh& mesh, const CPoint2f& first, const CPoint2f& second, Varnoth::ULong colour) {
  const CPoint4f corners[4] = {{first.x, first.y, 0.0f, 1.0f},
                               {second.x, first.y, 0.0f, 1.0f},
                               {first.x, second.y, 0.0f, 1.0f},
                               {second.x, second.y, 0.0f, 1.0f}};
  for (Varnoth::ULong vertex = 0; vertex < 4; ++vertex) {
    mesh.SetVertex(vertex, corners[vertex]);
    mesh.SetColor(0, vertex, colour);
  }
  mesh.FillRenderBuffers();
}

}  // namespace

void CViewport::ShowZoomRectangle(const CPoint2f& start, const CPoint2f& current, const ViewportEvent3D& event) {
  const CPoint2f first = InPixels(start, event);
  const CPoint2f second = InPixels(current, event);
  SetCorners(m_rectangleFill, first, second, kFillColour);
  SetCorners(m_rectangleOutline, first, second, kOutlineColour);
  m_zoomRectangleShown = true;
}

}  // namespace Mirevo
