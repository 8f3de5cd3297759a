#pragma once
// The filter Embree calls for every candidate hit of a run: culling on the stored corners and
// recording of the faces touched, as the run's mode asks. It finds the run's settings in the
// context it is given.
#include <vector>

#include <embree3/rtcore.h>

#include "Colliders/CollisionFace.h"
#include "Colliders/CollisionModel.h"

namespace Varnoth::Colliders {

enum class CRunMode {
  Nearest,       // takes the hits as they come: Embree keeps the nearest
  FirstContact,  // records the face and takes it: the run stops there
  EveryFace,     // records each face once and rejects it: the ray goes on through every face
};

struct CRunContext {
  RTCIntersectContext embree;  // first, so that the filter gets the whole context back
  const CCollisionModel* model = nullptr;
  bool culling = false;
  CRunMode mode = CRunMode::Nearest;
  std::vector<CCollisionFace>* faces = nullptr;
};

void InitRunContext(CRunContext& run);

// The geometry's filter, for intersection and occlusion alike. (A filter of the geometry, not of
// the context: Embree's traversal is slower with context filters allowed.)
void RunFilter(const RTCFilterFunctionNArguments* args);

}  // namespace Varnoth::Colliders
