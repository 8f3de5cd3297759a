// The auto spline by hand values: the Bezier controls its knots give, points, arc lengths and
// tangents, first on the bare mathematics, then through the curve object's interface.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Math/PointOps.h"
#include "curves/spline/BezierChain.h"

namespace {

using Varnoth::Math::CPoint3f;
using Mirevo::CBezierChain;

constexpr float kTolerance = 1e-5f;

void ExpectNear(const CPoint3f& actual, const CPoint3f& expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

bool IsFinite(const CPoint3f& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// ================================================================================================
// The hand-value table
// ================================================================================================

struct SegmentProbe {
  std::uint32_t segment;
  float t;
  CPoint3f expected;
};

struct HandCase {
  const char* name;
  std::vector<CPoint3f> knots;
  bool closed;
  std::vector<CPoint3f> in;   // B_i
  std::vector<CPoint3f> out;  // C_i
  std::vector<SegmentProbe> probes;
};

constexpr float kThird = 1.0f / 3.0f;
constexpr float kSixth = 1.0f / 6.0f;

// The four-knot open case, worked by hand with every step 1/3: the start rule gives
// T = 1.5·(K1 - K0) - 0.5·(K2 - K1), the end rule T = -0.5·(K2 - K1) + 1.5·(K3 - K2), the inner
// knots T = ((K_i - K_{i-1}) + (K_{i+1} - K_i)) / 2, each control one step of T from its knot.
const std::vector<HandCase>& HandCases() {
  static const std::vector<HandCase> cases = {
      {"TwoKnots",
       {{0, 0, 0}, {3, 6, -3}},
       false,
       {{0, 0, 0}, {2, 4, -2}},
       {{1, 2, -1}, {3, 6, -3}},
       {{0, 0.5f, {1.5f, 3, -1.5f}}, {0, 0, {0, 0, 0}}, {0, 1, {3, 6, -3}}, {1, 0.3f, {3, 6, -3}}}},
      {"ThreeCollinear",
       {{0, 0, 0}, {3, 3, 0}, {6, 6, 0}},
       false,
       {{0, 0, 0}, {2, 2, 0}, {5, 5, 0}},
       {{1, 1, 0}, {4, 4, 0}, {6, 6, 0}},
       {{0, 0.25f, {0.75f, 0.75f, 0}}, {1, 0.5f, {4.5f, 4.5f, 0}}, {1, 0.9f, {5.7f, 5.7f, 0}}}},
      {"ClosedSquare",
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
       true,
       {{-kSixth, kSixth, 0}, {5 * kSixth, -kSixth, 0}, {7 * kSixth, 5 * kSixth, 0}, {kSixth, 7 * kSixth, 0}},
       {{kSixth, -kSixth, 0}, {7 * kSixth, kSixth, 0}, {5 * kSixth, 7 * kSixth, 0}, {-kSixth, 5 * kSixth, 0}},
       {{0, 0.5f, {0.5f, -0.125f, 0}},
        {1, 0.5f, {1.125f, 0.5f, 0}},
        {2, 0.5f, {0.5f, 1.125f, 0}},
        {3, 0.5f, {-0.125f, 0.5f, 0}},
        {2, 0, {1, 1, 0}},
        {3, 1, {0, 0, 0}}}},
      {"OpenAsymmetric",
       {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {3, 2, 1}},
       false,
       {{0, 0, 0}, {5 * kSixth, -kThird, 0}, {2 * kThird, 5 * kThird, -kSixth}, {2, 7 * kThird, 0.5f}},
       {{0.5f, -kThird, 0}, {7 * kSixth, kThird, 0}, {4 * kThird, 7 * kThird, kSixth}, {3, 2, 1}},
       {{1, 0.5f, {0.9375f, 1, -0.0625f}}, {2, 1, {3, 2, 1}}, {0, 0, {0, 0, 0}}}},
  };
  return cases;
}

// What a hand case reads from a spline, the bare chain or the curve object.
struct SplineView {
  std::function<CPoint3f(std::uint32_t)> in;
  std::function<CPoint3f(std::uint32_t)> out;
  std::function<CPoint3f(std::uint32_t, float)> segmentPoint;
};

void CheckHandCase(const HandCase& c, const SplineView& spline) {
  for (std::uint32_t i = 0; i < c.knots.size(); ++i) {
    ExpectNear(spline.in(i), c.in[i], kTolerance, std::string(c.name) + " B" + std::to_string(i));
    ExpectNear(spline.out(i), c.out[i], kTolerance, std::string(c.name) + " C" + std::to_string(i));
  }
  for (const SegmentProbe& probe : c.probes) {
    ExpectNear(spline.segmentPoint(probe.segment, probe.t), probe.expected, kTolerance,
               std::string(c.name) + " segment " + std::to_string(probe.segment) + " at " + std::to_string(probe.t));
  }
}

// A chain over knots of its own, controls computed.
struct TestChain {
  TestChain(std::vector<CPoint3f> k, bool c) : knots(std::move(k)), closed(c) { chain.ComputeControlPoints(); }
  std::vector<CPoint3f> knots;
  bool closed;
  CBezierChain chain{knots, closed};
};

std::unique_ptr<TestChain> MakeChain(const std::vector<CPoint3f>& knots, bool closed) {
  return std::make_unique<TestChain>(knots, closed);
}

const HandCase& FindCase(const char* name) {
  for (const HandCase& c : HandCases()) {
    if (std::string(c.name) == name) return c;
  }
  throw std::out_of_range(name);
}

std::unique_ptr<TestChain> MakeChain(const char* caseName) {
  const HandCase& c = FindCase(caseName);
  return MakeChain(c.knots, c.closed);
}

TEST(BezierChain, ControlsAndSegmentPointsMatchTheHandValues) {
  for (const HandCase& c : HandCases()) {
    const auto made = MakeChain(c.knots, c.closed);
    const CBezierChain& chain = made->chain;
    CheckHandCase(c, {[&](std::uint32_t i) { return chain.GetInControls()[i]; },
                      [&](std::uint32_t i) { return chain.GetOutControls()[i]; },
                      [&](std::uint32_t s, float t) { return chain.GetSegmentPoint(s, t); }});
    for (float step : chain.GetParamSteps()) {
      EXPECT_FLOAT_EQ(step, 1.0f / static_cast<float>(c.knots.size() - (c.closed ? 0 : 1))) << c.name;
    }
  }
}

TEST(BezierChain, TheCurvePointWalksTheKnotPolygon) {
  struct Probe {
    const char* chain;
    float t;
    CPoint3f expected;
  };
  const Probe probes[] = {
      {"ClosedSquare", 1.0f, {0, 0, 0}},          // a closed polygon ends where it starts
      {"ClosedSquare", 0.5f, {1, 1, 0}},
      {"ClosedSquare", 0.875f, {0, 0.5f, 0}},     // halfway along the closing side
      {"OpenAsymmetric", 1.0f, {3, 2, 1}},
      {"OpenAsymmetric", 0.5f, {1, 1, 0}},
      {"OpenAsymmetric", 2.0f, {3, 2, 1}},        // clamped
      {"OpenAsymmetric", -1.0f, {0, 0, 0}},
  };
  for (const Probe& probe : probes) {
    ExpectNear(MakeChain(probe.chain)->chain.GetCurvePoint(probe.t), probe.expected, kTolerance,
               std::string(probe.chain) + " at " + std::to_string(probe.t));
  }
}

// ================================================================================================
// Arc lengths
// ================================================================================================

// The derivative in Bernstein form, written apart from the chain's power form.
CPoint3f Velocity(const CPoint3f (&p)[4], double u) {
  const float a = static_cast<float>((1 - u) * (1 - u));
  const float b = static_cast<float>(2 * u * (1 - u));
  const float c = static_cast<float>(u * u);
  return 3.0f * (a * (p[1] - p[0]) + b * (p[2] - p[1]) + c * (p[3] - p[2]));
}

struct SegmentLengths {
  double trapezoid50 = 0;
  double fine = 0;
};

SegmentLengths OpenSegmentLengths(const CBezierChain& chain) {
  SegmentLengths lengths;
  const auto& K = chain.GetKnots();
  for (std::size_t i = 1; i < K.size(); ++i) {
    const CPoint3f p[4] = {K[i - 1], chain.GetOutControls()[i - 1], chain.GetInControls()[i], K[i]};
    const int samples = 50;
    for (int k = 0; k < samples; ++k) {
      const double weight = (k == 0 || k == samples - 1) ? 0.5 : 1.0;
      lengths.trapezoid50 += weight * Varnoth::Math::Length(Velocity(p, k / 49.0)) / 49.0;
    }
    const int fine = 20000;  // Simpson
    for (int k = 0; k <= fine; ++k) {
      const double weight = (k == 0 || k == fine) ? 1.0 : (k % 2 == 1 ? 4.0 : 2.0);
      lengths.fine += weight * Varnoth::Math::Length(Velocity(p, static_cast<double>(k) / fine)) / (3.0 * fine);
    }
  }
  return lengths;
}

TEST(BezierChain, TheLengthIsTheFiftySampleTrapezoidOverTheOpenSegments) {
  for (const HandCase& c : HandCases()) {
    const auto made = MakeChain(c.knots, c.closed);
    const CBezierChain& chain = made->chain;
    const SegmentLengths expected = OpenSegmentLengths(chain);
    EXPECT_NEAR(chain.GetLength(), expected.trapezoid50, 1e-5 * expected.trapezoid50) << c.name;
    EXPECT_NEAR(chain.GetLength(), expected.fine, 2e-3 * expected.fine) << c.name;
    EXPECT_FLOAT_EQ(chain.GetTotalLength(), chain.GetLength()) << c.name;
    float fractions = 0;
    for (float length : chain.GetSegmentLengths()) fractions += length;
    EXPECT_NEAR(fractions, 1.0f, 1e-6f) << c.name;
    EXPECT_EQ(chain.GetSegmentLengths()[0], 0.0f) << c.name;
  }
  // Straight pieces at constant speed: the rule is exact.
  EXPECT_NEAR(MakeChain("TwoKnots")->chain.GetLength(), std::sqrt(54.0f), 1e-5f);
  EXPECT_NEAR(MakeChain("ThreeCollinear")->chain.GetLength(), 6 * std::sqrt(2.0f), 1e-5f);
}

// Arc length along segment `segment` from its start to t, by a fine Simpson rule.
double PartialLength(const CBezierChain& chain, std::uint32_t segment, float t) {
  const auto& K = chain.GetKnots();
  const std::size_t next = (segment + 1) % K.size();
  const CPoint3f p[4] = {K[segment], chain.GetOutControls()[segment], chain.GetInControls()[next], K[next]};
  const int intervals = 2000;
  double length = 0;
  for (int k = 0; k <= intervals; ++k) {
    const double weight = (k == 0 || k == intervals) ? 1.0 : (k % 2 == 1 ? 4.0 : 2.0);
    length += weight * Varnoth::Math::Length(Velocity(p, t * static_cast<double>(k) / intervals)) * t / (3.0 * intervals);
  }
  return length;
}

TEST(BezierChain, SegmentAndParamEndsAndTheArcFractionRoundTrip) {
  for (const HandCase& c : HandCases()) {
    const auto made = MakeChain(c.knots, c.closed);
    const CBezierChain& chain = made->chain;
    const std::uint32_t n = static_cast<std::uint32_t>(c.knots.size());
    std::uint32_t segment = 99;
    float t = -1;
    chain.GetSegmentAndParam(0.0f, segment, t);
    EXPECT_EQ(segment, 0u) << c.name;
    EXPECT_EQ(t, 0.0f) << c.name;
    chain.GetSegmentAndParam(1.0f, segment, t);
    EXPECT_EQ(segment, n - 2) << c.name;  // also closed: the closing segment has no length
    EXPECT_EQ(t, 1.0f) << c.name;
    const float total = chain.GetTotalLength();
    for (float s : {0.05f, 0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 0.97f}) {
      chain.GetSegmentAndParam(s, segment, t);
      ASSERT_LT(segment, n - 1) << c.name << " at " << s;
      ASSERT_GE(t, 0.0f);
      ASSERT_LE(t, 1.0f);
      // The point found lies s of the way along the curve, to within a chord of 0.005.
      float before = 0;
      for (std::uint32_t i = 0; i <= segment; ++i) before += chain.GetSegmentLengths()[i];
      EXPECT_NEAR(before * total + PartialLength(chain, segment, t), s * total, 0.01 * total) << c.name << " at " << s;
      // The way back is linear in t within a segment: close, not exact, where the speed varies.
      EXPECT_NEAR(chain.GetArcFraction(segment, t), s, 0.06f) << c.name << " at " << s;
    }
  }
  // At constant speed the chord walk lands within one chord.
  const auto made = MakeChain("ThreeCollinear");
  const CBezierChain& straight = made->chain;
  std::uint32_t segment = 0;
  float t = 0;
  straight.GetSegmentAndParam(0.75f, segment, t);
  EXPECT_EQ(segment, 1u);
  EXPECT_NEAR(t, 0.5f, 0.0051f);
  EXPECT_NEAR(straight.GetArcFraction(1, 0.5f), 0.75f, 1e-6f);
}

TEST(BezierChain, LengthBetweenFractionsInsideTheCurveOnly) {
  const auto made = MakeChain("OpenAsymmetric");
  const CBezierChain& chain = made->chain;
  EXPECT_EQ(chain.GetLengthBetween(-0.1f, 0.5f), 0.0f);
  EXPECT_EQ(chain.GetLengthBetween(0.5f, 1.1f), 0.0f);
  EXPECT_FLOAT_EQ(chain.GetLengthBetween(0.75f, 0.25f), 0.5f * chain.GetTotalLength());
  EXPECT_FLOAT_EQ(chain.GetLengthBetween(0.0f, 1.0f), chain.GetTotalLength());
}

// ================================================================================================
// Tangents
// ================================================================================================

TEST(BezierChain, TangentsAreUnitVectorsWithTheirEndRules) {
  const float diagonal = std::sqrt(0.5f);
  struct Probe {
    const char* chain;
    bool global;  // GetTangentAt (s in t) or GetTangent (segment, t)
    std::uint32_t segment;
    float t;
    CPoint3f expected;
  };
  const Probe probes[] = {
      {"ThreeCollinear", false, 0, 0.0f, {diagonal, diagonal, 0}},   // from knot 0
      {"ThreeCollinear", false, 0, 0.5f, {diagonal, diagonal, 0}},
      {"ThreeCollinear", false, 0, 1.0f, {diagonal, diagonal, 0}},   // the next segment's start
      {"ThreeCollinear", false, 1, 1.0f, {diagonal, diagonal, 0}},   // to the last knot
      {"ThreeCollinear", false, 1, 0.995f, {diagonal, diagonal, 0}},
      {"ThreeCollinear", true, 0, 0.0f, {diagonal, diagonal, 0}},
      {"ThreeCollinear", true, 0, 0.5f, {diagonal, diagonal, 0}},
      {"ThreeCollinear", true, 0, 1.0f, {diagonal, diagonal, 0}},
      {"ClosedSquare", false, 0, 0.0f, {diagonal, -diagonal, 0}},    // wraps back to the closing segment
      {"ClosedSquare", false, 3, 1.0f, {diagonal, -diagonal, 0}},    // and forward to the first
      {"ClosedSquare", false, 1, 0.0f, {diagonal, diagonal, 0}},
      {"ClosedSquare", true, 0, 0.0f, {diagonal, -diagonal, 0}},     // on the knot polygon
      {"ClosedSquare", true, 0, 1.0f, {diagonal, -diagonal, 0}},
      {"ClosedSquare", true, 0, 0.125f, {1, 0, 0}},
      {"OpenAsymmetric", true, 0, 0.5f, {0, 1, 0}},
  };
  for (const Probe& probe : probes) {
    const auto made = MakeChain(probe.chain);
    const CBezierChain& chain = made->chain;
    const CPoint3f tangent = probe.global ? chain.GetTangentAt(probe.t) : chain.GetTangent(probe.segment, probe.t);
    const std::string what = std::string(probe.chain) + (probe.global ? " at " : " segment " + std::to_string(probe.segment) + " t ") +
                             std::to_string(probe.t);
    EXPECT_NEAR(Varnoth::Math::Length(tangent), 1.0f, 1e-5f) << what;
    ExpectNear(tangent, probe.expected, 1e-3f, what);
  }
  // Along the asymmetric curve every tangent is a unit vector pointing forward.
  const auto made = MakeChain("OpenAsymmetric");
  const CBezierChain& chain = made->chain;
  for (std::uint32_t segment = 0; segment < 3; ++segment) {
    for (float t : {0.0f, 0.004f, 0.3f, 0.996f, 1.0f}) {
      const CPoint3f tangent = chain.GetTangent(segment, t);
      EXPECT_NEAR(Varnoth::Math::Length(tangent), 1.0f, 1e-5f) << segment << " " << t;
      const CPoint3f ahead = chain.GetSegmentPoint(segment, t + 0.001f) - chain.GetSegmentPoint(segment, t);
      EXPECT_GT(Varnoth::Math::Dot(tangent, ahead), 0.0f) << segment << " " << t;
    }
  }
}

// ================================================================================================
// Degenerate chains and indexes outside the knots
// ================================================================================================

TEST(BezierChain, CoincidentKnotsGiveNoNaN) {
  const CPoint3f p{1, 2, 3};
  const std::vector<std::vector<CPoint3f>> shapes = {{p, p}, {p, p, p}, {p, p, {2, 2, 3}}, {{0, 0, 0}, p, p, {4, 0, 0}}};
  for (bool closed : {false, true}) {
    for (const auto& knots : shapes) {
      const auto made = MakeChain(knots, closed);
      const CBezierChain& chain = made->chain;
      const std::string what = std::to_string(knots.size()) + (closed ? " closed" : " open");
      for (std::uint32_t i = 0; i < knots.size(); ++i) {
        EXPECT_TRUE(IsFinite(chain.GetInControls()[i])) << what;
        EXPECT_TRUE(IsFinite(chain.GetOutControls()[i])) << what;
        EXPECT_TRUE(std::isfinite(chain.GetSegmentLengths()[i])) << what;
      }
      for (float s : {0.0f, 0.3f, 0.5f, 1.0f}) {
        std::uint32_t segment = 0;
        float t = 0;
        chain.GetSegmentAndParam(s, segment, t);
        EXPECT_TRUE(std::isfinite(t)) << what;
        EXPECT_LE(segment, knots.size() - 1) << what;
        EXPECT_TRUE(std::isfinite(chain.GetArcFraction(segment, t))) << what;
        EXPECT_TRUE(IsFinite(chain.GetTangentAt(s))) << what;
        EXPECT_TRUE(IsFinite(chain.GetTangent(0, s))) << what;
      }
    }
  }
  // All knots in one place: the lengths stay 0 and the tangent on the knot polygon is the zero
  // vector (on the Bezier segment rounding may leave a direction).
  const auto made = MakeChain({p, p}, false);
  const CBezierChain& point = made->chain;
  EXPECT_EQ(point.GetTotalLength(), 0.0f);
  EXPECT_EQ(point.GetSegmentLengths()[1], 0.0f);
  EXPECT_EQ(point.GetTangentAt(0.5f), (CPoint3f{}));
  EXPECT_LE(Varnoth::Math::Length(point.GetTangent(0, 0.5f)), 1.0f + 1e-6f);
}

TEST(BezierChain, FewerThanTwoKnotsAnswerTheStart) {
  for (bool closed : {false, true}) {
    for (std::size_t count : {0u, 1u}) {
      const auto made = MakeChain(std::vector<CPoint3f>(count, CPoint3f{5, 6, 7}), closed);
      const CBezierChain& chain = made->chain;
      std::uint32_t segment = 7;
      float t = 7;
      for (float s : {0.0f, 0.5f, 1.0f}) {
        chain.GetSegmentAndParam(s, segment, t);
        EXPECT_EQ(segment, 0u);
        EXPECT_EQ(t, 0.0f);
      }
      const CPoint3f expected = count == 0 ? CPoint3f{} : CPoint3f{5, 6, 7};
      EXPECT_EQ(chain.GetCurvePoint(0.5f), expected);
      if (closed) {
        EXPECT_TRUE(IsFinite(chain.GetSegmentPoint(0, 0.5f)));
      } else {
        EXPECT_EQ(chain.GetSegmentPoint(0, 0.5f), expected);
      }
      EXPECT_EQ(chain.GetLength(), 0.0f);
      EXPECT_EQ(chain.GetTangent(0, 0.5f), (CPoint3f{}));
      EXPECT_EQ(chain.GetTangentAt(0.5f), (CPoint3f{}));
      EXPECT_EQ(chain.GetArcFraction(3, 0.5f), 0.0f);
    }
  }
}

TEST(BezierChain, SegmentsOutsideTheChainReadNothing) {
  auto made = MakeChain("ClosedSquare");
  CBezierChain& chain = made->chain;
  EXPECT_EQ(chain.GetSegmentPoint(4, 0.5f), (CPoint3f{}));  // past the closing segment
  EXPECT_FLOAT_EQ(chain.GetArcFraction(3, 0.5f), 1.0f);     // the closing segment has no length entry
  EXPECT_FLOAT_EQ(chain.GetArcFraction(40, 0.5f), 1.0f);

  // The slots follow the knots one for one; outside them nothing moves.
  chain.InsertKnotSlot(5);
  chain.EraseKnotSlot(4);
  EXPECT_EQ(chain.GetInControls().size(), 4u);
  made->knots.insert(made->knots.begin(), CPoint3f{0.5f, -1, 0});
  chain.InsertKnotSlot(0);
  EXPECT_EQ(chain.GetInControls()[0], (CPoint3f{}));
  EXPECT_EQ(chain.GetInControls()[1], FindCase("ClosedSquare").in[0]);
  chain.ComputeControlPoints();
  EXPECT_EQ(chain.GetSegmentPoint(0, 0), (CPoint3f{0.5f, -1, 0}));
  made->knots.erase(made->knots.begin() + 2);
  chain.EraseKnotSlot(2);
  for (const auto* slots : {&chain.GetInControls(), &chain.GetOutControls()}) EXPECT_EQ(slots->size(), 4u);
  EXPECT_EQ(chain.GetParamSteps().size(), 4u);
  EXPECT_EQ(chain.GetSegmentLengths().size(), 4u);
}

}  // namespace
