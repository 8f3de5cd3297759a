#include "HitFilters.h"

#include <algorithm>

#include "Math/PointOps.h"

namespace Varnoth::Colliders {

namespace {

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

// Embree may offer the same face more than once (a face referenced from several tree leaves).
bool Recorded(const std::vector<CCollisionFace>& faces, std::uint32_t face) {
  return std::any_of(faces.begin(), faces.end(), [face](const CCollisionFace& f) { return f.index == face; });
}

}  // namespace

void InitRunContext(CRunContext& run) { rtcInitIntersectContext(&run.embree); }

void RunFilter(const RTCFilterFunctionNArguments* args) {
  const CRunContext& run = *reinterpret_cast<const CRunContext*>(args->context);
  for (unsigned i = 0; i < args->N; ++i) {
    if (args->valid[i] == 0) continue;
    if (Culled(run, args, i)) {
      args->valid[i] = 0;
      continue;
    }
    switch (run.mode) {
      case CRunMode::Nearest:
        break;
      case CRunMode::FirstContact:
        run.faces->assign(1, FaceOf(args, i));
        break;
      case CRunMode::EveryFace:
        args->valid[i] = 0;
        if (!Recorded(*run.faces, RTCHitN_primID(args->hit, args->N, i))) run.faces->push_back(FaceOf(args, i));
        break;
    }
  }
}

}  // namespace Varnoth::Colliders
