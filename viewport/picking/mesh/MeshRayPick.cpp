// The mesh's picks: by ray the nearest face crossed (in vertex mode the points under the pixel), by
// rectangle the points inside it.
#include <optional>

#include "Mirevo/ViewportEvent3D.h"
#include "picking/mesh/Mesh2Sensitive.h"
#include "picking/mesh/MeshFaceCrossings.h"
#include "scenegraph/LocalRay.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

// The first point the collection hit stands for the face.
std::optional<CFaceCrossing> FirstPointHit(IIntersectable& points, const Math::CPoint3f& origin,
                                           const Math::CPoint3f& direction, const Math::CPoint2f& pixel,
                                           ViewportEvent3D* event) {
  HitList own;
  points.IntersectRay(own, origin, direction, pixel, event);
  if (own.empty() || own.front().parameters.empty()) return std::nullopt;
  return CFaceCrossing{own.front().parameters.front().GetLong(), own.front().distance};
}

}  // namespace

bool CMesh2Sensitive::IntersectRay(HitList& hits, const CPoint3f& origin, const CPoint3f& direction,
                                   const CPoint2f& pixel, ViewportEvent3D* event) {
  if (m_mesh == nullptr || m_node == nullptr) return false;
  std::optional<CFaceCrossing> picked;
  if (m_vertexMode == kVertexMode) {
    picked = FirstPointHit(*m_pointsIntersectable, origin, direction, pixel, event);
  } else if (m_vertexMode == kWholeObjectMode) {
    const CLocalRay local = RayInFrame(m_localMatrix, origin, direction);
    picked = NearestCrossing(CrossedFaces(*m_mesh, local.origin, local.direction));
    // The listeners hear of the face before the viewport selects this object.
    if (picked && event != nullptr && event->State() == Tactor::eStateStartPress) {
      m_params.clear();
      m_params.AddParam("FaceSelected", picked->face);
      SendNotification("SelectFace", &m_params);
    }
  }
  if (!picked) return false;
  CHitTestInfo hit(picked->distance, static_cast<ISensitive*>(this));
  hit.AddParam("_HIT_FACE_", picked->face);
  hits.push_back(std::move(hit));
  return true;
}

bool CMesh2Sensitive::IntersectRectangle(HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                                         ViewportEvent3D* event) {
  if (m_mesh == nullptr || m_node == nullptr || m_vertexMode != kVertexMode) return false;
  HitList own;
  if (!m_pointsIntersectable->IntersectRectangle(own, corner1, corner2, event) || own.empty()) return false;
  hits.emplace_back(0.0f, static_cast<ISensitive*>(this));
  return true;
}

}  // namespace Mirevo
