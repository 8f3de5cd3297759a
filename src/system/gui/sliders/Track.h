#pragma once
// A straight track between a start place (value 0) and an end place (value 1), shared by the
// slider and the scroll bar: a dragged knob's place projects onto it as a value, and a value
// gives the knob's place back.
#include "Math/Point.h"
#include "Math/PointOps.h"

namespace Varnoth::Wexel {

struct CTrack {
  Math::CPoint3f start;
  Math::CPoint3f end;

  // Below this squared length the track is a point: every place on it is value 0.
  static constexpr float kMinSquaredLength = 1e-12f;

  // The fraction of the track at which `place` projects, clamped to 0..1; only the component along
  // the track counts.
  float ValueAt(const Math::CPoint3f& place) const {
    const Math::CPoint3f d = end - start;
    const float squaredLength = Math::Dot(d, d);
    if (!(squaredLength > kMinSquaredLength)) return 0.0f;
    const float t = Math::Dot(place - start, d) / squaredLength;
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  }

  // The place at `value` along the track.
  Math::CPoint3f PlaceAt(float value) const { return start + (end - start) * value; }
};

}  // namespace Varnoth::Wexel
