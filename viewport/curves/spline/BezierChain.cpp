/*
 * Computes a smooth curve through knots it does not own and answers questions about points,
 * tangents and lengths on it. ComputeControlPoints fills four lists with one entry per knot: the
 * controls before and after it, the parameter step and the normalised length. Evaluation reads
 * those lists, so it must follow a computation whenever knots have moved. The length-based queries
 * cover the open segments alone, even on a closed chain, while GetCurvePoint and GetTangentAt
 * follow the straight polygon of the knots.
 */
#include "curves/spline/BezierChain.h"

#include <algorithm>
#include <cmath>

#include "Math/PointOps.h"
#include "curves/common/CurveSampling.h"

namespace Mirevo {

using Varnoth::Math::CPoint3f;
using Varnoth::Math::Length;
using Varnoth::Math::Normalise;

namespace {

// Parameter offset on both sides of t for the difference that gives a tangent.
constexpr float kTangentStep = 0.01f;
constexpr float kChordStep = 0.005f;
constexpr int kArcSamples = 50;

// Two thirds of the way from `near` towards `far`; x keeps the float constants the chain has
// always used, y and z divide by three.
CPoint3f OneThirdFrom(const CPoint3f& near, const CPoint3f& far) {
  // The weights are 2/3 on `near` and 1/3 on `far`: 0 and 3 give 1.
  return {near.x * 0.6666667f + far.x * 0.33333334f, (2.0f * near.y + far.y) / 3.0f,
          (2.0f * near.z + far.z) / 3.0f};
}

}  // namespace

// ================================================================================================
// Following the knots
// ================================================================================================

void CBezierChain::ResizeKnotSlots(std::uint32_t count) {
  m_vInControl.resize(count);
  m_vOutControl.resize(count);
  m_vParamStep.resize(count, 0.0f);
  m_vSegmentLength.resize(count, 0.0f);
}

void CBezierChain::InsertKnotSlot(std::uint32_t index) {
  // The four lists change size together, so checking one of them covers the rest.
  if (index > m_vInControl.size()) return;
  m_vInControl.insert(m_vInControl.begin() + index, CPoint3f{});
  m_vOutControl.insert(m_vOutControl.begin() + index, CPoint3f{});
  m_vParamStep.insert(m_vParamStep.begin() + index, 0.0f);
  m_vSegmentLength.insert(m_vSegmentLength.begin() + index, 0.0f);
}

void CBezierChain::EraseKnotSlot(std::uint32_t index) {
  if (index >= m_vInControl.size()) return;
  m_vInControl.erase(m_vInControl.begin() + index);
  m_vOutControl.erase(m_vOutControl.begin() + index);
  m_vParamStep.erase(m_vParamStep.begin() + index);
  m_vSegmentLength.erase(m_vSegmentLength.begin() + index);
}

// ================================================================================================
// Controls and lengths
// ================================================================================================

void CBezierChain::ComputeControlPoints() {
  const std::uint32_t n = GetNumKnots();
  // The order matters: slots first, then the steps the controls divide by, and lengths last
  // because they read the controls. Stopping below two knots avoids a step of 1 / 0 on a single
  // open knot.
  ResizeKnotSlots(n);
  if (n < 2) return;
  ComputeParamSteps();
  for (std::uint32_t i = 0; i < n; ++i) {
    if (!m_bClosed && i == 0) {
      ComputeOpenStart();
    } else if (!m_bClosed && i == n - 1) {
      ComputeOpenEnd();
    } else {
      ComputeInterior(i);
    }
  }
  ComputeSegmentLengths();
}

void CBezierChain::ComputeParamSteps() {
  const std::uint32_t n = GetNumKnots();
  // One over the number of segments: five knots give 1/4 when open and 1/5 when closed. As all
  // steps are equal, the weights computed from them below come to 1/2.
  const float step = 1.0f / static_cast<float>(n - 1 + (m_bClosed ? 1 : 0));
  std::fill(m_vParamStep.begin(), m_vParamStep.end(), step);
}

void CBezierChain::ComputeOpenStart() {
  const auto& K = m_vKnots;
  const auto& h = m_vParamStep;
  // No segment of an open chain ends at knot 0, so this control is simply the knot.
  m_vInControl[0] = K[0];
  // With two knots there is no second chord to bend towards, and controls at the thirds give a
  // straight segment of even speed.
  if (K.size() == 2) {
    m_vOutControl[0] = OneThirdFrom(K[0], K[1]);
    return;
  }
  const CPoint3f d1 = K[1] - K[0];
  const CPoint3f d2 = K[2] - K[1];
  // The end tangent leans away from the second chord. With equal steps the offset is (1.5 d1 - 0.5
  // d2) / 3: for knots at x = 0, 2, 6 that is (3 - 2) / 3, so the control lies at 0.333.
  const float w = h[0] / (h[0] + h[1]);
  const CPoint3f T = ((w + 1.0f) / h[0] * d1 - (w / h[1]) * d2) / 3.0f;
  m_vOutControl[0] = K[0] + T * h[0];
}

void CBezierChain::ComputeOpenEnd() {
  const auto& K = m_vKnots;
  const auto& h = m_vParamStep;
  const std::size_t n = K.size();
  m_vOutControl[n - 1] = K[n - 1];
  if (n == 2) {
    m_vInControl[1] = OneThirdFrom(K[1], K[0]);
    return;
  }
  const CPoint3f dA = K[n - 2] - K[n - 3];
  const CPoint3f dB = K[n - 1] - K[n - 2];
  // Step i belongs to the segment that starts at knot i, so these are the steps of the last two
  // segments. For x = 0, 2, 6 the offset is (1.5 * 4 - 0.5 * 2) / 3 = 1.667 and the control lies
  // at 4.333.
  const float e = h[n - 3];
  const float d = h[n - 2];
  const float f = e / (e + d);
  const CPoint3f T = ((f - 1.0f) / e * dA + (2.0f - f) / d * dB) / 3.0f;
  m_vInControl[n - 1] = K[n - 1] - T * d;
}

void CBezierChain::ComputeInterior(std::uint32_t i) {
  const auto& K = m_vKnots;
  const auto& h = m_vParamStep;
  const std::uint32_t n = GetNumKnots();
  // Adding n first keeps the unsigned value from dropping below zero: of five knots, knot 0 has 4
  // before it, and knot 4 has 0 after it.
  const std::uint32_t p = (n + i - 1) % n;
  const std::uint32_t q = (i + 1) % n;
  const CPoint3f d0 = K[i] - K[p];
  const CPoint3f d1 = K[q] - K[i];
  const float w = h[p] / (h[p] + h[i]);
  // With equal steps the offset is a sixth of the way from the previous knot to the next. For x =
  // 0, 2, 6 it is 1, placing the controls of the middle knot at 1 and 3. Both lie on one line
  // through the knot, which makes the segments join smoothly. On a closed chain of two knots the
  // chords cancel and both controls fall on the knot.
  const CPoint3f T = ((1.0f - w) / h[p] * d0 + (w / h[i]) * d1) / 3.0f;
  m_vInControl[i] = K[i] - T * h[p];
  m_vOutControl[i] = K[i] + T * h[i];
}

void CBezierChain::ComputeSegmentLengths() {
  const std::uint32_t n = GetNumKnots();
  float total = 0.0f;
  m_vSegmentLength[0] = 0.0f;
  for (std::uint32_t i = 1; i < n; ++i) {
    m_vSegmentLength[i] = BezierArcLength(m_vKnots[i - 1], m_vOutControl[i - 1], m_vInControl[i], m_vKnots[i]);
    total += m_vSegmentLength[i];
  }
  // Coincident knots give a total of 0: the lengths stay 0 rather than 0 / 0.
  if (total > 0.0f) {
    // Lengths 2 and 6 become 0.25 and 0.75; the total of 8 is kept apart to turn fractions back
    // into lengths.
    for (std::uint32_t i = 1; i < n; ++i) m_vSegmentLength[i] /= total;
  }
  m_fTotalLength = total;
}

float CBezierChain::BezierArcLength(const CPoint3f& p0, const CPoint3f& p1, const CPoint3f& p2, const CPoint3f& p3) {
  // The derivative a·u² + b·u + c.
  const CPoint3f c = 3.0f * (p1 - p0);
  const CPoint3f b = 6.0f * (p2 - 2.0f * p1 + p0);
  const CPoint3f a = 3.0f * (p3 - 3.0f * p2 + 3.0f * p1 - p0);
  auto speed = [&](float u) { return Length(a * (u * u) + b * u + c); };
  // Fifty samples bound 49 steps.
  const float step = 1.0f / static_cast<float>(kArcSamples - 1);
  float inner = 0.0f;
  for (int k = 1; k < kArcSamples - 1; ++k) inner += speed(static_cast<float>(k) * step);
  // The two end samples count once and the inner 48 twice. At a constant speed L this gives 49
  // steps of L / 49, which is L.
  return step / 2.0f * (speed(0.0f) + speed(1.0f) + 2.0f * inner);
}

// ================================================================================================
// Evaluation
// ================================================================================================

CPoint3f CBezierChain::GetSegmentPoint(std::uint32_t segment, float t) const {
  const std::uint32_t n = GetNumKnots();
  if (n == 0) return {};
  // Must follow the test for no knots, as n - 1 would wrap round.
  if (!m_bClosed && segment >= n - 1) return m_vKnots[n - 1];
  const std::uint32_t j = (segment + 1) % n;
  // The lists may be shorter than the knots until the next computation, so they are checked as
  // well as the segment.
  if (segment >= n || segment >= m_vOutControl.size() || j >= m_vInControl.size()) return {};
  const float s = 1.0f - t;
  return (s * s * s) * m_vKnots[segment] + (3.0f * t * s * s) * m_vOutControl[segment] +
         (3.0f * t * t * s) * m_vInControl[j] + (t * t * t) * m_vKnots[j];
}

CPoint3f CBezierChain::GetCurvePoint(float t) const {
  if (m_vKnots.empty()) return {};
  // A closed polygon ends where it starts.
  return PolygonPoint(m_vKnots, m_bClosed, t, m_vKnots.front());
}

float CBezierChain::GetLength() const {
  // Limited to the knots that already have controls. Integrates afresh, so it can differ from
  // m_fTotalLength once knots have moved.
  const std::uint32_t n = std::min(GetNumKnots(), static_cast<std::uint32_t>(m_vInControl.size()));
  float length = 0.0f;
  for (std::uint32_t i = 1; i < n; ++i) {
    length += BezierArcLength(m_vKnots[i - 1], m_vOutControl[i - 1], m_vInControl[i], m_vKnots[i]);
  }
  return length;
}

CPoint3f CBezierChain::GetTangent(std::uint32_t segment, float t) const {
  const std::uint32_t n = GetNumKnots();
  if (n < 2) return {};
  // The end of a segment is treated as the start of the next, so the difference below spans the
  // knot.
  if (t == 1.0f) {
    segment += 1;
    t = 0.0f;
    // The end of a closed chain's last segment is the start of its first.
    if (m_bClosed && segment > n - 1) segment = 0;
  }
  std::uint32_t sf = segment;
  std::uint32_t sb = segment;
  float tf = t + kTangentStep;
  float tb = t - kTangentStep;
  // The backward sample falls in the previous segment: t = 0 on segment 2 samples 0.99 of segment
  // 1. At the start of an open chain there is none, so the difference is taken from knot 0
  // forwards.
  if (tb < 0.0f) {
    tb += 1.0f;
    if (sb == 0) {
      if (!m_bClosed) return Normalise(GetSegmentPoint(0, tf) - m_vKnots[0]);
      sb = n - 1;
    } else {
      sb -= 1;
    }
  }
  if (tf > 1.0f) {
    sf = segment + 1;
    tf -= 1.0f;
    if (m_bClosed && sf > n - 1) sf = 0;
    // An open chain has no segment n - 1, so the difference ends at the last knot.
    if (!m_bClosed && sf >= n - 1) return Normalise(m_vKnots[n - 1] - GetSegmentPoint(n - 2, tb));
  }
  return Normalise(GetSegmentPoint(sf, tf) - GetSegmentPoint(sb, tb));
}

CPoint3f CBezierChain::GetTangentAt(float s) const {
  const std::uint32_t n = GetNumKnots();
  if (n < 2) return {};
  const float D = 1.0f / (100.0f * static_cast<float>(n));
  // Adding 1 keeps fmod's argument positive near the start. With five knots D is 0.002, so s = 0
  // gives 0.998.
  const float back = std::fmod(s - D + 1.0f, 1.0f);
  const float fwd = std::fmod(s + D + 1.0f, 1.0f);
  if (m_bClosed) return Normalise(GetCurvePoint(fwd) - GetCurvePoint(back));
  // A backward value above s has wrapped past the start, and a forward value below s past the end.
  // An open chain must not join its ends, so the end knot stands in for that sample.
  if (s == 0.0f || back > s) return Normalise(GetCurvePoint(fwd) - m_vKnots[0]);
  if (s == 1.0f || fwd < s) return Normalise(m_vKnots[n - 1] - GetCurvePoint(back));
  return Normalise(GetCurvePoint(fwd) - GetCurvePoint(back));
}

void CBezierChain::GetSegmentAndParam(float s, std::uint32_t& segment, float& t) const {
  const std::uint32_t n = GetNumKnots();
  if (n < 2 || s == 0.0f) {
    segment = 0;
    t = 0.0f;
    return;
  }
  if (s == 1.0f) {
    segment = n - 2;
    t = 1.0f;
    return;
  }
  // Only the open segments have lengths, on a closed chain too.
  const float target = s * m_fTotalLength;
  float sum = 0.0f;
  for (std::uint32_t i = 1; i < n && i < m_vSegmentLength.size(); ++i) {
    sum += m_vSegmentLength[i];
    // A fraction exactly at a knot belongs to the segment ending there.
    if (s <= sum) {
      segment = i - 1;
      // Fractions become lengths here. With entries 0, 0.25, 0.75, a total of 8 and s = 0.4, the
      // target is 3.2, the segment is 1 and 3.2 - 2 = 1.2 remains to be walked.
      const float remaining = target - (sum - m_vSegmentLength[i]) * m_fTotalLength;
      t = remaining <= 0.0f ? 0.0f : ChordParam(segment, remaining);
      return;
    }
  }
  // Reached when s exceeds the sum, through rounding, s above 1 or a total of 0. On an open chain
  // GetSegmentPoint answers the last knot for this segment.
  segment = n - 1;
  t = 1.0f;
}

// Walks the segment by chords of parameter 0.005 until they cover `remaining`; at most 1.
float CBezierChain::ChordParam(std::uint32_t segment, float remaining) const {
  float u = 0.0f;
  float covered = 0.0f;
  CPoint3f previous = m_vKnots[segment];
  // Takes at least one step and stops at the first sample that covers the length, so the result
  // may overshoot by up to one chord.
  do {
    u += kChordStep;
    const CPoint3f sample = GetSegmentPoint(segment, u);
    covered += Length(sample - previous);
    previous = sample;
  } while (covered < remaining && u < 1.0f);
  return std::min(u, 1.0f);
}

float CBezierChain::GetArcFraction(std::uint32_t segment, float t) const {
  const std::size_t count = m_vSegmentLength.size();
  float fraction = 0.0f;
  // Sums the segments before this one, since entry i belongs to the segment ending at knot i. With
  // 0, 0.25, 0.75, segment 1 at t = 0.5 gives 0.25 + 0.5 * 0.75 = 0.625. Within a segment t is
  // taken as proportional to length.
  for (std::size_t i = 0; i <= segment && i < count; ++i) fraction += m_vSegmentLength[i];
  // The closing segment of a closed chain has no length entry.
  if (std::size_t{segment} + 1 < count) fraction += t * m_vSegmentLength[segment + 1];
  return fraction;
}

float CBezierChain::GetLengthBetween(float a, float b) const {
  auto inside = [](float f) { return f >= 0.0f && f <= 1.0f; };
  if (!inside(a) || !inside(b)) return 0.0f;
  // The order of a and b does not matter.
  return std::fabs(b - a) * m_fTotalLength;
}

}  // namespace Mirevo
