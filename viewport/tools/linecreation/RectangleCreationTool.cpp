/*
 * Builds a closed four-point polyline from a fixed corner and the mouse's offset from it, measured
 * along the plane's side and up vectors. A press stores the corner, each move rebuilds all four
 * points, and a reset reports the curve. The size travels through the properties: moves write
 * them, and Notify reads them back into m_width and m_height.
 */
#include "tools/linecreation/RectangleCreationTool.h"

#include <cmath>

#include "Math/PointOps.h"
#include "tools/editionobjects/ViewportRecord.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr CurveKind kPolyline{32074, I3DPolyline::iid, false};

}  // namespace

C3DRectangleTool::C3DRectangleTool() : CBaseLineCreationTool(kPolyline) {}

void C3DRectangleTool::Init() {
  CBaseLineCreationTool::Init();
  m_widthHandle = EnsureProperty(kWidthProperty, 0.0f);
  m_heightHandle = EnsureProperty(kHeightProperty, 0.0f);
  GetProperty(m_widthHandle, m_width);
  GetProperty(m_heightHandle, m_height);
}

Core::INotifyListener::ListenerRetInfo C3DRectangleTool::Notify(const FastString& key, Core::INotifier* notifier,
                                                                 CNotificationInfo* info) {
  if (const std::optional<ULong> changed = CCoordRefPlaneProperties::ChangedProperty(key, info)) {
    if (*changed == m_widthHandle) GetProperty(m_widthHandle, m_width);
    if (*changed == m_heightHandle) GetProperty(m_heightHandle, m_height);
  }
  return CBaseLineCreationTool::Notify(key, notifier, info);
}

void C3DRectangleTool::OnMouseDown(CNotificationInfo* info) {
  if (ViewportRecord(info) == nullptr) return;
  m_pressed = true;
  m_waiting = false;
  KeepPress(info);
  // A ray parallel to the plane keeps the previous corner.
  if (const std::optional<CPoint3f> point = PlanePoint(&m_lastEvent)) m_lastPoint = *point;
  // Until the first move all four points lie on the corner.
  BuildRectangle(0.0f, 0.0f);
}

void C3DRectangleTool::OnMouseMove(CNotificationInfo* info) {
  if (!m_pressed) return;
  const std::optional<CPoint3f> point = PlanePoint(info);
  if (!point) return;
  const CPoint3f offset = *point - m_lastPoint;
  // The projection keeps its sign. From corner (1,1,0) to mouse (4,-1,0), with side along x and up
  // along y, the width is 3 and the height -2.
  const float width = Math::Dot(offset, Math::Normalise(m_plane.side));
  const float height = Math::Dot(offset, Math::Normalise(m_plane.up));
  // Handles are 0 until Init has run, so there is no property to write before that. The properties
  // take the size without its sign, 3 and 2 in the example.
  if (m_widthHandle != 0) SetProperty(m_widthHandle, std::abs(width));
  if (m_heightHandle != 0) SetProperty(m_heightHandle, std::abs(height));
  BuildRectangle(width, height);
}

void C3DRectangleTool::OnReset(CNotificationInfo*) {
  // Later moves leave the reported rectangle alone until the next press.
  m_pressed = false;
  SendFinish();
}

void C3DRectangleTool::BuildRectangle(float width, float height) {
  const CPoint3f along = Math::Normalise(m_plane.side) * width;
  const CPoint3f across = Math::Normalise(m_plane.up) * height;
  // Setting the count first lets each move overwrite the same four points instead of adding more.
  // The example gives (1,1), (4,1), (4,-1) and (1,-1).
  m_curve->SetNumPoints(4);
  m_curve->SetPoint(0, m_lastPoint);
  m_curve->SetPoint(1, m_lastPoint + along);
  m_curve->SetPoint(2, m_lastPoint + along + across);
  m_curve->SetPoint(3, m_lastPoint + across);
  m_curve->Close();
  m_curve->Update();
}

}  // namespace Mirevo
