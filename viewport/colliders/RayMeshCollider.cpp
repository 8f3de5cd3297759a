/*
 * Holds one collision model and casts rays at it, either on request through Collide or from the
 * pointer moves given to ProcessEvent. Both ways meet in CollideWith, and m_collider keeps the
 * contact status for GetContactStatus. No ray can hit before SetMesh has succeeded.
 */
#include "colliders/RayMeshCollider.h"

#include <span>

#include "ErrorHandler.h"
#include "Math/TransformOps.h"
#include "Mirevo/ViewportEvent3D.h"
#include "colliders/ColliderMeshes.h"

namespace Mirevo {

using namespace Varnoth;

bool CRayMeshCollider::s_dragging = false;

CRayMeshCollider::CRayMeshCollider() {
  m_collider.SetFirstContact(true);
  m_collider.SetCulling(true);
}

void CRayMeshCollider::SetMesh(unsigned numVertices, unsigned numTriangles, const unsigned* triangles,
                               const float* vertices) {
  // Dropped before the checks, which may raise, so that the former mesh does not go on answering
  // rays.
  m_model.reset();
  if ((numVertices > 0 && vertices == nullptr) || (numTriangles > 0 && triangles == nullptr))
    Raise("CRayMeshCollider::SetMesh: no array for the vertices or triangles counted");
  // Counts are widened before the multiplication, so that a large one does not wrap in 32 bits
  // where size_t is wider. Four vertices and two triangles give spans of 12 floats and 6 indices.
  const Colliders::CMeshArrays mesh{std::span<const float>(vertices, 3 * std::size_t(numVertices)),
                                    std::span<const std::uint32_t>(triangles, 3 * std::size_t(numTriangles))};
  CheckFaces(mesh, "CRayMeshCollider::SetMesh");
  m_model = std::make_unique<Colliders::CCollisionModel>(mesh);
}

bool CRayMeshCollider::Collide(const Math::CPoint3f& origin, const Math::CPoint3f& direction,
                               const Math::CTransformf* world) {
  // The kept matrix is read through its pointer at each ray, so it must outlive its use here, and
  // it may itself be null.
  if (world == nullptr) return CollideWith(origin, direction, m_world);
  const Math::CMatrix4f matrix = Math::ToMatrix4(*world);
  return CollideWith(origin, direction, &matrix);
}

bool CRayMeshCollider::CollideWith(const Math::CPoint3f& origin, const Math::CPoint3f& direction,
                                   const Math::CMatrix4f* world) {
  if (m_model == nullptr) return false;
  return m_collider.Collide(origin, direction, *m_model, world);
}

bool CRayMeshCollider::ProcessEvent(ViewportEvent3D* event) {
  if (event == nullptr) return true;
  switch (event->type) {
    case eEventFire:
    case eEventChange:
      if (event->State() == Tactor::eStateStartPress) s_dragging = true;
      if (event->State() == Tactor::eStateEndPress) s_dragging = false;
      break;
    case eEventMouseXMove:
    case eEventMouseYMove:
      // The returned bool is dropped; a listener's caller learns of the contact through
      // GetContactStatus.
      if (s_dragging) CollideWith(event->rayOrigin, event->rayDirection, m_world);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace Mirevo
