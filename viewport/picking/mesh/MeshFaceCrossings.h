#pragma once
// Where a ray crosses the faces of a mesh buffer, brute force over its triangles. Both sides of a
// face count; a face behind the ray's origin does not, nor a face naming a vertex the mesh lacks.
#include <optional>
#include <vector>

#include "Math/Point.h"
#include "Voxadel/IMeshBuffer.h"

namespace Mirevo {

struct CFaceCrossing {
  Varnoth::Long face = 0;
  float distance = 0.0f;  // along the ray, in units of its direction
};

// The distance along the ray to the triangle p0, p1, p2; none when the ray misses it, runs in its
// plane or meets it behind the origin.
std::optional<float> RayTriangleDistance(const Varnoth::Math::CPoint3f& origin, const Varnoth::Math::CPoint3f& direction,
                                         const Varnoth::Math::CPoint3f& p0, const Varnoth::Math::CPoint3f& p1,
                                         const Varnoth::Math::CPoint3f& p2);

// Every face the ray crosses, in face order.
std::vector<CFaceCrossing> CrossedFaces(Varnoth::Voxadel::IMeshBuffer& mesh, const Varnoth::Math::CPoint3f& origin,
                                        const Varnoth::Math::CPoint3f& direction);

// The nearest crossing, the lower face on equal distances; none for no crossing.
std::optional<CFaceCrossing> NearestCrossing(const std::vector<CFaceCrossing>& crossings);

}  // namespace Mirevo
