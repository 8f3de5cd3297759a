#include "Colliders/RayCollider.h"

#include <limits>

#include "HitFilters.h"
#include "Math/Inverse.h"

namespace Varnoth::Colliders {

namespace {

void SetRay(RTCRay& embree, const CRay& ray) {
  embree.org_x = ray.origin.x;
  embree.org_y = ray.origin.y;
  embree.org_z = ray.origin.z;
  embree.dir_x = ray.direction.x;
  embree.dir_y = ray.direction.y;
  embree.dir_z = ray.direction.z;
  embree.tnear = 0.0f;
  embree.tfar = std::numeric_limits<float>::infinity();
  embree.time = 0.0f;
  embree.mask = ~0u;
  embree.id = 0;
  embree.flags = 0;
}

CRunContext RunOn(const CCollisionModel& model, bool culling, std::vector<CCollisionFace>& faces,
                  RTCFilterFunctionN filter) {
  CRunContext run;
  InitRunContext(run, filter);
  run.model = &model;
  run.culling = culling;
  run.faces = &faces;
  return run;
}

}  // namespace

CPlacement::CPlacement(const Math::CMatrix4f& world) {
  Math::CTransformf placement;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) placement.basis.m[row][column] = world.m[row][column];
  placement.translation = {world.m[3][0], world.m[3][1], world.m[3][2]};
  m_identity = placement == Math::CTransformf::Identity();
  m_inverse = Math::Inverse(placement);
}

bool CRayCollider::Collide(const CRay& ray, const CCollisionModel& model, const Math::CMatrix4f* world) {
  return Collide(ray, model, world != nullptr ? CPlacement(*world) : CPlacement());
}

bool CRayCollider::Collide(const CRay& ray, const CCollisionModel& model, const CPlacement& placement) {
  std::vector<CCollisionFace>& faces = m_destination != nullptr ? *m_destination : m_scratch;
  faces.clear();
  const CRay local = placement.IntoModel(ray);
  if (m_firstContact)
    m_contact = RecordFaces(local, model, faces, ContactFilter);
  else if (m_closestHit)
    m_contact = NearestFace(local, model, faces);
  else
    m_contact = RecordFaces(local, model, faces, EveryFaceFilter);
  return m_contact;
}

bool CRayCollider::NearestFace(const CRay& ray, const CCollisionModel& model, std::vector<CCollisionFace>& faces) const {
  CRunContext run = RunOn(model, m_culling, faces, m_culling ? CullingFilter : nullptr);
  RTCRayHit hit;
  SetRay(hit.ray, ray);
  hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
  hit.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
  rtcIntersect1(model.Scene(), &run.embree, &hit);
  if (hit.hit.geomID == RTC_INVALID_GEOMETRY_ID) return false;
  faces.push_back({hit.hit.primID, hit.ray.tfar, hit.hit.u, hit.hit.v});
  return true;
}

// The filter records the faces touched; the run itself only says whether the ray got through.
bool CRayCollider::RecordFaces(const CRay& ray, const CCollisionModel& model, std::vector<CCollisionFace>& faces,
                               void (*recorder)(const RTCFilterFunctionNArguments*)) const {
  CRunContext run = RunOn(model, m_culling, faces, recorder);
  RTCRay occlusion;
  SetRay(occlusion, ray);
  rtcOccluded1(model.Scene(), &run.embree, &occlusion);
  return !faces.empty();
}

}  // namespace Varnoth::Colliders
