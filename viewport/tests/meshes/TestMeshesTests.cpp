// The test meshes that drawing and picking are checked against: closed shapes wound
// counter-clockwise as seen from outside, face colours that read back as face indices, and the
// brute-force ray that says which face a ray meets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BruteForceRay.h"
#include "FaceColours.h"
#include "Math/PointOps.h"
#include "Mirevo/ViewportCamera.h"
#include "Shapes.h"

namespace {

using namespace Varnoth::Math;
using namespace Mirevo::TestMeshes;

struct Shape {
  std::string name;
  CTestMesh mesh;
  std::function<CPoint3f(const CPoint3f&)> outward;  // away from the solid at a point of its surface
};

std::vector<Shape> Shapes() {
  const CTorusShape ring{{0.5f, -1, 2}, 1.5f, 0.4f, 13, 7};
  const CSphereShape ball{{-1, 2, 0.5f}, 2, 9, 5};
  const CTorusShape scene = CTorusShape::WithAboutFaces(2000);
  return {
      {"torus", MakeTorus(ring), [ring](const CPoint3f& p) { return p - ring.NearestOnCentreLine(p); }},
      {"scene torus", MakeTorus(scene), [scene](const CPoint3f& p) { return p - scene.NearestOnCentreLine(p); }},
      {"sphere", MakeSphere(ball), [ball](const CPoint3f& p) { return p - ball.centre; }},
      {"coarsest sphere", MakeSphere({{}, 1, 3, 2}), [](const CPoint3f& p) { return p; }},
  };
}

CPoint3f Centroid(const std::array<CPoint3f, 3>& corners) { return (corners[0] + corners[1] + corners[2]) / 3.0f; }

// The signed area of the corners as an eye outside the face sees them on its screen (x right, y
// up): positive when they run counter-clockwise.
float AreaSeenFromOutside(const std::array<CPoint3f, 3>& corners, const CPoint3f& outward) {
  const CPoint3f centre = Centroid(corners);
  const CPoint3f up = std::abs(Normalise(outward).y) > 0.9f ? CPoint3f{1, 0, 0} : CPoint3f{0, 1, 0};
  Mirevo::CViewportCamera camera;
  camera.LookAt(centre + Normalise(outward) * 5.0f, centre, up);
  CPoint3f seen[3];
  for (int k = 0; k < 3; ++k) camera.TransformWorldToCam(corners[k], seen[k]);
  return (seen[1].x - seen[0].x) * (seen[2].y - seen[0].y) - (seen[1].y - seen[0].y) * (seen[2].x - seen[0].x);
}

TEST(TestMeshes, EveryFaceRunsCounterClockwiseForAnEyeOutside) {
  for (const Shape& shape : Shapes()) {
    for (std::size_t face = 0; face < shape.mesh.FaceCount(); ++face) {
      const auto corners = shape.mesh.Face(face);
      EXPECT_GT(AreaSeenFromOutside(corners, shape.outward(Centroid(corners))), 0) << shape.name << " face " << face;
    }
  }
}

// Closed and consistently wound: every edge is used once in each direction, by two faces.
TEST(TestMeshes, EveryEdgeIsSharedByTwoFacesRunningItOppositeWays) {
  for (const Shape& shape : Shapes()) {
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> uses;
    for (std::size_t face = 0; face < shape.mesh.FaceCount(); ++face) {
      for (int k = 0; k < 3; ++k) {
        ++uses[{shape.mesh.indices[3 * face + k], shape.mesh.indices[3 * face + (k + 1) % 3]}];
      }
    }
    for (const auto& [edge, count] : uses) {
      EXPECT_EQ(count, 1) << shape.name << " edge " << edge.first << "-" << edge.second;
      EXPECT_TRUE(uses.contains({edge.second, edge.first})) << shape.name << " edge " << edge.first << "-" << edge.second;
    }
  }
}

TEST(TestMeshes, ShapesHaveTheFacesAndVerticesTheirSegmentsMake) {
  struct Case {
    CTestMesh mesh;
    std::size_t faces;
    std::size_t vertices;
  };
  const Case cases[] = {
      {MakeTorus({{}, 1, 0.3f, 3, 3}), 18, 9},
      {MakeTorus({{}, 1, 0.3f, 53, 19}), 2014, 1007},
      {MakeSphere({{}, 1, 3, 2}), 6, 5},
      {MakeSphere({{}, 1, 24, 12}), 528, 266},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.mesh.FaceCount(), c.faces);
    EXPECT_EQ(c.mesh.indices.size(), 3 * c.faces);
    EXPECT_EQ(c.mesh.positions.size(), c.vertices);
    EXPECT_TRUE(c.mesh.colours.empty());
  }
}

TEST(TestMeshes, AShapeAskedForAboutNFacesHasWithinAFewPercentOfN) {
  for (std::size_t faces : {200u, 2000u, 100000u}) {
    const double torus = static_cast<double>(MakeTorus(CTorusShape::WithAboutFaces(faces)).FaceCount());
    const double sphere = static_cast<double>(MakeSphere(CSphereShape::WithAboutFaces(faces)).FaceCount());
    EXPECT_NEAR(torus / static_cast<double>(faces), 1.0, 0.05) << faces;
    EXPECT_NEAR(sphere / static_cast<double>(faces), 1.0, 0.05) << faces;
  }
}

TEST(TestMeshes, VerticesLieOnTheShapesSurface) {
  const CTorusShape ring{{0.5f, -1, 2}, 1.5f, 0.4f, 13, 7};
  for (const CPoint3f& p : MakeTorus(ring).positions) EXPECT_NEAR(Distance(p, ring.NearestOnCentreLine(p)), 0.4f, 1e-5f);
  const CSphereShape ball{{-1, 2, 0.5f}, 2, 9, 5};
  for (const CPoint3f& p : MakeSphere(ball).positions) EXPECT_NEAR(Distance(p, ball.centre), 2.0f, 1e-5f);
}

std::vector<int> Channels(std::uint32_t argb) {
  return {static_cast<int>(argb >> 24), static_cast<int>(argb >> 16 & 0xFF), static_cast<int>(argb >> 8 & 0xFF),
          static_cast<int>(argb & 0xFF)};
}

TEST(FaceColours, EveryFaceIndexComesBackFromItsColourAndNoTwoFacesShareOne) {
  std::set<std::uint32_t> seen;
  for (std::size_t face = 0; face < kColouredFaceLimit; ++face) {
    const std::uint32_t colour = FaceColour(face);
    const auto argb = Channels(colour);
    ASSERT_EQ(argb[0], 0xFF) << face;
    ASSERT_EQ(FaceOfColour(argb[1], argb[2], argb[3]), face);
    ASSERT_TRUE(seen.insert(colour).second) << face;
  }
}

// What drawing may do to a colour (round it, blend a little) leaves its face; what is no face's
// colour (pure channels, the clear colours) names none.
TEST(FaceColours, ColoursOffByALittleStillNameTheirFaceAndOthersNameNone) {
  for (std::size_t face : {0u, 1u, 777u, 2013u, 32767u}) {
    const auto argb = Channels(FaceColour(face));
    for (int delta : {-2, -1, 1, 2}) {
      EXPECT_EQ(FaceOfColour(argb[1] + delta, argb[2], argb[3]), face) << delta;
      EXPECT_EQ(FaceOfColour(argb[1], argb[2] - delta, argb[3] + delta), face) << delta;
    }
  }
  const std::vector<std::vector<int>> noFace = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {255, 255, 255}, {0x40, 0x40, 0x40},
                                                 {0x38, 0x4F, 0x7A}, {-4, 4, 4}, {260, 4, 4}};
  for (const auto& rgb : noFace) EXPECT_EQ(FaceOfColour(rgb[0], rgb[1], rgb[2]), std::nullopt) << rgb[0] << " " << rgb[1] << " " << rgb[2];
}

TEST(FaceColours, AColouredMeshHasThreeVerticesOfItsOwnPerFaceInTheFacesColour) {
  const CTestMesh mesh = MakeSphere({{}, 1, 6, 4});
  const CTestMesh coloured = WithFaceColours(mesh);
  ASSERT_EQ(coloured.FaceCount(), mesh.FaceCount());
  ASSERT_EQ(coloured.positions.size(), 3 * mesh.FaceCount());
  ASSERT_EQ(coloured.colours.size(), coloured.positions.size());
  for (std::size_t face = 0; face < mesh.FaceCount(); ++face) {
    EXPECT_EQ(coloured.Face(face), mesh.Face(face)) << face;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(coloured.indices[3 * face + k], 3 * face + k);
      EXPECT_EQ(coloured.colours[3 * face + k], FaceColour(face)) << face;
    }
  }
}

// A unit sphere of many faces about the origin.
const CTestMesh& Ball() {
  static const CTestMesh ball = MakeSphere(CSphereShape::WithAboutFaces(2000));
  return ball;
}

TEST(BruteForceRay, ARayFromOutsideMeetsTheNearSideOnlyAndFromInsideNothing) {
  struct Case {
    const char* name;
    CPoint3f origin;
    CPoint3f direction;
    std::size_t hits;
    float distance;  // of the first, when there is one
  };
  const Case cases[] = {
      {"through the centre", {0, 0, -5}, {0, 0, 2}, 1, 2.0f},
      {"askew, off the centre", {3, 4, -2}, {-0.8f, -1.1f, 0.5f}, 1, -1},
      {"from the centre", {0, 0, 0}, {0.3f, 1, -0.2f}, 0, 0},
      {"from inside off the centre", {0.2f, -0.5f, 0.1f}, {1, 0, 0}, 0, 0},
      {"past the sphere", {0, 1.2f, -5}, {0, 0, 1}, 0, 0},
      {"away from it", {0, 0, -5}, {0, 0, -1}, 0, 0},
  };
  for (const Case& c : cases) {
    const std::vector<CRayHit> hits = FrontHits(Ball(), c.origin, c.direction);
    ASSERT_EQ(hits.size(), c.hits) << c.name;
    if (c.hits == 0) continue;
    const CPoint3f point = c.origin + c.direction * hits[0].distance;
    EXPECT_NEAR(Length(point), 1.0f, 0.01f) << c.name;  // on the sphere, within its faces' flatness
    EXPECT_LT(Dot(point, c.direction), 0) << c.name;     // on the side facing the ray's origin
    if (c.distance > 0) {
      EXPECT_NEAR(hits[0].distance, c.distance, 0.01f) << c.name;
    }
  }
}

// The corners and (u, v) of a hit give back the point on the ray.
TEST(BruteForceRay, AHitsCoordinatesWithinItsFaceGiveThePointOnTheRay) {
  const CPoint3f origin{2, 3, -4}, direction{-0.5f, -0.7f, 1.1f};
  const std::optional<CRayHit> hit = FirstHit(Ball(), origin, direction);
  ASSERT_TRUE(hit.has_value());
  const auto corners = Ball().Face(hit->face);
  const CPoint3f rebuilt = corners[0] * (1 - hit->u - hit->v) + corners[1] * hit->u + corners[2] * hit->v;
  const CPoint3f onRay = origin + direction * hit->distance;
  EXPECT_NEAR(Distance(rebuilt, onRay), 0.0f, 1e-5f);
}

// A ray in the ring's plane across the hole passes both sides of the ring: it meets the front of
// the near tube and then that of the far one, whose inner side faces it.
TEST(BruteForceRay, ARayAcrossATorusMeetsTheFrontOfBothTubesNearestFirst) {
  const CTestMesh ring = MakeTorus(CTorusShape::WithAboutFaces(2000));
  const std::vector<CRayHit> hits = FrontHits(ring, {-5, 0.05f, 0.02f}, {1, 0, 0});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_NEAR(hits[0].distance, 5 - 1.35f, 0.02f);
  EXPECT_NEAR(hits[1].distance, 5 + 0.65f, 0.02f);
}

}  // namespace
