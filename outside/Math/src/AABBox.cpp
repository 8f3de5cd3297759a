/*
 * Keeps an axis-aligned box as its min and max corners and grows, scales, transforms and ray-tests
 * it. Empty is a state of the corners themselves, min above max, so operations that would compute
 * nonsense from such corners check IsValid first. Transforming merges the eight moved corners into
 * a new empty box, and the ray test narrows one interval of ray parameters axis by axis.
 */
#include "Math/AABBox.h"

#include <algorithm>
#include <cmath>

#include "Math/PointOps.h"
#include "Math/TransformOps.h"

namespace Varnoth::Math {

namespace {

constexpr float kLargest = 3.4028235e38f;

CPoint3f Lowest(const CPoint3f& a, const CPoint3f& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

CPoint3f Highest(const CPoint3f& a, const CPoint3f& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// Narrows [enter, leave] to where the ray is between the two slab faces of one axis; false when
// the ray misses that slab.
bool ClipToSlab(float origin, float direction, float low, float high, float& enter, float& leave) {
  // A ray parallel to the slab would divide by zero; it is inside for its whole length or not at
  // all.
  if (direction == 0) return low <= origin && origin <= high;
  float t0 = (low - origin) / direction;
  float t1 = (high - origin) / direction;
  if (t0 > t1) std::swap(t0, t1);
  enter = std::max(enter, t0);
  leave = std::min(leave, t1);
  return enter <= leave;
}

}  // namespace

CAABBox::CAABBox() { SetEmpty(); }

CAABBox::CAABBox(const CPoint3f& min, const CPoint3f& max) : min(min), max(max) {}

void CAABBox::SetEmpty() {
  // Inverted to the float limits, so the first merged point replaces both corners.
  min = {kLargest, kLargest, kLargest};
  max = {-kLargest, -kLargest, -kLargest};
}

bool CAABBox::IsValid() const { return min.x <= max.x && min.y <= max.y && min.z <= max.z; }

CPoint3f CAABBox::GetCenter() const { return (min + max) * 0.5f; }

CPoint3f CAABBox::GetExtents() const { return max - min; }

void CAABBox::Merge(const CPoint3f& point) {
  min = Lowest(min, point);
  max = Highest(max, point);
}

void CAABBox::Merge(const CAABBox& other) {
  // An empty box's corners are not points: merged, they would stretch this box to the float
  // limits.
  if (!other.IsValid()) return;
  Merge(other.min);
  Merge(other.max);
}

void CAABBox::Scale(float factor) {
  if (!IsValid()) return;
  const CPoint3f center = GetCenter();
  // The absolute value keeps min from passing max when the factor is negative.
  const CPoint3f half = GetExtents() * (0.5f * std::abs(factor));
  min = center - half;
  max = center + half;
}

void CAABBox::Transform(const CTransformf& transform) { *this = GetTransformed(transform); }

CAABBox CAABBox::GetTransformed(const CTransformf& transform) const {
  if (!IsValid()) return *this;
  CAABBox bounds;
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 pick x, y and z: corner 5 is max.x, min.y, max.z.
    const CPoint3f p{corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z};
    bounds.Merge(TransformPoint(transform, p));
  }
  return bounds;
}

bool CAABBox::IntersectRay(const CPoint3f& origin, const CPoint3f& direction, float* distance) const {
  if (!IsValid()) return false;
  // Starting at 0 drops whatever lies behind the origin and makes a ray from inside report 0.
  float enter = 0;
  float leave = kLargest;
  if (!ClipToSlab(origin.x, direction.x, min.x, max.x, enter, leave) ||
      !ClipToSlab(origin.y, direction.y, min.y, max.y, enter, leave) ||
      !ClipToSlab(origin.z, direction.z, min.z, max.z, enter, leave))
    return false;
  if (distance != nullptr) *distance = enter;
  return true;
}

}  // namespace Varnoth::Math
