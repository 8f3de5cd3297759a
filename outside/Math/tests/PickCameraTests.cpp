/*
 * Checks a pick camera from its placement to its matrices, frustum and screen-space hit test.
 * Several tests loop over the same poses, placing a fresh camera for each so that no state carries
 * over, and then compare the camera's output with values worked out from its axes, position and
 * viewing rectangle. Matrices follow the row-vector convention, so side, up and view stand in the
 * columns of the view basis. SCOPED_TRACE names the pose or case in a failure, since the
 * assertions sit inside shared loops.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "Math/Inverse.h"
#include "Math/PickCamera.h"
#include "Math/PointOps.h"
#include "Math/Rotation.h"
#include "Math/TransformOps.h"
#include "MathTestSupport.h"

namespace Varnoth::Math {
namespace {

using Testing::AllFinite;
using Testing::ExpectNear;
using Testing::Rows3;

// The three ways a viewport places its camera.
struct Pose {
  const char* name;
  std::function<void(CPickCamera&)> place;
};

// Each pose must leave side, up and view at unit length and square to one another, because the
// tests that use them take plain dot products with the axes as camera coordinates.
const Pose kPoses[] = {
    {"LookAt", [](CPickCamera& c) { c.LookAt({3, 2, -10}, {0, 1, 0}, {0, 1, 0}); }},
    {"Transform",
     [](CPickCamera& c) {
       // Transform moves the pose the camera already has, so a known one is set first.
       c.LookAt({0, 0, -8}, {0, 0, 0}, {0, 1, 0});
       c.Transform({RotationFromAxisAngle(CPoint3f{1, 2, 0.5f}, 0.7f), {1, -2, 3}});
     }},
    {"SetViewSideUp",
     [](CPickCamera& c) {
       c.SetPosition({-4, 1, 2});
       // h is the sine and cosine of 45 degrees. It gives view and side unit length, and up x view
       // = (h, 0, -h), which is side, so the axes have the same handedness as x, y, z.
       const float h = std::numbers::sqrt2_v<float> / 2;
       c.SetViewSideUp({h, 0, h}, {h, 0, -h}, {0, 1, 0});
     }},
};

// The axes are neither normalised nor squared up, which the third case shows. Its basis holds (1,
// 1, 0), (0, 1, 0) and (0, 0, 2) as columns, and its translation is minus the position dotted with
// each: side gives 1 + 2 = 3, up 2 and view 2 x 3 = 6, hence (-3, -2, -6).
TEST(PickCamera, SetViewSideUpWritesTheAxesAsGivenAndKeepsThePosition) {
  struct Case {
    const char* what;
    CPoint3f position, view, side, up;
    CTransformf expected;
  } cases[] = {
      {"at the origin", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {Rows3({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), {0, 0, 0}}},
      {"at (1, 2, 3)", {1, 2, 3}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {Rows3({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), {-1, -2, -3}}},
      {"axes neither unit nor square", {1, 2, 3}, {0, 0, 2}, {1, 1, 0}, {0, 1, 0},
       {Rows3({1, 0, 0}, {1, 1, 0}, {0, 0, 2}), {-3, -2, -6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPickCamera camera;
    camera.SetPosition(c.position);
    // Taken before the axes change, so that the last check can show the projection is untouched.
    const CMatrix4f projection = camera.GetProjectionMatrix();
    camera.SetViewSideUp(c.view, c.side, c.up);
    ExpectNear(camera.GetViewMatrix(), c.expected, 1e-6f);
    ExpectNear(camera.GetPosition(), c.position, 1e-6f);
    EXPECT_EQ(camera.GetProjectionMatrix(), projection);
  }
}

// The position takes the whole transform: (0, 0, -10) turns to (-10, 0, 0) and then moves up to
// (-10, 5, 0). The axes take only the turn, so view goes from z to x and side from x to -z, with
// no trace of the 5.
TEST(PickCamera, TransformTurnsTheAxesAndMovesThePosition) {
  CPickCamera camera;
  camera.LookAt({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
  camera.Transform({Rows3({0, 0, -1}, {0, 1, 0}, {1, 0, 0}), {0, 5, 0}});  // z to x, then up 5
  ExpectNear(camera.GetPosition(), {-10, 5, 0}, 1e-5f);
  ExpectNear(camera.GetView(), {1, 0, 0}, 0);
  ExpectNear(camera.GetSide(), {0, 0, -1}, 0);
  ExpectNear(camera.GetUp(), {0, 1, 0}, 0);
}

TEST(PickCamera, WorldAndCameraSpaceRoundTrip) {
  const CPoint3f points[] = {{0, 0, 0}, {1, -2, 30}, {-7, 4, 0.5f}};
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    CPickCamera camera;
    pose.place(camera);
    const CPoint3f position = camera.GetPosition();
    for (const CPoint3f& p : points) {
      CPoint3f inCamera, back;
      camera.TransformWorldToCam(p, inCamera);
      // The expected value comes from the getters rather than the matrix, so this ties side, up
      // and view to camera x, y and z. The round trip alone would also pass if two axes were
      // swapped both ways.
      ExpectNear(inCamera, {Dot(camera.GetSide(), p - position), Dot(camera.GetUp(), p - position),
                            Dot(camera.GetView(), p - position)}, 1e-5f);
      camera.TransformCamToWorld(inCamera, back);
      ExpectNear(back, p, 1e-5f);
    }
  }
}

// Both orders are composed, so the rotation and the translation have to cancel from either side.
TEST(PickCamera, InverseViewUndoesTheView) {
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    CPickCamera camera;
    pose.place(camera);
    ExpectNear(Compose(camera.GetInvViewMatrix(), camera.GetViewMatrix()), CTransformf::Identity(), 1e-5f);
    ExpectNear(Compose(camera.GetViewMatrix(), camera.GetInvViewMatrix()), CTransformf::Identity(), 1e-5f);
  }
  // Side and up the same axis: no inverse exists, and the substitute keeps it finite.
  CPickCamera camera;
  camera.SetViewSideUp({0, 0, 1}, {1, 0, 0}, {1, 0, 0});
  const CTransformf inverse = camera.GetInvViewMatrix();
  // The basis rows are (1, 1, 0), (0, 0, 0) and (0, 0, 1), with determinant 0. The only cofactors
  // that are not zero are -1 and 1, and each is multiplied by 8388608 in place of 1 / det.
  ExpectNear(inverse.basis, Rows3({0, -8388608, 0}, {0, 8388608, 0}, {0, 0, 0}), 0);
  EXPECT_TRUE(AllFinite(ToMatrix4(inverse)));
}

// Screen position s and depth d of a point in front of the camera, placed in camera space by the
// rectangle (on the near plane for a perspective camera), then projected back.
TEST(PickCamera, ProjectionInvertsThePlacementThroughTheViewingRectangle) {
  const CPoint2f screens[] = {{0, 0}, {0.5f, -0.25f}, {-1, 1}, {0.9f, 0.6f}};
  // 2 and 50 are the near and far planes themselves, so both ends of the depth range are covered.
  const float depths[] = {2, 7.5f, 50};
  for (const Pose& pose : kPoses)
    for (ProjectionType type : {Conic, Ortho})
      for (float zoom : {1.0f, 2.5f})
        for (float aspect : {4 / 3.0f, 16 / 9.0f}) {
          SCOPED_TRACE(std::string(pose.name) + (type == Conic ? " perspective" : " orthographic") + " zoom " +
                       std::to_string(zoom) + " aspect " + std::to_string(aspect));
          CPickCamera camera;
          pose.place(camera);
          camera.SetProjectionType(type);
          if (type == Conic) camera.SetProjection(70.0f, aspect, 2.0f, 50.0f);
          else camera.SetProjection(-8.0f, 8.0f, -8 / aspect, 8 / aspect, 2.0f, 50.0f);
          camera.SetZoom(zoom);
          // Read after the projection and zoom are set, so the rectangle is the one the camera now
          // projects through.
          const float hw = camera.GetWindowWidth() / 2, hh = camera.GetWindowHeight() / 2, n = camera.GetNearPlane();
          for (const CPoint2f& s : screens)
            for (float d : depths) {
              // A perspective ray spreads with depth: at d = 7.5 and n = 2 the offset on the near
              // plane grows by 3.75. An orthographic one keeps its offset.
              const float k = type == Conic ? d / n : 1;
              CPoint3f world;
              camera.TransformCamToWorld({hw * s.x * k, hh * s.y * k, d}, world);
              const CPoint4f clip = camera.ProjectToClip(world);
              ExpectNear(CPoint2f{clip.x / clip.w, clip.y / clip.w}, s, 2e-5f);
              // Depth runs from 0 at the near plane to 1 at the far plane. At d = 7.5 perspective
              // gives 50 / 48 x (1 - 2 / 7.5), about 0.764, while orthographic gives 5.5 / 48,
              // about 0.115.
              const float depth = type == Conic ? 50 / 48.0f * (1 - n / d) : (d - n) / 48;
              EXPECT_NEAR(clip.z / clip.w, depth, 2e-5f);
            }
        }
}

TEST(PickCamera, FrustumCornersLieOnTheFrustumPlanesWhichFaceOut) {
  // The corners of each plane, in the order of CalcWorldspaceVerts.
  const int cornersOf[6][4] = {{1, 2, 5, 6}, {0, 3, 4, 7}, {0, 1, 4, 5}, {2, 3, 6, 7}, {0, 1, 2, 3}, {4, 5, 6, 7}};
  const char* names[6] = {"left", "right", "top", "bottom", "near", "far"};
  for (const Pose& pose : kPoses)
    for (float zoom : {1.0f, 2.5f}) {
      SCOPED_TRACE(std::string(pose.name) + " zoom " + std::to_string(zoom));
      CPickCamera camera;
      pose.place(camera);
      camera.SetProjection(60.0f, 16 / 9.0f, 2.0f, 50.0f);
      camera.SetZoom(zoom);
      CPoint3f verts[8];
      CPoint4f planes[6];
      camera.CalcWorldspaceVerts(verts);
      camera.CalcWorldspacePlanes(planes);
      // The mean of the eight corners, which lies strictly inside because the frustum is convex.
      CPoint3f inside{};
      for (const CPoint3f& v : verts) inside = inside + v * 0.125f;
      for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(names[i]);
        const CPoint3f normal{planes[i].x, planes[i].y, planes[i].z};
        // Dividing by the normal's length gives a distance in world units, so one tolerance serves
        // even where a plane's normal is not of unit length.
        auto signedDistance = [&](const CPoint3f& p) { return (Dot(normal, p) + planes[i].w) / Length(normal); };
        CPoint3f faceCentre{};
        for (int corner : cornersOf[i]) {
          EXPECT_NEAR(signedDistance(verts[corner]), 0, 1e-3f) << "corner " << corner;
          faceCentre = faceCentre + verts[corner] * 0.25f;
        }
        EXPECT_LT(signedDistance(inside), 0);
        // Mirrors the inside point through the centre of the face. The centre is at distance 0, so
        // a point 3 units inside lands 3 units outside.
        EXPECT_GT(signedDistance(faceCentre * 2.0f - inside), 0) << "beyond the face";
      }
    }
}

TEST(PickCamera, NearCornersAreTheZoomedRectangleOnTheNearPlane) {
  for (ProjectionType type : {Conic, Ortho}) {
    CPickCamera camera;
    camera.LookAt({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    camera.SetProjectionType(type);
    camera.SetProjection(-4.0f, 4.0f, -3.0f, 3.0f, 2.0f, 20.0f);
    // A larger zoom widens the view: the half sizes 4 and 3 become 8 and 6. The near plane lies 2
    // in front of z = -10, at -8, and the far one at 10.
    camera.SetZoom(2);
    CPoint3f verts[8];
    camera.CalcWorldspaceVerts(verts);
    // The far corners are the near ones scaled by far / near, whatever the projection.
    const CPoint3f expected[8] = {{8, 6, -8}, {-8, 6, -8}, {-8, -6, -8}, {8, -6, -8},
                                  {80, 60, 10}, {-80, 60, 10}, {-80, -60, 10}, {80, -60, 10}};
    for (int i = 0; i < 8; ++i) ExpectNear(verts[i], expected[i], 1e-3f);
  }
}

// The result is a yes or no: whether s is nearer to the segment than the tolerance. Equality
// counts as a miss. The diagonal offsets show that the distance is Euclidean: (-0.008, 0.008) has
// both components under 0.01 but a length of about 0.0113, so it misses.
TEST(PickCamera, LineSegmentDistanceAgainstTheHitTolerance) {
  struct Case {
    const char* what;
    CPoint2f a, b, s;
    bool hit;
  } cases[] = {
      {"before a, within", {0, 0}, {1, 0}, {-0.006f, 0.006f}, true},
      {"before a, outside", {0, 0}, {1, 0}, {-0.008f, 0.008f}, false},
      {"past b, within", {0, 0}, {1, 0}, {1.005f, -0.005f}, true},
      {"past b, outside", {0, 0}, {1, 0}, {1.02f, 0}, false},
      {"beside the middle, within", {-1, -1}, {1, 1}, {0.005f, -0.005f}, true},
      {"beside the middle, outside", {-1, 0}, {1, 0}, {0.3f, 0.011f}, false},
      {"exactly at the tolerance", {-1, 0}, {1, 0}, {0, 0.01f}, false},
      {"segment of no length", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.505f}, true},
  };
  const CPickCamera camera;
  EXPECT_FLOAT_EQ(camera.GetHitProjectedSize(), 0.01f);
  for (const Case& c : cases) EXPECT_EQ(camera.LineSegmentDistance(c.a, c.b, c.s), c.hit) << c.what;
  CPickCamera wide;
  wide.SetHitProjectedSize(0.5f);
  // The point is 0.4 from the segment, a hit only because the tolerance was raised to 0.5.
  EXPECT_TRUE(wide.LineSegmentDistance({0, 0}, {1, 0}, {0.3f, 0.4f}));
}

}  // namespace
}  // namespace Varnoth::Math
