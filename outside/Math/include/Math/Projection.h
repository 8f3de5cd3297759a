#pragma once
// Projection matrices for row vectors, clip = (x, y, z, 1) x P, in a left-handed view space (the
// camera looks along +z) with depth 0 at the near plane and 1 at the far plane. The rectangle
// left, right, bottom, top is the view window: at the near plane for a perspective projection,
// the whole view for an orthographic one. Off-centre rectangles keep their off-centre terms.
#include "Math/Matrix.h"

namespace Varnoth::Math {

struct CViewWindow {
  float left{}, right{}, bottom{}, top{}, nearPlane{}, farPlane{};
};

inline CMatrix4f PerspectiveMatrix(const CViewWindow& w) {
  const float width = w.right - w.left, height = w.top - w.bottom, depth = w.farPlane - w.nearPlane;
  CMatrix4f p;
  p.m[0][0] = 2 * w.nearPlane / width;
  p.m[1][1] = 2 * w.nearPlane / height;
  p.m[2][0] = -(w.right + w.left) / width;
  p.m[2][1] = -(w.top + w.bottom) / height;
  p.m[2][2] = w.farPlane / depth;
  p.m[2][3] = 1;
  p.m[3][2] = -w.nearPlane * w.farPlane / depth;
  return p;
}

inline CMatrix4f OrthographicMatrix(const CViewWindow& w) {
  const float width = w.right - w.left, height = w.top - w.bottom, depth = w.farPlane - w.nearPlane;
  CMatrix4f p;
  p.m[0][0] = 2 / width;
  p.m[1][1] = 2 / height;
  p.m[2][2] = 1 / depth;
  p.m[3][0] = -(w.right + w.left) / width;
  p.m[3][1] = -(w.top + w.bottom) / height;
  p.m[3][2] = -w.nearPlane / depth;
  p.m[3][3] = 1;
  return p;
}

}  // namespace Varnoth::Math
