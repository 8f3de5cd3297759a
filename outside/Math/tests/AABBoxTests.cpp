/*
 * Checks the box against values worked out by hand: its empty state, merging, scaling,
 * transforming and the ray test. Most tests run a table of named cases, and the name is printed
 * with a failure. Results reached by exact float steps are compared for equality, while turned
 * corners get a small tolerance because they pass through a sine and cosine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Math/AABBox.h"
#include "Math/Rotation.h"
#include "MathTestSupport.h"

namespace Varnoth::Math {
namespace {

using Testing::ExpectNear;
using Testing::Rows3;

TEST(AABBox, EmptyAndValid) {
  const CAABBox empty;
  // The exact corners matter, since other tests compare against a default box to see that empty
  // stays empty.
  EXPECT_EQ(empty.min, (CPoint3f{3.4028235e38f, 3.4028235e38f, 3.4028235e38f}));
  EXPECT_EQ(empty.max, (CPoint3f{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f}));
  struct Case {
    const char* what;
    CAABBox box;
    bool valid;
  } cases[] = {
      {"empty", CAABBox{}, false},
      {"solid", CAABBox{{0, 0, 0}, {1, 2, 3}}, true},
      {"a single point", CAABBox{{1, 1, 1}, {1, 1, 1}}, true},
      {"inverted in z only", CAABBox{{0, 0, 1}, {1, 1, 0}}, false},
  };
  // Equal corners still count as valid, so a single point is a box of no size, and one inverted
  // axis is enough to make a box invalid.
  for (const Case& c : cases) EXPECT_EQ(c.box.IsValid(), c.valid) << c.what;
}

TEST(AABBox, MergeGrowsToHoldPointsAndValidBoxes) {
  CAABBox box;
  box.Merge(CPoint3f{1, -2, 3});
  EXPECT_EQ(box, (CAABBox{{1, -2, 3}, {1, -2, 3}}));
  box.Merge(CPoint3f{-1, 0, 5});
  EXPECT_EQ(box, (CAABBox{{-1, -2, 3}, {1, 0, 5}}));
  // Taken as points, the corners of this empty box would push min and max out to about 3.4e38.
  box.Merge(CAABBox{});
  EXPECT_EQ(box, (CAABBox{{-1, -2, 3}, {1, 0, 5}})) << "an empty box adds nothing";
  box.Merge(CAABBox{{0, 0, 0}, {4, 1, 4}});
  // Only z of min moves, from 3 to 0; x and y of max grow to 4 and 1, and z of max stays 5 because
  // 4 is smaller.
  EXPECT_EQ(box, (CAABBox{{-1, -2, 0}, {4, 1, 5}}));
  EXPECT_EQ(box.GetCenter(), (CPoint3f{1.5f, -0.5f, 2.5f}));
  EXPECT_EQ(box.GetExtents(), (CPoint3f{5, 3, 5}));
}

TEST(AABBox, ScaleAboutTheCentre) {
  struct Case {
    const char* what;
    CAABBox box;
    float factor;
    CAABBox expected;
  } cases[] = {
      {"grown", {{0, 0, 0}, {2, 4, 6}}, 2, {{-1, -2, -3}, {3, 6, 9}}},
      {"shrunk", {{-2, 0, 10}, {2, 4, 12}}, 0.5f, {{-1, 1, 10.5f}, {1, 3, 11.5f}}},
      {"empty stays empty", CAABBox{}, 2, CAABBox{}},
  };
  for (const Case& c : cases) {
    CAABBox box = c.box;
    // For the grown case the centre is (1, 2, 3) and the new half size (2, 4, 6), which gives (-1,
    // -2, -3) to (3, 6, 9).
    box.Scale(c.factor);
    EXPECT_EQ(box, c.expected) << c.what;
  }
}

TEST(AABBox, TransformBoundsTheTurnedCorners) {
  const float diagonal = std::numbers::sqrt2_v<float>;
  struct Case {
    const char* what;
    CAABBox box;
    CTransformf transform;
    CAABBox expected;
  } cases[] = {
      {"quarter turn about z, then moved", {{0, 0, 0}, {1, 2, 3}}, {Rows3({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}), {10, 0, 0}},
       {{8, 0, 0}, {10, 1, 3}}},
      {"eighth turn about z grows the bounds", {{-1, -1, 0}, {1, 1, 1}},
       {RotationFromAxisAngle(CPoint3f{0, 0, 1}, std::numbers::pi_v<float> / 4), {}},
       {{-diagonal, -diagonal, 0}, {diagonal, diagonal, 1}}},
      {"empty stays empty", CAABBox{}, {Rows3({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}), {10, 0, 0}}, CAABBox{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The quarter turn maps (x, y) to (-y, x), so y from 0 to 2 becomes x from -2 to 0, and the
    // move by 10 makes that 8 to 10.
    const CAABBox moved = c.box.GetTransformed(c.transform);
    ExpectNear(moved.min, c.expected.min, 1e-6f);
    ExpectNear(moved.max, c.expected.max, 1e-6f);
    CAABBox inPlace = c.box;
    inPlace.Transform(c.transform);
    // Exact, because Transform assigns the result of GetTransformed.
    EXPECT_EQ(inPlace, moved);
  }
}

TEST(AABBox, RayHitsAndMisses) {
  const CAABBox box{{0, 0, 0}, {2, 2, 2}};
  struct Case {
    const char* what;
    CPoint3f origin, direction;
    bool hit;
    float distance;
  } cases[] = {
      {"straight at a face", {1, 1, -3}, {0, 0, 1}, true, 3},
      {"slanted through an edge region", {-1, -1, 1}, {1, 1, 0}, true, 1},
      {"longer direction, shorter distance", {1, 1, -3}, {0, 0, 2}, true, 1.5f},
      {"from inside", {1, 1, 1}, {0, -1, 0}, true, 0},
      {"box behind the ray", {1, 1, 5}, {0, 0, 1}, false, 0},
      {"parallel outside a slab", {3, 1, -3}, {0, 0, 1}, false, 0},
      {"passing beside a corner", {-1, 2.5f, 1}, {1, 1, 0}, false, 0},
      {"no direction, inside", {1, 1, 1}, {0, 0, 0}, true, 0},
      {"no direction, outside", {1, 1, 3}, {0, 0, 0}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No case expects -1, so a hit that left the distance unwritten would show up, even where 0 is
    // expected.
    float distance = -1;
    // Distances count in lengths of the direction: 3 units along (0, 0, 2) is 1.5. The ray beside
    // the corner reaches the x slab at 1 but has left the y slab at -0.5, so the interval is
    // empty.
    EXPECT_EQ(box.IntersectRay(c.origin, c.direction, &distance), c.hit);
    if (c.hit) {
      EXPECT_FLOAT_EQ(distance, c.distance);
    }
  }
  EXPECT_FALSE(CAABBox{}.IntersectRay({0, 0, 0}, {1, 0, 0})) << "an empty box is never hit";
}

}  // namespace
}  // namespace Varnoth::Math
