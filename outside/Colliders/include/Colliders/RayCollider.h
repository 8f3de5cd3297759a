#pragma once
// Runs a ray against a collision model placed in the world, with its settings: nearest face only
// or every face touched, culling, first contact, and where the faces touched go.
#include <vector>

#include "Colliders/CollisionFace.h"
#include "Colliders/CollisionModel.h"
#include "Math/Matrix.h"
#include "Math/Point.h"
#include "Math/Transform.h"
#include "Math/TransformOps.h"


namespace Varnoth::Colliders {

enum class CRunMode;

// Where a model stands in the world, kept as what a ray needs: the way back into model space.
class CPlacement {
public:
  // In world space.
  CPlacement() = default;
  // Three rotation rows, then the translation row (the fourth column is not read).
  explicit CPlacement(const Math::CMatrix4f& world);

  bool IsIdentity() const { return m_identity; }
  // A ray's origin and direction in model space, the direction not renormalised: a distance along
  // it is the same along the world's ray.
  Math::CPoint3f OriginIntoModel(const Math::CPoint3f& origin) const { return Math::TransformPoint(m_inverse, origin); }
  Math::CPoint3f DirectionIntoModel(const Math::CPoint3f& direction) const {
    return Math::TransformDirection(m_inverse, direction);
  }

private:
  bool m_identity = true;
  Math::CTransformf m_inverse = Math::CTransformf::Identity();
};

class CRayCollider {
public:
  // The nearest face only; else every face touched, each once, in no set order.
  void SetClosestHit(bool on) { m_closestHit = on; }
  // A face counts only from the side where its mesh corners run counter-clockwise as seen.
  void SetCulling(bool on) { m_culling = on; }
  // Stops at the first face touched, which alone is recorded; before closest hit.
  void SetFirstContact(bool on) { m_firstContact = on; }
  // Where each run puts the faces touched, replacing what was there; null keeps none.
  void SetDestination(std::vector<CCollisionFace>* faces) { m_destination = faces; }

  // The ray in world space (its direction of any length: distances come back in lengths of it)
  // against `model` standing at `placement`. True when a face was touched; never for a ray whose
  // coordinates in model space are not all finite, whose direction is zero there, or whose origin
  // lies 2^60 or more away on an axis.
  bool Collide(const Math::CPoint3f& origin, const Math::CPoint3f& direction, const CCollisionModel& model,
               const CPlacement& placement = {});
  // The same with the placement made from `world` (null: in world space).
  bool Collide(const Math::CPoint3f& origin, const Math::CPoint3f& direction, const CCollisionModel& model,
               const Math::CMatrix4f* world);
  bool GetContactStatus() const { return m_contact; }

private:
  // The ray in model space.
  bool Run(const Math::CPoint3f& origin, const Math::CPoint3f& direction, const CCollisionModel& model);
  bool NearestFace(const Math::CPoint3f& origin, const Math::CPoint3f& direction, const CCollisionModel& model,
                   std::vector<CCollisionFace>& faces) const;
  bool RecordFaces(const Math::CPoint3f& origin, const Math::CPoint3f& direction, const CCollisionModel& model,
                   std::vector<CCollisionFace>& faces, CRunMode mode) const;

  bool m_closestHit = true;
  bool m_culling = true;
  bool m_firstContact = false;
  bool m_contact = false;
  std::vector<CCollisionFace>* m_destination = nullptr;
  std::vector<CCollisionFace> m_scratch;  // the faces when no destination is given
};

}  // namespace Varnoth::Colliders
