// Where the edit viewport's camera looks at a section from: 500 units along the section's normal
// from the centre of its points' box, its up direction in the section's plane, also for a section
// whose normal runs along z.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "editsection/SectionFraming.h"

namespace {

using Varnoth::Math::CPoint3f;

void ExpectNear(const CPoint3f& actual, const CPoint3f& wanted, const char* what) {
  EXPECT_NEAR(actual.x, wanted.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, wanted.y, 1e-5f) << what;
  EXPECT_NEAR(actual.z, wanted.z, 1e-5f) << what;
}

TEST(SectionFraming, TheEyeIsFiveHundredAlongTheNormalFromTheBoxCentreWithUpInTheSectionsPlane) {
  // A box from (-2, 0, -1) to (6, 0, 3): its centre (2, 0, 1) is not the points' mean.
  const std::vector<CPoint3f> flat = {{-2, 0, -1}, {6, 0, -1}, {6, 0, 3}, {5, 0, 3}, {4, 0, 2}};
  const std::vector<CPoint3f> upright = {{0, -2, -1}, {0, 6, -1}, {0, 6, 3}, {0, 5, 3}};
  const std::vector<CPoint3f> lying = {{-2, -1, 0}, {6, -1, 0}, {6, 3, 0}, {5, 3, 0}};
  struct Case {
    const char* name;
    std::vector<CPoint3f> points;
    CPoint3f normal;
    CPoint3f centre;
    CPoint3f up;
  } cases[] = {
      {"a torso ring, seen along y", flat, {0, 1, 0}, {2, 0, 1}, {0, 0, 1}},
      {"seen from below", flat, {0, -1, 0}, {2, 0, 1}, {0, 0, 1}},
      {"an arm ring, seen along x", upright, {1, 0, 0}, {0, 2, 1}, {0, -1, 0}},
      // n x z has no length: x stands in for it.
      {"a ring lying flat, seen along z", lying, {0, 0, 1}, {2, 1, 0}, {1, 0, 0}},
      {"seen along -z", lying, {0, 0, -1}, {2, 1, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mirevo::SectionView view = Mirevo::FrameSection(c.points, c.normal);
    ExpectNear(view.centre, c.centre, "centre");
    ExpectNear(view.eye, {c.centre.x + 500 * c.normal.x, c.centre.y + 500 * c.normal.y, c.centre.z + 500 * c.normal.z}, "eye");
    ExpectNear(view.up, c.up, "up");
  }
}

}  // namespace
