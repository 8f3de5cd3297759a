#pragma once
// Runs a ray against a collision model placed in the world, with its settings: nearest face only
// or every face touched, culling, first contact, and where the faces touched go.
#include <vector>

#include "Colliders/CollisionFace.h"
#include "Colliders/CollisionModel.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

struct RTCFilterFunctionNArguments;

namespace Varnoth::Colliders {

struct CRay {
  Math::CPoint3f origin;
  Math::CPoint3f direction;  // any length: distances come back in lengths of it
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

  // The ray in world space against `model`, which `world` places in the world (three rotation
  // rows, then the translation row; null: the model is in world space). The ray enters model
  // space through the inverse, its direction not renormalised, so distances are the world's.
  // True when a face was touched.
  bool Collide(const CRay& ray, const CCollisionModel& model, const Math::CMatrix4f* world = nullptr);
  bool GetContactStatus() const { return m_contact; }

private:
  bool NearestFace(const CRay& ray, const CCollisionModel& model, std::vector<CCollisionFace>& faces) const;
  bool RecordFaces(const CRay& ray, const CCollisionModel& model, std::vector<CCollisionFace>& faces,
                   void (*recorder)(const RTCFilterFunctionNArguments*)) const;

  bool m_closestHit = true;
  bool m_culling = true;
  bool m_firstContact = false;
  bool m_contact = false;
  std::vector<CCollisionFace>* m_destination = nullptr;
  std::vector<CCollisionFace> m_scratch;  // the faces when no destination is given
};

}  // namespace Varnoth::Colliders
