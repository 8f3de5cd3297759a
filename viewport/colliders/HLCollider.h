#pragma once
// The collider of registered meshes: one collision model per mesh source (a mesh buffer or a
// holder of a simple mesh) with its world matrix, and one ray collider whose faces it keeps. Every
// model is tried; the nearest contact wins (with closest hit off, the first model touched).
#include <array>
#include <memory>
#include <vector>

#include "Colliders/CollisionModel.h"
#include "Colliders/RayCollider.h"
#include "Mirevo/IMeshCollider.h"

namespace Mirevo {

class CHLCollider : public Varnoth::CObject<Varnoth::CBaseObject, IMeshCollider> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;

  static constexpr ULong implID = 821534;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CHLCollider";

  // Closest hit and culling on.
  CHLCollider();
  const char* GetName() override { return "CHLCollider"; }
  ULong GetImplID() override { return implID; }

  // IMeshCollider
  void Clear() override;
  Long AddMesh(Varnoth::ICommon* item, const Varnoth::Math::CTransformf& world) override;
  Long AddMeshBuffer(Varnoth::ICommon* item, const Varnoth::Math::CTransformf& world) override;
  // The node's content and then its children's, depth first; a content that is no mesh adds nothing.
  Long AddNode(ISceneGraphNode* node) override;
  // Nothing for an index out of range.
  void SetTransform(Long index, const Varnoth::Math::CTransformf& world) override;
  void* Reserved9() override { return nullptr; }
  // Copies every item's mesh into a model. Raises, naming the item, for an item that is no mesh or
  // a face naming a vertex past the vertex count; the collider is then left without models.
  void Build(bool closestHit, bool culling) override;
  bool Collide(const Varnoth::Math::CPoint3f& origin, const Varnoth::Math::CPoint3f& direction) override;
  bool Reserved12(void*) override { return false; }
  bool GetClosestFace(CollisionFace& face) override;
  Varnoth::ICommon* GetHitItem() override { return m_hitItem; }

protected:
  ~CHLCollider() override = default;

private:
  std::unique_ptr<Varnoth::Colliders::CCollisionModel> BuildModel(std::size_t item) const;

  std::vector<Varnoth::ICommon*> m_items;  // not referenced: their owners keep them
  std::vector<Varnoth::Colliders::CPlacement> m_placements;  // from each item's world matrix
  std::vector<std::unique_ptr<Varnoth::Colliders::CCollisionModel>> m_models;
  Varnoth::Colliders::CRayCollider m_collider;
  bool m_closestHit = true;
  // Two face lists: the one of the contact kept and the one the next model is tried into.
  std::vector<Varnoth::Colliders::CCollisionFace>& KeptFaces() { return m_faceLists[m_kept]; }
  std::vector<Varnoth::Colliders::CCollisionFace>& TrialFaces() { return m_faceLists[1 - m_kept]; }
  std::array<std::vector<Varnoth::Colliders::CCollisionFace>, 2> m_faceLists;
  std::size_t m_kept = 0;
  Varnoth::ICommon* m_hitItem = nullptr;
};

}  // namespace Mirevo
