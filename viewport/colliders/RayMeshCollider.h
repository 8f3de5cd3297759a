#pragma once
// The collider of one mesh over arrays its caller owns, placed by a world matrix the caller keeps.
// It stops at the first face a ray touches from the front. As a viewport event listener it runs a
// collision for every pointer move between a press and its release.
#include <memory>

#include "Colliders/CollisionModel.h"
#include "Colliders/RayCollider.h"
#include "Mirevo/IMeshCollider.h"
#include "Mirevo/IViewportEventListener.h"

namespace Mirevo {

class CRayMeshCollider : public Varnoth::CObject<Varnoth::CBaseObject, IRayMeshCollider, IViewportEventListener> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;

  static constexpr ULong implID = 11111;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CRayMeshCollider";

  // First contact and culling on; no mesh, no world matrix.
  CRayMeshCollider();
  const char* GetName() override { return "CRayMeshCollider"; }
  ULong GetImplID() override { return implID; }

  // IRayMeshCollider
  // Copies the arrays into a new model. Raises for a face naming a vertex past the vertex count
  // (or arrays missing for the counts given); the collider is then left without a model.
  void SetMesh(unsigned numVertices, unsigned numTriangles, const unsigned* triangles, const float* vertices) override;
  void Reserved5(void*) override {}
  void SetWorldMatrix(const Varnoth::Math::CMatrix4f* world) override { m_world = world; }
  // `world` places the mesh for this ray; null: the kept world matrix does. False without a mesh.
  bool Collide(const Varnoth::Math::CPoint3f& origin, const Varnoth::Math::CPoint3f& direction,
               const Varnoth::Math::CTransformf* world) override;

  // IViewportEventListener
  void RegisterEvent(Long, const char*) override {}
  // Always true. A press ("Fire" or "Change") starting sets the dragging flag, its end clears it;
  // a pointer move while it is set collides with the event's ray and the kept world matrix.
  bool ProcessEvent(ViewportEvent3D* event) override;
  void AddEventListener(IViewportEventListener*) override {}
  void RemoveEventListener(IViewportEventListener*) override {}

  // Whether the last collision run touched a face.
  bool GetContactStatus() const { return m_collider.GetContactStatus(); }

protected:
  ~CRayMeshCollider() override = default;

private:
  bool CollideWith(const Varnoth::Math::CPoint3f& origin, const Varnoth::Math::CPoint3f& direction,
                   const Varnoth::Math::CMatrix4f* world);

  // One for every instance: a press under way in any viewport.
  static bool s_dragging;

  std::unique_ptr<Varnoth::Colliders::CCollisionModel> m_model;
  Varnoth::Colliders::CRayCollider m_collider;
  const Varnoth::Math::CMatrix4f* m_world = nullptr;  // not owned
};

}  // namespace Mirevo
