/*
 * Draws an auto spline with the shared point-by-point handling and turns it into a polyline when
 * the line is reported. Init and Notify keep a local copy of the subdivision property. GetPolyline
 * does not use that copy: it asks the spline itself, and refills one shared sample polyline on
 * each call.
 */
#include "tools/linecreation/AutoSplineCreationTool.h"

#include <algorithm>

#include "Mirevo/CoordRefPlaneProperties.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

// The last field makes NewCurve create the sample polyline that GetPolyline needs.
constexpr CurveKind kAutoSpline{225678, I3DAutoSpline::iid, true};

}  // namespace

C3DAutoSplineCreationTool::C3DAutoSplineCreationTool() : CDrawnLineCreationTool(kAutoSpline) {}

void C3DAutoSplineCreationTool::Init() {
  CDrawnLineCreationTool::Init();
  m_subdivisionsHandle = EnsureProperty(kSubdivisionsProperty, Long(8));
  ReadSubdivisions();
  m_numSubdivisions = static_cast<Long>(m_curve->GetNumSubdivisions());
}

void C3DAutoSplineCreationTool::ReadSubdivisions() {
  GetProperty(m_subdivisionsHandle, m_numSubdivisions);
  // A property value of 1 is held as 2, while 8 stays 8; the property itself is not rewritten.
  m_numSubdivisions = std::max<Long>(m_numSubdivisions, 2);
}

Core::INotifyListener::ListenerRetInfo C3DAutoSplineCreationTool::Notify(const FastString& key,
                                                                          Core::INotifier* notifier,
                                                                          CNotificationInfo* info) {
  const std::optional<ULong> changed = CCoordRefPlaneProperties::ChangedProperty(key, info);
  if (changed && *changed == m_subdivisionsHandle) ReadSubdivisions();
  return CDrawnLineCreationTool::Notify(key, notifier, info);
}

AutoPtr<I3DPolyline> C3DAutoSplineCreationTool::GetPolyline() {
  I3DPolyline& sample = *m_samplePolyline;
  I3DCurve& spline = *m_curve;
  sample.SetNumPoints(0);
  const ULong knots = spline.GetNumPoints();
  const ULong subdivisions = spline.GetNumSubdivisions();
  // Leaving here also avoids the division by zero below.
  if (knots < 2 || subdivisions == 0) return m_samplePolyline;
  const float step = 1.0f / static_cast<float>(subdivisions);
  for (ULong segment = 0; segment + 1 < knots; ++segment) {
    // The segment's end is left out because the next one starts there. With 4 subdivisions t is 0,
    // 0.25, 0.5 and 0.75, so an open spline of 3 knots gives 2 * 4 + 1 = 9 points.
    for (float t = 0.0f; t < 1.0f; t += step) sample.AddPoint(spline.GetSegmentPoint(segment, t));
  }
  if (spline.IsClosed()) {
    // With 4 subdivisions t stops at 0.5, so 3 closed knots give 8 + 3 = 11 points.
    for (float t = 0.0f; t < 1.0f - step; t += step) sample.AddPoint(spline.GetSegmentPoint(knots - 1, t));
    sample.Close();
  } else {
    sample.AddPoint(spline.GetPoint(knots - 1));
  }
  return m_samplePolyline;
}

}  // namespace Mirevo
