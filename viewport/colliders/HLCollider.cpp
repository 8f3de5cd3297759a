/*
 * Records scene items with their placements, copies their meshes into collision models on demand
 * and casts rays at those models. Items, placements and models share one index: adding fills the
 * first two lists, and Build then makes the third in the same order. Collide walks the models
 * alone, so an item added after Build is not hit until the next Build, while a placement changed
 * by SetTransform counts from the next ray. The outcome of a ray stays in the kept face list and
 * m_hitItem, where GetClosestFace and GetHitItem read it.
 */
#include "colliders/HLCollider.h"

#include <optional>
#include <string>

#include "ErrorHandler.h"
#include "Math/TransformOps.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Voxadel/IMeshBuffer.h"
#include "colliders/ColliderMeshes.h"

namespace Mirevo {

using namespace Varnoth;

CHLCollider::CHLCollider() {
  m_collider.SetClosestHit(true);
  m_collider.SetCulling(true);
}

void CHLCollider::Clear() {
  m_items.clear();
  m_placements.clear();
  m_models.clear();
  KeptFaces().clear();
  m_hitItem = nullptr;
}

Long CHLCollider::AddMesh(ICommon* item, const Math::CTransformf& world) {
  m_items.push_back(item);
  m_placements.emplace_back(Math::ToMatrix4(world));
  return static_cast<Long>(m_items.size()) - 1;
}

Long CHLCollider::AddMeshBuffer(ICommon* item, const Math::CTransformf& world) { return AddMesh(item, world); }

// Returns the index of the last item registered so far, not a count of what this node added: with
// two items present, a node without any mesh still returns 1, and with none it returns -1.
Long CHLCollider::AddNode(ISceneGraphNode* node) {
  if (node != nullptr) {
    if (ICommon* content = node->GetContent()) {
      const Math::CTransformf* world = node->GetWorldTransform();
      const Math::CTransformf placement = world != nullptr ? *world : Math::CTransformf::Identity();
      if (ICommon* buffer = content->GetInterface(Voxadel::IMeshBuffer::iid))
        AddMeshBuffer(buffer, placement);
      else if (ICommon* holder = content->GetInterface(Voxadel::IMeshHolder::iid))
        AddMesh(holder, placement);
    }
    for (ULong child = 0; child < node->GetNumChildren(); ++child) AddNode(node->GetChild(child));
  }
  return static_cast<Long>(m_items.size()) - 1;
}

void CHLCollider::SetTransform(Long index, const Math::CTransformf& world) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_placements.size()) return;
  m_placements[index] = Colliders::CPlacement(Math::ToMatrix4(world));
}

void CHLCollider::Build(bool closestHit, bool culling) {
  m_closestHit = closestHit;
  m_collider.SetClosestHit(closestHit);
  m_collider.SetCulling(culling);
  m_hitItem = nullptr;
  KeptFaces().clear();
  // The old models go first and the new ones gather in a local list, so a raise halfway through
  // leaves no partial set behind.
  m_models.clear();
  std::vector<std::unique_ptr<Colliders::CCollisionModel>> models;
  for (std::size_t item = 0; item < m_items.size(); ++item) models.push_back(BuildModel(item));
  m_models = std::move(models);
}

std::unique_ptr<Colliders::CCollisionModel> CHLCollider::BuildModel(std::size_t item) const {
  const std::string whose = "CHLCollider::Build: item " + std::to_string(item);
  const std::optional<CItemMesh> mesh = ReadItemMesh(m_items[item]);
  if (!mesh) Raise((whose + " answers neither IMeshBuffer nor IMeshHolder with a mesh").c_str());
  CheckFaces(mesh->Arrays(), whose);
  return std::make_unique<Colliders::CCollisionModel>(mesh->Arrays());
}

// Every model is tried: a ray that misses the first mesh may hit another.
bool CHLCollider::Collide(const Math::CPoint3f& origin, const Math::CPoint3f& direction) {
  m_hitItem = nullptr;
  KeptFaces().clear();
  std::optional<std::size_t> kept;
  for (std::size_t model = 0; model < m_models.size(); ++model) {
    // Set anew for each model, because keeping a contact swaps the two lists; without this the
    // next trial would overwrite the kept faces.
    m_collider.SetDestination(&TrialFaces());
    if (!m_collider.Collide(origin, direction, *m_models[model], m_placements[model])) continue;
    // Equal distances keep the earlier item. With contacts at 5, 3 and 4, the second replaces the
    // first, the third is dropped, and m_hitItem becomes m_items[1].
    if (kept && TrialFaces().front().distance >= KeptFaces().front().distance) continue;
    // Flipping the index between 0 and 1 makes the trial list the kept one without copying faces.
    m_kept = 1 - m_kept;
    kept = model;
    if (!m_closestHit) break;
  }
  if (kept) m_hitItem = m_items[*kept];
  return kept.has_value();
}

bool CHLCollider::GetClosestFace(CollisionFace& face) {
  if (KeptFaces().empty()) return false;
  const Colliders::CCollisionFace& first = KeptFaces().front();
  face = {first.index, first.distance, first.u, first.v};
  return true;
}

}  // namespace Mirevo
