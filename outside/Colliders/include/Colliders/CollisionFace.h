#pragma once
// A face a ray touched: its triangle number within the mesh, the distance along the ray (in
// lengths of the ray's direction) and the hit's (u, v) over the model's stored corners.
#include <cstdint>

namespace Varnoth::Colliders {

struct CCollisionFace {
  std::uint32_t index = 0;
  float distance = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
};

}  // namespace Varnoth::Colliders
