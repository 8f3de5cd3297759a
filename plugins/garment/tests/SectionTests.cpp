// Sections over real polylines made through the kernel: the normal of their ring, the state that
// recolours the curve, the points that go to the curve and the two per-point lists.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GarmentKernel.h"
#include "Mirevo/IMold.h"

namespace {

using namespace GarmentTesting;
using Math::CPoint3f;
using Mirevo::I3DCurve;
using Mirevo::ISection;

constexpr ULong kSectionClass = 950074;

// Eight points round a square of side 2 about the origin, counter-clockwise in (a, b), corners and
// midpoints alternating; `place` puts (a, b) into space.
template <class Place>
std::vector<CPoint3f> Ring8(Place place, bool reversed = false) {
  const float ab[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  std::vector<CPoint3f> points;
  for (int i = 0; i < 8; ++i) {
    const int k = reversed ? (8 - i) % 8 : i;
    points.push_back(place(ab[k][0], ab[k][1]));
  }
  return points;
}

CPoint3f InPlaneY0(float a, float b) { return {a, 0, b}; }
CPoint3f InPlaneX0(float a, float b) { return {0, a, b}; }

class SectionTest : public GarmentKernel {
protected:
  void TearDown() override {
    line = nullptr;  // while the resources it draws with stand
    GarmentKernel::TearDown();
  }
  AutoPtr<ISection> SectionOver(const std::vector<CPoint3f>& points) {
    AutoPtr<ISection> section = Make<ISection>(kSectionClass);
    line = Polyline(points);
    section->SetLine(line);
    return section;
  }
  // The references the curve holds, not counting the test's own.
  Long ReferencesBesidesLine() {
    line->AddReference();
    return line->Release() - 1;
  }

  AutoPtr<I3DCurve> line;
};

TEST_F(SectionTest, ANewSectionIsOffWithoutPointsOrNormal) {
  AutoPtr<ISection> section = Make<ISection>(kSectionClass);
  EXPECT_FALSE(section->GetState());
  EXPECT_EQ(section->GetNumPoints(), 0u);
  EXPECT_EQ(section->GetNormal(), (CPoint3f{0, 0, 0}));
  EXPECT_EQ(section->GetSectionLine().Get(), nullptr);
  section->SetState(true);  // no curve to colour yet
  EXPECT_TRUE(section->GetState());
}

// The normal comes from the two diagonals 0 -> 2q and q -> 3q (q a quarter of the points), turned
// so that y is not negative; rings that give it no direction are taken as horizontal.
TEST_F(SectionTest, TheNormalOfTheRingFollowsItsDiagonals) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Nine points: q is 2, so only 0, 2, 4 and 6 count; those lie in the plane x = 0, the others
  // anywhere.
  std::vector<CPoint3f> nine = Ring8(InPlaneX0);
  for (int odd : {1, 3, 5, 7}) nine[odd] = CPoint3f{5.0f * odd, 7, -3};
  nine.push_back(CPoint3f{-9, 4, 2});
  struct Case {
    std::string name;
    std::vector<CPoint3f> points;
    CPoint3f normal;
  };
  const Case cases[] = {
      {"three points", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 0}},
      {"horizontal ring", Ring8(InPlaneY0), {0, 1, 0}},
      {"horizontal ring run the other way", Ring8(InPlaneY0, true), {0, 1, 0}},
      {"vertical ring", Ring8(InPlaneX0), {1, 0, 0}},
      {"vertical ring run the other way", Ring8(InPlaneX0, true), {-1, 0, 0}},
      {"nine points", nine, {1, 0, 0}},
      // Nothing to divide by: the section is taken as lying in a horizontal plane.
      {"all points in one place", std::vector<CPoint3f>(8, CPoint3f{2, 3, 4}), {0, 1, 0}},
      {"diagonal ends coinciding",
       {{1, 0, 0}, {0, 1, 0}, {2, 2, 2}, {0, 0, 1}, {1, 0, 0}, {3, 3, 3}, {2, 2, 2}, {4, 4, 4}},
       {0, 1, 0}},
      {"too long to measure", Ring8([](float a, float b) { return CPoint3f{a * 1e30f, 0, b * 1e30f}; }), {0, 1, 0}},
      {"an infinite point", Ring8([&](float a, float b) { return CPoint3f{a == 1 && b == 0 ? inf : a, 0, b}; }),
       {0, 1, 0}},
      {"a point that is not a number",
       Ring8([&](float a, float b) { return CPoint3f{a, a == 0 && b == 1 ? nan : 0, b}; }), {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoPtr<ISection> section = SectionOver(c.points);
    EXPECT_EQ(section->GetNumPoints(), c.points.size());
    EXPECT_EQ(section->GetNormal(), c.normal);
  }
}

// A tilted ring gives a unit normal at the exact angle of its plane.
TEST_F(SectionTest, TheNormalIsAUnitVector) {
  AutoPtr<ISection> section = SectionOver(Ring8([](float a, float b) { return CPoint3f{a, a, b}; }));
  const CPoint3f n = section->GetNormal();
  EXPECT_NEAR(n.x, -std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(n.y, std::sqrt(0.5f), 1e-6f);
  EXPECT_EQ(n.z, 0.0f);
}

TEST_F(SectionTest, TheStateColoursTheCurveAndSetsItsFlag) {
  AutoPtr<ISection> section = SectionOver(Ring8(InPlaneY0));
  struct Case {
    bool on;
    ULong colour;
  };
  for (const Case& c : {Case{true, 0xFFFFFFFFu}, Case{false, 0xFF000022u}, Case{true, 0xFFFFFFFFu}}) {
    SCOPED_TRACE(c.on);
    section->SetState(c.on);
    EXPECT_EQ(section->GetState(), c.on);
    EXPECT_EQ(line->GetColor(), c.colour);
    EXPECT_EQ(line->GetFlag(), c.on);
  }
}

// Points are the curve's; moving them leaves the normal until the line is set again, and setting
// the line it holds takes no second reference.
TEST_F(SectionTest, PointsAreTheCurvesAndOnlySetLineMeasuresThem) {
  AutoPtr<ISection> section = SectionOver(Ring8(InPlaneY0));
  const Long held = ReferencesBesidesLine();
  EXPECT_EQ(section->GetSectionLine().Get(), line.Get());
  const std::vector<CPoint3f> vertical = Ring8(InPlaneX0);
  for (std::uint16_t i = 0; i < vertical.size(); ++i) section->SetPoint(i, vertical[i].x, vertical[i].y, vertical[i].z);
  CPoint3f read;
  section->GetPoint(read, 2);
  EXPECT_EQ(read, vertical[2]);
  EXPECT_EQ(line->GetPoint(2), vertical[2]);
  EXPECT_EQ(section->GetNormal(), (CPoint3f{0, 1, 0}));
  section->SetLine(line);
  EXPECT_EQ(section->GetNormal(), (CPoint3f{1, 0, 0}));
  EXPECT_EQ(ReferencesBesidesLine(), held);
  section->SetLine(nullptr);  // refused: the section keeps its curve
  EXPECT_EQ(section->GetSectionLine().Get(), line.Get());
}

// SetLine sizes the loose offsets to the points with zeros; the mold writes them by appending after
// a clear. The base positions are only appended.
TEST_F(SectionTest, TheLooseOffsetsAndBasePositionsKeepWhatTheMoldGivesThem) {
  AutoPtr<ISection> section = SectionOver({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  CPoint3f offset{9, 9, 9};
  section->GetPointDirection(offset, 2);
  EXPECT_EQ(offset, (CPoint3f{0, 0, 0}));
  section->AddLooseOffset({1, 2, 3});
  section->GetPointDirection(offset, 3);
  EXPECT_EQ(offset, (CPoint3f{1, 2, 3}));
  section->ClearLooseOffsets();
  section->AddLooseOffset({4, 5, 6});
  section->GetPointDirection(offset, 0);
  EXPECT_EQ(offset, (CPoint3f{4, 5, 6}));
  section->AddBasePosition({7, 8, 9});
  section->AddBasePosition({-1, 0, 1});
  EXPECT_EQ(section->GetBasePosition(0), (CPoint3f{7, 8, 9}));
  EXPECT_EQ(section->GetBasePosition(1), (CPoint3f{-1, 0, 1}));
}

}  // namespace
