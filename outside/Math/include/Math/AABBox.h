#pragma once
// An axis-aligned box. Empty is min = +3.4028235e38 and max = -3.4028235e38 on every axis, so
// that merging the first point makes the box that point; a box is valid when min <= max on all
// three axes. Operations on an invalid box leave it as it is.
#include "Math/Point.h"
#include "Math/Transform.h"

namespace Varnoth::Math {

class CAABBox {
public:
  CAABBox();
  CAABBox(const CPoint3f& min, const CPoint3f& max);

  void SetEmpty();
  bool IsValid() const;

  CPoint3f GetCenter() const;
  // max - min per axis.
  CPoint3f GetExtents() const;

  // Grows the box to hold the point or the other box (an invalid other box adds nothing).
  void Merge(const CPoint3f& point);
  void Merge(const CAABBox& other);

  // Scales the box about its centre.
  void Scale(float factor);

  // Moves the eight corners through the transform and bounds them again.
  void Transform(const CTransformf& transform);
  CAABBox GetTransformed(const CTransformf& transform) const;

  // Slab test of the ray origin + t * direction, t >= 0. On a hit, distance (when given) receives
  // the t where the ray enters the box, 0 when it starts inside.
  bool IntersectRay(const CPoint3f& origin, const CPoint3f& direction, float* distance = nullptr) const;

  bool operator==(const CAABBox&) const = default;

  CPoint3f min;
  CPoint3f max;
};

}  // namespace Varnoth::Math
