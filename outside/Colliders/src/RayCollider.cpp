/*
 * Takes a world ray into the model's space, has it screened and scaled, and runs it through Embree
 * in one of three modes. Both Collide overloads end in Run, which clears the face list, picks the
 * mode and turns distances back into lengths of the direction it was given. The nearest face is
 * read from Embree's hit record; in the other two modes the filter writes faces into the list
 * through the run context. Each run overwrites both the list and the contact status.
 */
#include "Colliders/RayCollider.h"

#include <limits>

#include "EmbreeRay.h"
#include "HitFilters.h"
#include "Math/Inverse.h"

namespace Varnoth::Colliders {

namespace {

// Field by field: the ray's points were usually written just before, a float at a time.
void SetRay(RTCRay& embree, const Math::CPoint3f& origin, const Math::CPoint3f& direction) {
  embree.org_x = origin.x;
  embree.org_y = origin.y;
  embree.org_z = origin.z;
  embree.dir_x = direction.x;
  embree.dir_y = direction.y;
  embree.dir_z = direction.z;
  // The ray starts at its origin and has no far limit, so faces behind the origin are not touched
  // and distance alone rules out none ahead.
  embree.tnear = 0.0f;
  embree.tfar = std::numeric_limits<float>::infinity();
  embree.time = 0.0f;
  // All bits are set so that the ray's mask leaves no geometry out.
  embree.mask = ~0u;
  embree.id = 0;
  embree.flags = 0;
}

// The context keeps the addresses of the model and the list, so both must outlive the Embree call.
CRunContext RunOn(const CCollisionModel& model, bool culling, CRunMode mode, std::vector<CCollisionFace>& faces) {
  CRunContext run;
  InitRunContext(run);
  run.model = &model;
  run.culling = culling;
  run.mode = mode;
  run.faces = &faces;
  return run;
}

}  // namespace

CPlacement::CPlacement(const Math::CMatrix4f& world) {
  Math::CTransformf placement;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) placement.basis.m[row][column] = world.m[row][column];
  placement.translation = {world.m[3][0], world.m[3][1], world.m[3][2]};
  // The comparison is exact: a placement off by one rounding step counts as placed and goes
  // through the inverse.
  m_identity = placement == Math::CTransformf::Identity();
  m_inverse = Math::Inverse(placement);
}

bool CRayCollider::Collide(const Math::CPoint3f& origin, const Math::CPoint3f& direction, const CCollisionModel& model,
                           const Math::CMatrix4f* world) {
  return Collide(origin, direction, model, world != nullptr ? CPlacement(*world) : CPlacement());
}

bool CRayCollider::Collide(const Math::CPoint3f& origin, const Math::CPoint3f& direction, const CCollisionModel& model,
                           const CPlacement& placement) {
  // In world space the ray skips the transform, so its coordinates pick up no rounding.
  if (placement.IsIdentity()) return Run(origin, direction, model);
  return Run(placement.OriginIntoModel(origin), placement.DirectionIntoModel(direction), model);
}

// Checked here, in model space: a placement can take a finite world ray beyond what Embree takes.
bool CRayCollider::Run(const Math::CPoint3f& origin, const Math::CPoint3f& direction, const CCollisionModel& model) {
  std::vector<CCollisionFace>& faces = m_destination != nullptr ? *m_destination : m_scratch;
  faces.clear();
  const std::optional<CEmbreeRay> ray = EmbreeRay(origin, direction);
  // The list is already empty here, so a refused ray leaves no faces or contact from the run
  // before.
  if (!ray) return m_contact = false;
  if (m_firstContact)
    m_contact = RecordFaces(ray->origin, ray->direction, model, faces, CRunMode::FirstContact);
  else if (m_closestHit)
    m_contact = NearestFace(ray->origin, ray->direction, model, faces);
  else
    m_contact = RecordFaces(ray->origin, ray->direction, model, faces, CRunMode::EveryFace);
  // A distance of 2^62 along a direction scaled by 2^-62 becomes 1 length of the direction given;
  // an unscaled ray has factor 1.
  for (CCollisionFace& face : faces) face.distance *= ray->distanceScale;
  return m_contact;
}

bool CRayCollider::NearestFace(const Math::CPoint3f& origin, const Math::CPoint3f& direction,
                               const CCollisionModel& model, std::vector<CCollisionFace>& faces) const {
  CRunContext run = RunOn(model, m_culling, CRunMode::Nearest, faces);
  RTCRayHit hit;
  SetRay(hit.ray, origin, direction);
  // Embree leaves this field alone on a miss, so the invalid value set here is what tells a miss
  // from a hit afterwards.
  hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
  hit.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
  rtcIntersect1(model.Scene(), &run.embree, &hit);
  if (hit.hit.geomID == RTC_INVALID_GEOMETRY_ID) return false;
  // On a hit Embree has shortened the ray's far end to the distance of the nearest face.
  faces.push_back({hit.hit.primID, hit.ray.tfar, hit.hit.u, hit.hit.v});
  return true;
}

// The filter records the faces touched; the run itself only says whether the ray got through.
bool CRayCollider::RecordFaces(const Math::CPoint3f& origin, const Math::CPoint3f& direction,
                               const CCollisionModel& model, std::vector<CCollisionFace>& faces,
                               CRunMode mode) const {
  CRunContext run = RunOn(model, m_culling, mode, faces);
  RTCRay occlusion;
  SetRay(occlusion, origin, direction);
  rtcOccluded1(model.Scene(), &run.embree, &occlusion);
  // With every face wanted, the filter rejects each hit and Embree sees the ray as unblocked even
  // when faces were touched, so the answer comes from the list.
  return !faces.empty();
}

}  // namespace Varnoth::Colliders
