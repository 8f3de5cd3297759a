// The points collection's ray and rectangle picks.
#include "Math/PointOps.h"
#include "Math/TransformOps.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/ViewportCamera.h"
#include "Mirevo/ViewportEvent3D.h"
#include "curves/points/PointsCollection.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr Long kPressStarts = 1;
constexpr EditionModeType kDragEdition{2};

}  // namespace

// The ray itself goes unused: points are tested by their distance from the pixel, through the
// camera.
bool CPointsCollection::IntersectRay(HitList& hits, const CPoint3f&, const CPoint3f&, const CPoint2f& pixel,
                                     ViewportEvent3D* event) {
  m_vHits.clear();
  if (event == nullptr) return false;
  PickPointsAt(pixel, *event);
  // Must follow the pick, because the selection rule reads m_vHits.
  if (event->State() == kPressStarts) SelectOnPress(*event);
  if (m_vHits.empty()) return false;
  // One record stands for the whole collection, at distance 0, with an index parameter for each
  // point hit.
  CHitTestInfo hit(0.0f, static_cast<ISensitive*>(this));
  for (std::int32_t index : m_vHits) hit.AddParam("_HIT_POINT_", Long{index});
  hits.push_back(std::move(hit));
  return true;
}

void CPointsCollection::PickPointsAt(const CPoint2f& pixel, ViewportEvent3D& event) {
  m_vHits.clear();
  if (event.camera == nullptr) return;
  event.camera->SetHitProjectedSize(m_fPickSize);
  const CTransformf* world = event.node != nullptr ? event.node->GetWorldTransform() : nullptr;
  for (size_t i = 0; i < m_vPoints.size(); ++i) {
    CPoint3f point = m_vPoints[i];
    // The local transform applies first, then the node's; without a node the point is tested as
    // stored.
    if (world != nullptr) point = Math::TransformPoint(*world, Math::TransformPoint(m_tLocal, point));
    if (event.camera->HitPoint(point, pixel)) m_vHits.push_back(static_cast<std::int32_t>(i));
  }
}

// In edition mode 2 a press on nothing, or on a point already selected, keeps the selection, so
// that the drag that follows moves the whole group.
void CPointsCollection::SelectOnPress(const ViewportEvent3D& event) {
  std::uint16_t keys = event.keyFlags;
  // Only the first hit is checked, which is the lowest index since picking runs upwards: for hits
  // 2 and 5, point 2 decides. The Shift flag then replaces the event's own keys.
  if (m_editionMode == kDragEdition && (m_vHits.empty() || IsSelected(m_vHits.front()))) keys = kKeyFlagShift;
  UpdateSelection(keys, PickKind::ePoint);
}

bool CPointsCollection::IntersectRectangle(HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                                           ViewportEvent3D* event) {
  m_vHits.clear();
  // Taken before UpdateSelection changes the selection.
  m_vSavedSelection = m_vSelection;
  if (event == nullptr || event->camera == nullptr) return false;
  const Math::CMatrix4f& projection = event->camera->GetProjectionMatrix();
  for (size_t i = 0; i < m_vPoints.size(); ++i) {
    CPoint3f camera;
    event->camera->TransformWorldToCam(m_vPoints[i], camera);
    const Math::CPoint4f clip = Math::CPoint4f{camera.x, camera.y, camera.z, 1.0f} * projection;
    const float x = clip.x / clip.w;
    const float y = clip.y / clip.w;
    // Y grows upwards here, so corner1 holds the larger y. With corners (-0.5, 0.5) and (0.5,
    // -0.5), a point at (0, 0) is inside and one at (0.5, 0) is not.
    if (corner1.x < x && x < corner2.x && corner2.y < y && y < corner1.y)
      m_vHits.push_back(static_cast<std::int32_t>(i));
  }
  // Runs even when the rectangle caught nothing, so an empty one still goes through the key rules.
  UpdateSelection(event->keyFlags, PickKind::eRectangle);
  if (m_vHits.empty()) return false;
  hits.emplace_back(0.0f, static_cast<ISensitive*>(this));
  return true;
}

}  // namespace Mirevo
