#pragma once
// The filters Embree calls for every candidate hit of a run: culling on the stored corners and
// recording of the faces touched. They find the run's settings in the context they are given.
#include <vector>

#include <embree3/rtcore.h>

#include "Colliders/CollisionFace.h"
#include "Colliders/CollisionModel.h"

namespace Varnoth::Colliders {

struct CRunContext {
  RTCIntersectContext embree;  // first, so that the filters get the whole context back
  const CCollisionModel* model = nullptr;
  bool culling = false;
  std::vector<CCollisionFace>* faces = nullptr;
};

// Makes a context whose filter is `filter` (null: none).
void InitRunContext(CRunContext& run, RTCFilterFunctionN filter);

// Rejects the faces seen from behind.
void CullingFilter(const RTCFilterFunctionNArguments* args);
// Records the face (after culling) and accepts it: the run stops there.
void ContactFilter(const RTCFilterFunctionNArguments* args);
// Records each face once (after culling) and rejects it: the ray goes on through every face.
void EveryFaceFilter(const RTCFilterFunctionNArguments* args);

}  // namespace Varnoth::Colliders
