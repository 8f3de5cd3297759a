// The line collection's picks: the lines under the pointer by the camera's line test, the lines
// crossing a screen rectangle, and what each display mode makes of them.
#include "Math/TransformOps.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/ViewportCamera.h"
#include "Mirevo/ViewportEvent3D.h"
#include "curves/collection/LineCollection.h"
#include "curves/collection/ScreenRectangleClip.h"
#include "curves/common/CurvePieceWalk.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint2f;
using Math::CPoint3f;

namespace {

constexpr Long kPressStarts = 1;
constexpr Long kLinesOnly = 0;
constexpr Long kWithControlPoints = 1;
constexpr float kFarthest = 3.4028235e38f;

bool Picks(Long displayMode) { return displayMode == kLinesOnly || displayMode == kWithControlPoints; }

// A world point on the screen; false behind a perspective eye, where it would show mirrored.
bool ScreenPosition(const CViewportCamera& camera, const CPoint3f& world, CPoint2f& screen) {
  if (camera.GetProjectionType() == Math::Conic && !(camera.ProjectToClip(world).w > 0)) return false;
  camera.GetProjectedPoint(world, screen);
  return true;
}

}  // namespace

// ==== By display mode ====

bool CLineCollection::IntersectRay(HitList& hits, const CPoint3f& origin, const CPoint3f& direction,
                                   const CPoint2f& pixel, ViewportEvent3D* event) {
  if (!Picks(m_iDisplayMode)) return false;
  TakeWorldTransform(event);
  if (!PickLines(pixel, event)) return false;
  if (m_iDisplayMode == kWithControlPoints) {
    // On a selected line the control points answer; elsewhere a press picks the line again.
    if (HitsASelectedLine()) return IntersectRayWithPoints(hits, origin, direction, pixel, event);
    if (event->State() == kPressStarts && !PickLines(pixel, event)) return false;
  }
  hits.emplace_back(0.0f, static_cast<ISensitive*>(this));
  return true;
}

bool CLineCollection::IntersectRayWithPoints(HitList& hits, const CPoint3f& origin, const CPoint3f& direction,
                                             const CPoint2f& pixel, ViewportEvent3D* event) {
  HitList own;
  if (!m_pPointsIntersectable->IntersectRay(own, origin, direction, pixel, event)) return false;
  hits.emplace_back(0.0f, static_cast<ISensitive*>(this));
  return true;
}

bool CLineCollection::IntersectRectangle(HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                                         ViewportEvent3D* event) {
  if (!Picks(m_iDisplayMode) || event == nullptr) return false;
  TakeWorldTransform(event);
  bool hit = PickLinesInRectangle(corner1, corner2, event);
  UpdateSelection(event->keyFlags);
  if (m_iDisplayMode == kWithControlPoints) {
    HitList own;
    hit = m_pPointsIntersectable->IntersectRectangle(own, corner1, corner2, event);
  }
  if (hit) hits.emplace_back(0.0f, static_cast<ISensitive*>(this));
  return hit;
}

bool CLineCollection::HitsASelectedLine() const {
  for (std::int32_t hit : m_vHits) {
    if (IsSelected(static_cast<ULong>(hit))) return true;
  }
  return false;
}

// ==== The line picks ====

void CLineCollection::TakeWorldTransform(const ViewportEvent3D* event) {
  const CTransformf* world = event != nullptr && event->node != nullptr ? event->node->GetWorldTransform() : nullptr;
  m_tWorld = world != nullptr ? Math::Compose(m_tLocal, *world) : m_tLocal;
}

// Each line's walk ends at its first piece under the pixel; the nearest line is the one whose hit
// lies least deep in camera space, the earlier on equal depths.
bool CLineCollection::PickLines(const CPoint2f& pixel, ViewportEvent3D* event) {
  m_vHits.clear();
  if (event == nullptr || event->camera == nullptr) return false;
  CViewportCamera& camera = *event->camera;
  camera.SetHitProjectedSize(m_fPickSize);
  float bestDepth = kFarthest;
  std::int32_t nearest = -1;
  for (ULong line = 0; line < GetNumLines(); ++line) {
    if (!IsPickable(line)) continue;
    I3DCurve& curve = *m_vLines[line];
    CPoint3f hitPoint;
    const bool hit = FindCurvePiece(curve, curve.GetNumSubdivisions(), m_tWorld, [&](const CCurvePiece& piece) {
      float fraction = -1.0f;
      return camera.HitLine(piece.from, piece.to, pixel, hitPoint, fraction);
    });
    if (!hit) continue;
    if (!m_bNearestOnly) {
      m_vHits.push_back(static_cast<std::int32_t>(line));
      continue;
    }
    CPoint3f seen;
    camera.TransformWorldToCam(hitPoint, seen);
    if (seen.z < bestDepth) {
      bestDepth = seen.z;
      nearest = static_cast<std::int32_t>(line);
    }
  }
  if (nearest >= 0) m_vHits.push_back(nearest);
  return !m_vHits.empty();
}

bool CLineCollection::PickLinesInRectangle(const CPoint2f& corner1, const CPoint2f& corner2, ViewportEvent3D* event) {
  m_vHits.clear();
  if (event == nullptr || event->camera == nullptr) return false;
  const CViewportCamera& camera = *event->camera;
  for (ULong line = 0; line < GetNumLines(); ++line) {
    if (!IsPickable(line)) continue;
    I3DCurve& curve = *m_vLines[line];
    const bool crosses = FindCurvePiece(curve, curve.GetNumSubdivisions(), m_tWorld, [&](const CCurvePiece& piece) {
      CPoint2f from, to;
      return ScreenPosition(camera, piece.from, from) && ScreenPosition(camera, piece.to, to) &&
             SegmentMeetsRectangle(from, to, corner1, corner2);
    });
    if (crosses) m_vHits.push_back(static_cast<std::int32_t>(line));
  }
  return !m_vHits.empty();
}

}  // namespace Mirevo
