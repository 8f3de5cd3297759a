// The auto spline by hand values: the Bezier controls its knots give, points, arc lengths and
// tangents, first on the bare mathematics, then through the curve object's interface; and the
// curve edited by presses through a viewport's camera rays.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Kelm/KelmNotifications.h"
#include "Math/PointOps.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/IPointsCollection.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "Voxadel/IPhysicController.h"
#include "curves/spline/BezierChain.h"
#include "grob/ViewportFixture.h"
#include "navigation/DragState.h"
#include "scenegraph/SceneGraphNode.h"

namespace {

using Varnoth::Math::CPoint3f;
using Mirevo::CBezierChain;

// Absolute, in world units. It is tight enough to tell the Bezier curve from the knot polygon: on
// OpenAsymmetric the two differ by 0.0625 in x halfway along segment 1.
constexpr float kTolerance = 1e-5f;

void ExpectNear(const CPoint3f& actual, const CPoint3f& expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// NaN and infinity both fail here. An EXPECT_NEAR against a value would need an expected point,
// which the degenerate chains do not always have.
bool IsFinite(const CPoint3f& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// ================================================================================================
// The hand-value table
// ================================================================================================

struct SegmentProbe {
  // The segment from knot i to knot i + 1. In a closed chain the last index is the closing segment
  // back to knot 0; in an open chain the last index has no segment and answers the last knot, as
  // TwoKnots probes with segment 1.
  std::uint32_t segment;
  float t;
  CPoint3f expected;
};

// One chain with its expected answers. The vectors in and out run parallel to knots, one entry a
// knot, because CheckHandCase indexes all three with the same i. The name is also the key FindCase
// looks up, so it must be unique and spelled the same in the probes.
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
  // Built once at the first call and kept to the end of the program, so the references FindCase
  // hands out stay valid. For example, knot 1 of OpenAsymmetric has T = ((1, 0, 0) + (0, 2, 0)) /
  // 2 = (0.5, 1, 0), and a third of it either way gives B1 = (5/6, -1/3, 0) and C1 = (7/6, 1/3,
  // 0). Segment 1 at 0.5 is then (K1 + 3·C1 + 3·B2 + K2) / 8, in x (1 + 3.5 + 2 + 1) / 8 = 0.9375.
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
  // Three functions are enough for the table, so the same numbers check both the chain and the
  // curve object. The lambdas capture by reference and are used only while CheckHandCase runs.
  std::function<CPoint3f(std::uint32_t)> in;
  std::function<CPoint3f(std::uint32_t)> out;
  std::function<CPoint3f(std::uint32_t, float)> segmentPoint;
};

// Each message carries the case name and the knot or segment index, since one test runs through
// the whole table and the failing line alone would not tell which case it was.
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
  // The body runs after the member initialisers, so the chain is already tied to the knots when
  // the controls are computed.
  TestChain(std::vector<CPoint3f> k, bool c) : knots(std::move(k)), closed(c) { chain.ComputeControlPoints(); }
  std::vector<CPoint3f> knots;
  bool closed;
  // Declared after knots and closed, because members are built in the order of declaration. The
  // chain reads the knots in place: tests change the vector and recompute without handing it over
  // again.
  CBezierChain chain{knots, closed};
};

std::unique_ptr<TestChain> MakeChain(const std::vector<CPoint3f>& knots, bool closed) {
  // On the heap so that the object never moves: the chain inside refers to the knots beside it,
  // and a copied or moved TestChain would leave it reading the old ones.
  return std::make_unique<TestChain>(knots, closed);
}

const HandCase& FindCase(const char* name) {
  for (const HandCase& c : HandCases()) {
    if (std::string(c.name) == name) return c;
  }
  // A misspelled case name ends the test with this exception, which gtest reports as a failure,
  // instead of passing on an empty case.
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
    // The lambdas index the control vectors directly, so a vector shorter than the knots would be
    // read past its end; the chain has to keep one slot for each knot.
    CheckHandCase(c, {[&](std::uint32_t i) { return chain.GetInControls()[i]; },
                      [&](std::uint32_t i) { return chain.GetOutControls()[i]; },
                      [&](std::uint32_t s, float t) { return chain.GetSegmentPoint(s, t); }});
    for (float step : chain.GetParamSteps()) {
      // The steps are uniform over the parameter range: an open chain of four knots has three
      // segments and steps of 1/3, the closed square has four and steps of 1/4. Each slot carries
      // the step, also the one of an open chain's last knot.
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
  // GetCurvePoint follows the straight sides between the knots, not the Bezier segments. For the
  // closed square 0.875 · 4 = 3.5, halfway along side 3 from (0, 1, 0) to (0, 0, 0). For
  // OpenAsymmetric 0.5 · 3 = 1.5, halfway from (1, 0, 0) to (1, 2, 0), so (1, 1, 0), where the
  // Bezier segment passes through (0.9375, 1, -0.0625).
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
  // The three weights sum to 1 for every u, so equal control differences give a constant speed. In
  // TwoKnots each difference is (1, 2, -1), hence the speed is 3·√6 = √54 along the whole segment.
  const float a = static_cast<float>((1 - u) * (1 - u));
  const float b = static_cast<float>(2 * u * (1 - u));
  const float c = static_cast<float>(u * u);
  return 3.0f * (a * (p[1] - p[0]) + b * (p[2] - p[1]) + c * (p[3] - p[2]));
}

// The same length measured twice: trapezoid50 repeats the rule the chain is expected to use and is
// compared closely, fine stands for the true length and is compared loosely.
struct SegmentLengths {
  double trapezoid50 = 0;
  double fine = 0;
};

SegmentLengths OpenSegmentLengths(const CBezierChain& chain) {
  SegmentLengths lengths;
  const auto& K = chain.GetKnots();
  // Pairs each knot with the one before it, so the closing segment of a closed chain is left out,
  // as the chain's own length leaves it out: the closed square counts three sides.
  for (std::size_t i = 1; i < K.size(); ++i) {
    const CPoint3f p[4] = {K[i - 1], chain.GetOutControls()[i - 1], chain.GetInControls()[i], K[i]};
    const int samples = 50;
    for (int k = 0; k < samples; ++k) {
      // 50 samples span 49 intervals. The two ends count half, so the weights sum to 49 and,
      // divided by 49, to 1; that is why constant speed gives the exact length.
      const double weight = (k == 0 || k == samples - 1) ? 0.5 : 1.0;
      lengths.trapezoid50 += weight * Varnoth::Math::Length(Velocity(p, k / 49.0)) / 49.0;
    }
    // Simpson's rule needs an even number of intervals. The weights run 1, 4, 2, 4, ..., 4, 1 and
    // sum to three times the interval count, which the divisor 3 · fine takes back out.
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
    // Relative tolerances: 1e-5 only allows for float rounding within the same rule, while 2e-3
    // allows for what 50 samples miss on a segment whose speed varies.
    EXPECT_NEAR(chain.GetLength(), expected.trapezoid50, 1e-5 * expected.trapezoid50) << c.name;
    EXPECT_NEAR(chain.GetLength(), expected.fine, 2e-3 * expected.fine) << c.name;
    EXPECT_FLOAT_EQ(chain.GetTotalLength(), chain.GetLength()) << c.name;
    float fractions = 0;
    // The entries are fractions of the total, not lengths. Entry i belongs to the segment that
    // ends at knot i, so entry 0 is 0; ThreeCollinear has 0, 0.5, 0.5.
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
  // Wraps to knot 0 for the closing segment, so that the four control points can be picked the
  // same way for every segment.
  const std::size_t next = (segment + 1) % K.size();
  const CPoint3f p[4] = {K[segment], chain.GetOutControls()[segment], chain.GetInControls()[next], K[next]};
  const int intervals = 2000;
  double length = 0;
  for (int k = 0; k <= intervals; ++k) {
    const double weight = (k == 0 || k == intervals) ? 1.0 : (k % 2 == 1 ? 4.0 : 2.0);
    // The samples cover 0 to t instead of 0 to 1, so each interval is t / 2000 wide; that is where
    // the factor t comes from. With t = 0 the sum is 0.
    length += weight * Varnoth::Math::Length(Velocity(p, t * static_cast<double>(k) / intervals)) * t / (3.0 * intervals);
  }
  return length;
}

TEST(BezierChain, SegmentAndParamEndsAndTheArcFractionRoundTrip) {
  for (const HandCase& c : HandCases()) {
    const auto made = MakeChain(c.knots, c.closed);
    const CBezierChain& chain = made->chain;
    const std::uint32_t n = static_cast<std::uint32_t>(c.knots.size());
    // Neither 99 nor -1 is a possible answer, so a call that leaves its outputs unwritten is
    // noticed.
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
      // Stops the test at a segment out of range, since the index is used below to read the
      // segment lengths and the control points.
      ASSERT_LT(segment, n - 1) << c.name << " at " << s;
      ASSERT_GE(t, 0.0f);
      ASSERT_LE(t, 1.0f);
      // The point found lies s of the way along the curve, to within a chord of 0.005.
      float before = 0;
      // Sums the fractions of the segments before the one found. In ThreeCollinear, s = 0.75 finds
      // segment 1: entries 0 and 1 give 0.5, and half of segment 1 adds the missing 0.25.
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
  // One chord is 0.005 in t; the extra 0.0001 is for rounding.
  EXPECT_NEAR(t, 0.5f, 0.0051f);
  // Half of the curve lies before segment 1, and t = 0.5 adds half of its own half: 0.5 + 0.5 ·
  // 0.5 = 0.75.
  EXPECT_NEAR(straight.GetArcFraction(1, 0.5f), 0.75f, 1e-6f);
}

TEST(BezierChain, LengthBetweenFractionsInsideTheCurveOnly) {
  const auto made = MakeChain("OpenAsymmetric");
  const CBezierChain& chain = made->chain;
  // A fraction outside 0 to 1 makes the answer 0; it is not clamped, as a clamp would give 0.5 of
  // the total here. The order of the two fractions does not matter: 0.75 and 0.25 give the same
  // half of the length as the other way round.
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
  // The expected directions follow from the knots. At knot 0 of the closed square the side coming
  // in runs along (0, -1, 0) and the one going out along (1, 0, 0); their mean (0.5, -0.5, 0)
  // normalised is (√0.5, -√0.5, 0). The global form follows the knot polygon: for OpenAsymmetric
  // at 0.5 that is (0, 1, 0), while the Bezier segment there points to about (-0.15, 0.99, -0.05),
  // far outside the tolerance.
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
    // The global form ignores the segment column, so its rows carry 0 there.
    const CPoint3f tangent = probe.global ? chain.GetTangentAt(probe.t) : chain.GetTangent(probe.segment, probe.t);
    const std::string what = std::string(probe.chain) + (probe.global ? " at " : " segment " + std::to_string(probe.segment) + " t ") +
                             std::to_string(probe.t);
    // Checked apart from the direction and more tightly, so that a vector that points right but is
    // not normalised is still reported.
    EXPECT_NEAR(Varnoth::Math::Length(tangent), 1.0f, 1e-5f) << what;
    ExpectNear(tangent, probe.expected, 1e-3f, what);
  }
  // Along the asymmetric curve every tangent is a unit vector pointing forward.
  const auto made = MakeChain("OpenAsymmetric");
  const CBezierChain& chain = made->chain;
  for (std::uint32_t segment = 0; segment < 3; ++segment) {
    // 0.004 and 0.996 lie close to the ends, where the end rules of the tangent have to join the
    // inner part without a flip.
    for (float t : {0.0f, 0.004f, 0.3f, 0.996f, 1.0f}) {
      const CPoint3f tangent = chain.GetTangent(segment, t);
      EXPECT_NEAR(Varnoth::Math::Length(tangent), 1.0f, 1e-5f) << segment << " " << t;
      // At t = 1 the second point is taken at 1.001, past the end of the segment. The check
      // therefore relies on GetSegmentPoint not stopping at 1: a clamped point would make this
      // vector zero and the dot product with it 0.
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
  // In turn: all knots equal, two and three of them; a repeated knot at the start; and a repeated
  // knot in the middle with real segments on both sides. The first two have a total length of 0,
  // which is what a division by the length would stumble over; the others have a single segment of
  // length 0 among longer ones.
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
        // Allows the closing segment too; for degenerate knots the test asks for an index in
        // range, not for a certain one.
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
  // Accepts both outcomes on the Bezier segment, a zero vector or a unit vector, but nothing
  // longer.
  EXPECT_LE(Varnoth::Math::Length(point.GetTangent(0, 0.5f)), 1.0f + 1e-6f);
}

TEST(BezierChain, FewerThanTwoKnotsAnswerTheStart) {
  for (bool closed : {false, true}) {
    for (std::size_t count : {0u, 1u}) {
      // Parentheses on purpose: they ask for count copies of the point, so one loop covers the
      // empty chain and the single knot.
      const auto made = MakeChain(std::vector<CPoint3f>(count, CPoint3f{5, 6, 7}), closed);
      const CBezierChain& chain = made->chain;
      std::uint32_t segment = 7;
      float t = 7;
      for (float s : {0.0f, 0.5f, 1.0f}) {
        chain.GetSegmentAndParam(s, segment, t);
        EXPECT_EQ(segment, 0u);
        EXPECT_EQ(t, 0.0f);
      }
      // The start is the single knot or, without knots, the origin.
      const CPoint3f expected = count == 0 ? CPoint3f{} : CPoint3f{5, 6, 7};
      EXPECT_EQ(chain.GetCurvePoint(0.5f), expected);
      // An open chain answers its start here. For a closed one the test asks only for a finite
      // point and fixes no value.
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
  // The closed square has segments 0 to 3, so 4 is the first index outside. Points outside answer
  // the origin, arc fractions outside answer the whole curve.
  EXPECT_EQ(chain.GetSegmentPoint(4, 0.5f), (CPoint3f{}));  // past the closing segment
  EXPECT_FLOAT_EQ(chain.GetArcFraction(3, 0.5f), 1.0f);     // the closing segment has no length entry
  EXPECT_FLOAT_EQ(chain.GetArcFraction(40, 0.5f), 1.0f);

  // The slots follow the knots one for one; outside them nothing moves.
  chain.InsertKnotSlot(5);
  chain.EraseKnotSlot(4);
  EXPECT_EQ(chain.GetInControls().size(), 4u);
  // The caller changes the knots and then tells the chain, at the same index, so that slots and
  // knots pair up again. Until the controls are computed the new slot is zero and the old controls
  // have only moved: the former B0 is now at index 1.
  made->knots.insert(made->knots.begin(), CPoint3f{0.5f, -1, 0});
  chain.InsertKnotSlot(0);
  EXPECT_EQ(chain.GetInControls()[0], (CPoint3f{}));
  EXPECT_EQ(chain.GetInControls()[1], FindCase("ClosedSquare").in[0]);
  chain.ComputeControlPoints();
  EXPECT_EQ(chain.GetSegmentPoint(0, 0), (CPoint3f{0.5f, -1, 0}));
  // Five knots are left down to four again; every slot vector has to shrink with them, which the
  // sizes below confirm one by one.
  made->knots.erase(made->knots.begin() + 2);
  chain.EraseKnotSlot(2);
  for (const auto* slots : {&chain.GetInControls(), &chain.GetOutControls()}) EXPECT_EQ(slots->size(), 4u);
  EXPECT_EQ(chain.GetParamSteps().size(), 4u);
  EXPECT_EQ(chain.GetSegmentLengths().size(), 4u);
}

// ================================================================================================
// The curve object
// ================================================================================================

using Varnoth::AutoPtr;
using Varnoth::Long;
using Varnoth::ULong;
using Mirevo::I3DAutoSpline;

constexpr ULong kAutoSplineClass = 225678;

// Another interface of the same object.
template <class T, class U>
AutoPtr<T> As(U* object) {
  // The two steps matter: the inner AutoPtr holds the object while the outer one asks it for T.
  // The interfaces are separate bases of the object, so a plain cast between their pointers would
  // not do. The argument must be a raw pointer, because template deduction does not convert an
  // AutoPtr.
  return AutoPtr<T>(AutoPtr<U>(object));
}

class AutoSplineObject : public ViewportTesting::ViewportFixture {
protected:
  AutoPtr<I3DAutoSpline> MakeSpline() {
    AutoPtr<I3DAutoSpline> spline(kernel.CreateObject(kAutoSplineClass));
    // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value. A
    // test therefore asserts on the returned pointer itself before using it; the logged lines go
    // into the message to show why the kernel made nothing.
    EXPECT_NE(spline.Get(), nullptr) << ::testing::PrintToString(logger.lines);
    return spline;
  }
  AutoPtr<I3DAutoSpline> MakeSpline(const std::vector<CPoint3f>& knots, bool closed) {
    AutoPtr<I3DAutoSpline> spline = MakeSpline();
    if (spline == nullptr) return spline;
    for (const CPoint3f& knot : knots) spline->AddPoint(knot);
    if (closed) spline->Close();
    // Last, after the knots and the closed state are final, so that the controls and the drawn
    // line belong to the complete curve.
    spline->Update();
    return spline;
  }
  // The control points the curve shows, through its second drawn sub-object.
  static AutoPtr<Mirevo::IPointsCollection> ControlPointsOf(I3DAutoSpline* spline) {
    auto client = As<Varnoth::Render::IRenderSystemClient>(spline);
    Varnoth::Render::IRenderSystemClient* points = nullptr;
    Varnoth::Math::CTransformf transform;
    // Index 1 is the control points and index 0 the line. The client comes back as a raw pointer
    // and goes through ICommon to be asked for the collection interface.
    client->GetSubObject(1, points, transform);
    return AutoPtr<Mirevo::IPointsCollection>(AutoPtr<Varnoth::ICommon>(points));
  }
  static const Mirevo::CSuperSimpleMesh& LineOf(I3DAutoSpline* spline) {
    auto client = As<Varnoth::Render::IRenderSystemClient>(spline);
    Varnoth::Render::IRenderSystemClient* line = nullptr;
    Varnoth::Math::CTransformf transform;
    client->GetSubObject(0, line, transform);
    // The cast is unchecked and holds only as long as sub-object 0 is the line mesh. The mesh
    // belongs to the curve, so the reference must not be used after the spline is released.
    return *static_cast<Mirevo::CSuperSimpleMesh*>(line);
  }
};

TEST_F(AutoSplineObject, AnswersItsInterfacesOnOneSubObject) {
  AutoPtr<I3DAutoSpline> spline = MakeSpline();
  ASSERT_NE(spline.Get(), nullptr);
  EXPECT_EQ(spline->GetImplID(), kAutoSplineClass);
  // Callers cast the pointer they get to the interface they asked for, so it has to be the address
  // of that very base. A spline answers I3DCurve but not I3DPolyline, by which the two kinds of
  // curve can be told apart.
  EXPECT_EQ(spline->GetInterface(Mirevo::I3DCurve::iid), static_cast<Mirevo::I3DCurve*>(spline.Get()));
  EXPECT_EQ(spline->GetInterface(I3DAutoSpline::iid), spline.Get());
  EXPECT_EQ(spline->GetInterface(Mirevo::I3DPolyline::iid), nullptr);
  EXPECT_NE(spline->GetInterface(Varnoth::Render::IRenderSystemClient::iid), nullptr);
  EXPECT_NE(spline->GetInterface(Varnoth::Voxadel::IPhysicController::iid), nullptr);
  EXPECT_STREQ(spline->GetEditionToolName(), "3DAutoSplineEditionTool");
  ULong subdivisions = 0;
  spline->GetSubdivisionCount(subdivisions);
  EXPECT_EQ(subdivisions, 8u);
  EXPECT_EQ(spline->GetNumSubdivisions(), 8u);
}

TEST_F(AutoSplineObject, TheHandValuesHoldThroughTheCurve) {
  for (const HandCase& c : HandCases()) {
    AutoPtr<I3DAutoSpline> spline = MakeSpline(c.knots, c.closed);
    ASSERT_NE(spline.Get(), nullptr);
    CheckHandCase(c, {[&](std::uint32_t i) {
                        CPoint3f out;
                        // Inside the knots the call returns the index it was given; outside it
                        // returns the knot count, so a caller can tell the two apart without
                        // another call.
                        EXPECT_EQ(spline->GetInControlPoint(static_cast<Long>(i), out), static_cast<Long>(i));
                        return out;
                      },
                      [&](std::uint32_t i) {
                        CPoint3f out;
                        spline->GetOutControlPoint(static_cast<Long>(i), out);
                        return out;
                      },
                      [&](std::uint32_t s, float t) { return spline->GetSegmentPoint(s, t); }});
    // A bare chain over the same knots gives the reference for the lengths, so this test only has
    // to show that the object passes them through unchanged.
    const auto made = MakeChain(c.knots, c.closed);
    EXPECT_FLOAT_EQ(spline->GetLength(), made->chain.GetLength()) << c.name;
    // The knot polygon's end: knot 0 when closed, the last knot when open.
    EXPECT_EQ(spline->GetCurvePoint(1.0f), c.closed ? c.knots.front() : c.knots.back()) << c.name;
    const ULong n = static_cast<ULong>(c.knots.size());
    ULong segment = 99;
    float t = -1;
    spline->GetSegmentAndParam(1.0f, segment, t);
    EXPECT_EQ(segment, n - 2) << c.name;
    EXPECT_EQ(t, 1.0f) << c.name;
    float fraction = -1;
    spline->GetArcFraction(0, 1.0f, fraction);
    // The end of segment 0 is the sum of entries 0 and 1 of the fractions, and entry 0 is 0: 0.5
    // for ThreeCollinear, 1 for TwoKnots.
    EXPECT_FLOAT_EQ(fraction, made->chain.GetSegmentLengths()[1]) << c.name;
    float between = -1;
    spline->GetLengthBetween(-0.1f, 0.5f, between);
    EXPECT_EQ(between, 0.0f) << c.name;
    spline->GetLengthBetween(0.0f, 1.0f, between);
    EXPECT_FLOAT_EQ(between, made->chain.GetTotalLength()) << c.name;
    CPoint3f tangent;
    spline->GetTangent(0, 0.0f, tangent);
    EXPECT_NEAR(Varnoth::Math::Length(tangent), 1.0f, 1e-5f) << c.name;
    spline->GetTangentAt(0.5f, tangent);
    EXPECT_NEAR(Varnoth::Math::Length(tangent), 1.0f, 1e-5f) << c.name;
  }
}

TEST_F(AutoSplineObject, InsertsAtThePositionGiven) {
  AutoPtr<I3DAutoSpline> spline = MakeSpline(FindCase("ThreeCollinear").knots, false);
  ASSERT_NE(spline.Get(), nullptr);
  // Where the polyline would put it second, the spline puts it first.
  EXPECT_EQ(spline->InsertPoint(0, {-3, -3, 0}), 4u);
  EXPECT_EQ(spline->GetPoint(0), (CPoint3f{-3, -3, 0}));
  EXPECT_EQ(spline->InsertPoint(4, {9, 9, 0}), 5u);  // n appends
  EXPECT_EQ(spline->GetPoint(4), (CPoint3f{9, 9, 0}));
  EXPECT_EQ(spline->InsertPoint(6, {1, 1, 1}), 5u);  // above n: nothing
  EXPECT_EQ(spline->GetNumPoints(), 5u);
  spline->Update();
  // The new knots got controls of their own: the line stays straight through them.
  CPoint3f in;
  spline->GetInControlPoint(4, in);
  EXPECT_NEAR(in.x, in.y, 1e-5f);
  // The knots are now -3, 0, 3, 6, 9 on the diagonal. The end tangent is -0.5 · 3 + 1.5 · 3 = 3, a
  // third of it is 1, so the incoming control of the last knot lies at 9 - 1 = 8.
  EXPECT_NEAR(in.x, 8.0f, 1e-5f);
}

TEST_F(AutoSplineObject, ControlPointOutsideTheKnotsAnswersTheCountAndWritesNothing) {
  AutoPtr<I3DAutoSpline> spline = MakeSpline(FindCase("ClosedSquare").knots, true);
  ASSERT_NE(spline.Get(), nullptr);
  // The first index past the end, a negative one and one far off. The answer 4 is no valid index
  // of four knots, and the 7s show that the output is left alone.
  for (Long index : {Long{4}, Long{-1}, Long{100}}) {
    CPoint3f out{7, 7, 7};
    EXPECT_EQ(spline->GetInControlPoint(index, out), 4) << index;
    EXPECT_EQ(spline->GetOutControlPoint(index, out), 4) << index;
    EXPECT_EQ(out, (CPoint3f{7, 7, 7})) << index;
  }
}

TEST_F(AutoSplineObject, DeletingAKnotMovesTheControlPointsDown) {
  const std::vector<CPoint3f> knots = FindCase("OpenAsymmetric").knots;
  AutoPtr<I3DAutoSpline> spline = MakeSpline(knots, false);
  ASSERT_NE(spline.Get(), nullptr);
  // Taken before the deletion and kept, so the test also shows that the curve goes on using the
  // same collection instead of making a new one.
  AutoPtr<Mirevo::IPointsCollection> points = ControlPointsOf(spline);
  ASSERT_NE(points.Get(), nullptr);
  ASSERT_EQ(points->GetNumPoints(), 4u);
  spline->DeletePoint(1);
  spline->DeletePoint(3);  // outside the knots now: nothing
  ASSERT_EQ(spline->GetNumPoints(), 3u);
  ASSERT_EQ(points->GetNumPoints(), 3u);
  for (ULong i = 0; i < 3; ++i) {
    // Knot 1 is gone: index 0 is still knot 0, and indexes 1 and 2 are the former knots 2 and 3.
    // The collection is a second copy of the positions and has to drop the same entry, or a picked
    // control point would stand for the wrong knot.
    const CPoint3f expected = knots[i == 0 ? 0 : i + 1];
    EXPECT_EQ(spline->GetPoint(i), expected) << i;
    ASSERT_NE(points->GetPoint(i), nullptr);
    EXPECT_EQ(*points->GetPoint(i), expected) << i;
  }
  // Three knots left: the controls follow them at the next computation.
  spline->ComputeControlPoints();
  CPoint3f out;
  // Index 3 was valid before the deletion; now it is outside and answers the count, 3.
  EXPECT_EQ(spline->GetOutControlPoint(3, out), 3);
}

TEST_F(AutoSplineObject, OnlyTheEditionModeReachesTheControlPoints) {
  AutoPtr<I3DAutoSpline> spline = MakeSpline(FindCase("TwoKnots").knots, false);
  ASSERT_NE(spline.Get(), nullptr);
  AutoPtr<Mirevo::IEditionMode> curve(spline);
  AutoPtr<Mirevo::IEditionMode> points(ControlPointsOf(spline));
  ASSERT_NE(points.Get(), nullptr);
  // Read before the curve is changed, because the test wants them unchanged and need not know what
  // the collection starts with.
  const auto pointsDirection = points->GetDirectionMode();
  Varnoth::Math::CTransformf frame;
  const auto pointsCoordRef = points->GetCoordRefMode(frame);
  curve->SetEditionMode(Mirevo::EditionModeType{4});
  curve->SetDirectionMode(Mirevo::EditionModeDirection{3});
  curve->SetCoordRefMode(Mirevo::EditionModeCoordRef{0}, Varnoth::Math::CTransformf::Identity());
  EXPECT_EQ(points->GetEditionMode(), Mirevo::EditionModeType{4});
  EXPECT_EQ(curve->GetDirectionMode(), Mirevo::EditionModeDirection{3});
  EXPECT_EQ(points->GetDirectionMode(), pointsDirection);
  EXPECT_EQ(curve->GetCoordRefMode(frame), Mirevo::EditionModeCoordRef{0});
  EXPECT_EQ(points->GetCoordRefMode(frame), pointsCoordRef);
}

TEST_F(AutoSplineObject, DrawsItsSegmentsInPiecesWithoutSegmentColours) {
  for (const HandCase& c : HandCases()) {
    AutoPtr<I3DAutoSpline> spline = MakeSpline(c.knots, c.closed);
    ASSERT_NE(spline.Get(), nullptr);
    spline->SetColor(0xFF102030);
    spline->SetSegmentColor(0, 0xFFFF0000);  // kept, runs Update, not drawn
    EXPECT_TRUE(spline->HasSegmentColors());
    EXPECT_EQ(spline->GetSegmentColor(0), 0xFFFF0000u);
    const Mirevo::CSuperSimpleMesh& line = LineOf(spline);
    const ULong n = static_cast<ULong>(c.knots.size());
    // Eight pieces a segment and two vertices a piece: OpenAsymmetric has 3 · 8 = 24 pieces and 48
    // vertices, the closed square 4 · 8 = 32 and 64, its closing segment included.
    const ULong pieces = (c.closed ? n : n - 1) * 8;
    ASSERT_EQ(line.GetNumVertices(), 2 * pieces) << c.name;
    for (ULong w = 0; w < pieces; ++w) {
      // Piece 13, for example, is in segment 1 and runs from t = 5/8 to 6/8. Those fractions are
      // exact in a float, so the points can be compared for equality.
      const ULong segment = w / 8;
      const float f = static_cast<float>(w % 8);
      CPoint3f from, to;
      line.GetVertex(2 * w, from);
      line.GetVertex(2 * w + 1, to);
      EXPECT_EQ(from, spline->GetSegmentPoint(segment, f / 8.0f)) << c.name << " piece " << w;
      EXPECT_EQ(to, spline->GetSegmentPoint(segment, (f + 1.0f) / 8.0f)) << c.name << " piece " << w;
      EXPECT_EQ(line.GetColor(0, 2 * w), 0xFF102030u) << c.name << " piece " << w;
      // Neighbouring pieces do not share vertices, so the index list simply counts up.
      EXPECT_EQ(line.GetIndex(2 * w + 1), 2 * w + 1) << c.name;
    }
  }
}

TEST_F(AutoSplineObject, DegenerateCurvesDrawNothingOrFiniteLines) {
  AutoPtr<I3DAutoSpline> empty = MakeSpline({}, false);
  ASSERT_NE(empty.Get(), nullptr);
  // LineOf asks for sub-object 0 directly and gets the mesh even though the empty curve reports no
  // sub-objects, as checked below.
  EXPECT_EQ(LineOf(empty).GetNumVertices(), 0u);
  EXPECT_EQ(empty->GetLength(), 0.0f);
  EXPECT_EQ(empty->GetPoint(0), (CPoint3f{}));
  EXPECT_EQ(empty->GetSegmentPoint(0, 0.5f), (CPoint3f{}));
  // Both calls name a knot that does not exist; they must neither fail nor create one.
  empty->DeletePoint(0);
  empty->SetPoint(0, {1, 1, 1});
  EXPECT_EQ(empty->GetNumPoints(), 0u);
  auto client = As<Varnoth::Render::IRenderSystemClient>(empty.Get());
  EXPECT_EQ(client->GetNumSubObjects(nullptr), 0u);

  // The first press of the creation tool gives two equal knots.
  const CPoint3f p{0.5f, 0.5f, 0};
  for (bool closed : {false, true}) {
    AutoPtr<I3DAutoSpline> spline = MakeSpline({p, p}, closed);
    ASSERT_NE(spline.Get(), nullptr);
    const Mirevo::CSuperSimpleMesh& line = LineOf(spline);
    // Without vertices the loop below would check nothing and pass.
    ASSERT_GT(line.GetNumVertices(), 0u);
    for (ULong v = 0; v < line.GetNumVertices(); ++v) {
      CPoint3f vertex;
      line.GetVertex(v, vertex);
      EXPECT_TRUE(IsFinite(vertex)) << v;
    }
    ULong segment = 0;
    float t = 0;
    spline->GetSegmentAndParam(0.5f, segment, t);
    EXPECT_TRUE(std::isfinite(t));
    CPoint3f tangent;
    spline->GetTangentAt(0.5f, tangent);
    EXPECT_EQ(tangent, (CPoint3f{}));
  }
}

// ================================================================================================
// Edited through a viewport
// ================================================================================================

// What a curve passes on, written "name a=1 b=2" with each parameter's name and value.
class CNotificationLog : public Varnoth::CObject<Varnoth::CBaseObject, Mirevo::INotifyGenerator> {
public:
  const char* GetName() override { return "NotificationLog"; }
  // The log is the end of the line: it connects to nobody and forwards nothing, only what the
  // curve hands to GetNotification is recorded.
  void ConnectObject(INotifyGenerator*) override {}
  void DisconnectObject(INotifyGenerator*) override {}
  void SendNotification(const char*, Mirevo::CNotificationParameters*) override {}
  void GetNotification(const char* name, Mirevo::CNotificationParameters* params) override {
    std::string line = name;
    if (params != nullptr) {
      // Reads every value as a Long, which fits the indexes the curve's notifications carry.
      for (const auto& param : *params) line += " " + param.GetName() + "=" + std::to_string(param.GetLong());
    }
    lines.push_back(line);
  }
  std::vector<std::string> lines;
};

// The viewport's own camera is orthographic, 4 by 3 units in an 800 by 600 window, looking along
// +z; presses reach the curve through the navigation handler's pick and its event dispatch.
class AutoSplineInViewport : public AutoSplineObject {
protected:
  using MouseMsg = Varnoth::Kelm::CMouseMsgNotificationInfo;

  void SetUp() override {
    // First, since the fixture below provides the kernel the viewport is made with; TearDown goes
    // the other way and disconnects before the base cleans up.
    AutoSplineObject::SetUp();
    viewport = MakeViewport();
    ASSERT_NE(viewport, nullptr);
    viewport->Connect();
  }
  void TearDown() override {
    // TearDown also runs when an ASSERT in SetUp failed, so the viewport may be null here.
    if (viewport != nullptr) viewport->Disconnect();
    // The drag state is the library's: a test that failed mid-drag must not leave it to the next.
    Mirevo::LibraryDrag() = {};
    Mirevo::CViewport::ReleaseMouse();
    AutoSplineObject::TearDown();
  }

  // The curve in a node of its own under the scene root, in an edition mode.
  void Hang(I3DAutoSpline* spline, Long mode) {
    // The node keeps its identity transform and so adds no shift of its own between knot and world
    // coordinates. The edition mode decides what a press does in the tests: 2 drags a knot, 4
    // inserts one on the line, 5 deletes one.
    AutoPtr<Mirevo::ISceneGraphNode> node(new Mirevo::CSceneGraphNode);
    node->Release();
    node->SetContent(As<Varnoth::Render::IRenderSystemClient>(spline));
    viewport->GetSceneRoot()->AddChild(node);
    As<Mirevo::IEditionMode>(spline)->SetEditionMode(Mirevo::EditionModeType{mode});
  }

  // The notifications the curve passes on, from now.
  AutoPtr<CNotificationLog> Listen(I3DAutoSpline* spline) {
    AutoPtr<CNotificationLog> log(new CNotificationLog);
    log->Release();
    As<Mirevo::INotifyGenerator>(spline)->ConnectObject(log);
    return log;
  }

  struct Pixel {
    Long x, y;
  };
  // The pixel where a world point projects.
  Pixel PixelOf(const CPoint3f& world) {
    Varnoth::Math::CPoint2f screen;
    viewport->GetCamera()->GetProjectedPoint(world, screen);
    // Screen coordinates run from -1 to 1 with y up, pixels from the upper left corner with y
    // down. World (1, 0, 0) is at screen x = 0.5 and so at pixel (600, 300). Rounding costs up to
    // half a pixel, 0.0025 units.
    return {static_cast<Long>(std::lround((screen.x + 1.0f) * 400.0f)), static_cast<Long>(std::lround((1.0f - screen.y) * 300.0f))};
  }
  // The world point a pixel sees at depth 0.
  static CPoint3f WorldAt(Pixel p) { return {p.x / 200.0f - 2.0f, 1.5f - p.y / 200.0f, 0.0f}; }

  void Send(Long type, Pixel at) {
    MouseMsg record;
    // Callers pass the type as a number; the record wants its enum. Both coordinates are window
    // pixels.
    record.type = static_cast<MouseMsg::MouseMsgType>(type);
    record.x = at.x;
    record.y = at.y;
    kelm->Send(record);
  }
  // A press and release at the pixel where a world point projects.
  void ClickAt(const CPoint3f& world) {
    const Pixel at = PixelOf(world);
    Send(MouseMsg::eLButtonDown, at);
    Send(MouseMsg::eLButtonUp, at);
  }

  Mirevo::CViewport* viewport = nullptr;
};

TEST_F(AutoSplineInViewport, APressOnTheLineInsertsByTheSplinesRule) {
  struct Case {
    const char* name;
    std::vector<CPoint3f> knots;
    bool closed;
    ULong segment;  // where the press lands
    float t;
    ULong position;  // where the knot goes
  };
  const std::vector<CPoint3f> line = {{-1.5f, 0, 0}, {0, 0, 0}, {1.5f, 0, 0}};
  const std::vector<CPoint3f> square = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  // A press in segment s inserts at s + 1, between the two knots that bound it. The piece at 0.96
  // is the eighth of the last segment; inserting at n - 1 = 2 keeps the end knot last. The closing
  // segment of four knots has s + 1 = 4, which appends.
  const Case cases[] = {
      {"first segment", line, false, 0, 0.45f, 1},      // segment s: at s + 1
      {"second segment", line, false, 1, 0.3f, 2},
      {"last piece", line, false, 1, 0.96f, 2},          // before the last knot (n - 1)
      {"closing segment", square, true, 3, 0.5f, 4},    // appended (n)
      {"inner segment", square, true, 1, 0.5f, 2},
  };
  for (const Case& c : cases) {
    AutoPtr<I3DAutoSpline> spline = MakeSpline(c.knots, c.closed);
    ASSERT_NE(spline.Get(), nullptr);
    Hang(spline, 4);
    AutoPtr<CNotificationLog> log = Listen(spline);
    // Taken from the Bezier segment, not from the side of the polygon: for the closing segment of
    // the square it is (-1.25, 0, 0), a quarter unit outside the side. The press only hits if the
    // pick follows the drawn curve.
    const CPoint3f pressed = spline->GetSegmentPoint(c.segment, c.t);
    ClickAt(pressed);
    ASSERT_EQ(spline->GetNumPoints(), c.knots.size() + 1) << c.name;
    const std::string position = std::to_string(c.position);
    EXPECT_EQ(log->lines.front(), "InsertPoint " + position + "=" + position) << c.name;
    // 0.02 units are four pixels, which leaves room for the rounding of the pixel and for picking
    // on straight pieces instead of the exact curve.
    ExpectNear(spline->GetPoint(c.position), pressed, 0.02f, c.name);
    // The others keep their order around it.
    for (ULong i = 0, k = 0; i < spline->GetNumPoints(); ++i) {
      if (i == c.position) continue;
      EXPECT_EQ(spline->GetPoint(i), c.knots[k++]) << c.name << " " << i;
    }
    // Takes the curve out of the scene, so that a press of the next case cannot land on this one.
    viewport->GetSceneRoot()->RemoveAllChildren();
  }
}

TEST_F(AutoSplineInViewport, DeletingInModeFiveStopsAtTwoKnots) {
  const std::vector<CPoint3f> knots = {{-1, 0, 0}, {0, 0.5f, 0}, {1, 0, 0}};
  AutoPtr<I3DAutoSpline> spline = MakeSpline(knots, false);
  ASSERT_NE(spline.Get(), nullptr);
  Hang(spline, 5);
  // Three knots, so this press may delete. The two presses further down hit the remaining knots
  // exactly, which shows that they are kept by the rule of two and not because the press missed.
  ClickAt(knots[0]);
  ASSERT_EQ(spline->GetNumPoints(), 2u);
  EXPECT_EQ(spline->GetPoint(0), knots[1]);
  EXPECT_EQ(spline->GetPoint(1), knots[2]);
  AutoPtr<Mirevo::IPointsCollection> points = ControlPointsOf(spline);
  ASSERT_EQ(points->GetNumPoints(), 2u);
  EXPECT_EQ(*points->GetPoint(0), knots[1]);
  ClickAt(knots[1]);
  ClickAt(knots[2]);
  EXPECT_EQ(spline->GetNumPoints(), 2u);
  EXPECT_EQ(spline->GetPoint(0), knots[1]);
  EXPECT_EQ(spline->GetPoint(1), knots[2]);
}

TEST_F(AutoSplineInViewport, ADraggedKnotTakesItsControlsAndLineAlong) {
  const std::vector<CPoint3f> knots = {{-1, 0, 0}, {0, 0.5f, 0}, {1, 0, 0}, {1.5f, 1, 0}};
  AutoPtr<I3DAutoSpline> spline = MakeSpline(knots, false);
  ASSERT_NE(spline.Get(), nullptr);
  Hang(spline, 2);
  viewport->SetViewportMode(Mirevo::eModeMove);  // a release after a drag selects nothing
  AutoPtr<CNotificationLog> log = Listen(spline);
  // Knot 1 at (0, 0.5, 0) projects to pixel (400, 200) without rounding, so the grab has no
  // offset. The target is pixel (440, 230), the world point (0.2, 0.35, 0).
  const Pixel grab = PixelOf(knots[1]);
  const Pixel to{grab.x + 40, grab.y + 30};
  Send(MouseMsg::eLButtonDown, grab);
  Send(MouseMsg::eMouseMove, {grab.x + 10, grab.y});  // the first move never moves
  Send(MouseMsg::eMouseMove, {grab.x + 20, grab.y + 10});
  Send(MouseMsg::eMouseMove, to);
  Send(MouseMsg::eLButtonUp, to);

  ExpectNear(spline->GetPoint(1), WorldAt(to), 1e-4f, "the knot under the pointer");
  // The controls were computed again from the moved knot, and the line follows them.
  std::vector<CPoint3f> moved = knots;
  // Uses the position the drag really reached, so that its rounding does not show up as an error
  // of the controls.
  moved[1] = spline->GetPoint(1);
  const auto expected = MakeChain(moved, false);
  for (Long i = 0; i < 4; ++i) {
    CPoint3f in, out;
    spline->GetInControlPoint(i, in);
    spline->GetOutControlPoint(i, out);
    ExpectNear(in, expected->chain.GetInControls()[i], 1e-5f, "B" + std::to_string(i));
    ExpectNear(out, expected->chain.GetOutControls()[i], 1e-5f, "C" + std::to_string(i));
  }
  const Mirevo::CSuperSimpleMesh& line = LineOf(spline);
  CPoint3f vertex;
  // Vertex 17: segment 0 fills pieces 0 to 7, piece 8 is the first of segment 1, and its second
  // vertex lies at t = 1/8.
  line.GetVertex(2 * 8 + 1, vertex);  // the end of segment 1's first piece
  EXPECT_EQ(vertex, spline->GetSegmentPoint(1, 1.0f / 8.0f));
  // "BeginDrag" goes on as it came; the drag ends once.
  ASSERT_FALSE(log->lines.empty());
  // The press selects the knot before the drag begins, and nothing follows the end of the drag, so
  // the release adds no selection of its own.
  EXPECT_EQ(log->lines.front(), "SelectPoint 1=1");
  EXPECT_EQ(log->lines[1], "BeginDrag 0=1");
  EXPECT_EQ(log->lines.back(), "EndDrag 0=1");
}

}  // namespace
