#include "HitFilters.h"

#include <algorithm>

#include "Math/PointOps.h"

namespace Varnoth::Colliders {

namespace {

const CRunContext& RunOf(const RTCFilterFunctionNArguments* args) {
  return *reinterpret_cast<const CRunContext*>(args->context);
}

// Culled when the ray does not see the stored corners turn clockwise, that is the mesh's corners
// counter-clockwise: dot(direction, (V1 - V0) x (V2 - V0)) >= 0. Embree's geometric normal is not
// used: its sign is Embree's own convention.
bool Culled(const CRunContext& run, const RTCFilterFunctionNArguments* args, unsigned i) {
  if (!run.culling) return false;
  const auto corners = run.model->StoredCorners(RTCHitN_primID(args->hit, args->N, i));
  const Math::CPoint3f normal = Math::Cross(corners[1] - corners[0], corners[2] - corners[0]);
  const Math::CPoint3f direction{RTCRayN_dir_x(args->ray, args->N, i), RTCRayN_dir_y(args->ray, args->N, i),
                                 RTCRayN_dir_z(args->ray, args->N, i)};
  return Math::Dot(direction, normal) >= 0.0f;
}

CCollisionFace FaceOf(const RTCFilterFunctionNArguments* args, unsigned i) {
  // During filtering the ray's far end is the candidate's distance.
  return {RTCHitN_primID(args->hit, args->N, i), RTCRayN_tfar(args->ray, args->N, i), RTCHitN_u(args->hit, args->N, i),
          RTCHitN_v(args->hit, args->N, i)};
}

bool Recorded(const std::vector<CCollisionFace>& faces, std::uint32_t face) {
  return std::any_of(faces.begin(), faces.end(), [face](const CCollisionFace& f) { return f.index == face; });
}

}  // namespace

void InitRunContext(CRunContext& run, RTCFilterFunctionN filter) {
  rtcInitIntersectContext(&run.embree);
  run.embree.filter = filter;
}

void CullingFilter(const RTCFilterFunctionNArguments* args) {
  const CRunContext& run = RunOf(args);
  for (unsigned i = 0; i < args->N; ++i)
    if (args->valid[i] != 0 && Culled(run, args, i)) args->valid[i] = 0;
}

void ContactFilter(const RTCFilterFunctionNArguments* args) {
  const CRunContext& run = RunOf(args);
  for (unsigned i = 0; i < args->N; ++i) {
    if (args->valid[i] == 0) continue;
    if (Culled(run, args, i)) {
      args->valid[i] = 0;
      continue;
    }
    run.faces->assign(1, FaceOf(args, i));
  }
}

// Embree may offer the same face more than once (a face referenced from several tree leaves).
void EveryFaceFilter(const RTCFilterFunctionNArguments* args) {
  const CRunContext& run = RunOf(args);
  for (unsigned i = 0; i < args->N; ++i) {
    if (args->valid[i] == 0) continue;
    args->valid[i] = 0;
    if (Culled(run, args, i) || Recorded(*run.faces, RTCHitN_primID(args->hit, args->N, i))) continue;
    run.faces->push_back(FaceOf(args, i));
  }
}

}  // namespace Varnoth::Colliders
