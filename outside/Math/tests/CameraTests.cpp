/*
 * Checks the camera's projection and view against hand-worked matrices and frames. The projection
 * tests cover how field of view, aspect, zoom and planes feed the viewing rectangle and matrix in
 * both projection types, and what remains when the values make no projection. The view tests cover
 * LookAt, SetPosition and the frustum plane output. Each case of a table that changes a camera
 * starts from a new one, so the cases do not depend on their order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "Math/Camera.h"
#include "Math/PointOps.h"
#include "Math/TransformOps.h"
#include "MathTestSupport.h"

namespace Varnoth::Math {
namespace {

using Testing::AllFinite;
using Testing::ExpectNear;

// Writes a matrix as it is laid out on paper, one inner list per row. The indices are not checked,
// so a caller must pass no more than four rows of four values.
CMatrix4f Matrix(std::initializer_list<std::initializer_list<float>> rows) {
  CMatrix4f m;
  int i = 0;
  for (const auto& row : rows) {
    int j = 0;
    for (float value : row) m.m[i][j++] = value;
    ++i;
  }
  return m;
}

TEST(Camera, Defaults) {
  const CCamera camera;
  EXPECT_FLOAT_EQ(camera.GetAspectRatio(), 1.3333334f);
  EXPECT_FLOAT_EQ(camera.GetZoom(), 1);
  // Near rather than equal, because the angle is stored in radians and converted back with rounded
  // constants.
  EXPECT_NEAR(camera.GetFov(), 90, 1e-4f);
  EXPECT_FLOAT_EQ(camera.GetNearPlane(), 1);
  EXPECT_FLOAT_EQ(camera.GetFarPlane(), 2000);
  EXPECT_EQ(camera.GetProjectionType(), Conic);
  EXPECT_EQ(camera.GetViewMatrix(), CTransformf::Identity());
  // The perspective rectangle at the near plane: right = near * tan(45 degrees), top = right / aspect.
  EXPECT_NEAR(camera.GetRight(), 1, 1e-6f);
  EXPECT_NEAR(camera.GetLeft(), -1, 1e-6f);
  // 1 / 1.3333334 is 0.75: the aspect ratio shrinks the height and leaves the width alone.
  EXPECT_NEAR(camera.GetTop(), 0.75f, 1e-6f);
  EXPECT_NEAR(camera.GetBottom(), -0.75f, 1e-6f);
}

TEST(Camera, ProjectionMatrixAgainstHandValues) {
  // Uses the same rounded degree factor as the camera, so the expected values carry the same
  // rounding. It is half of the 60 degree field of view.
  const float tan30 = std::tan(0.017453292f * 30);
  struct Case {
    const char* what;
    // Applied to a default camera, which is perspective, so the orthographic cases switch the type
    // before they set their rectangle.
    std::function<void(CCamera&)> set;
    CMatrix4f expected;
  } cases[] = {
      {"perspective, four floats: 60 degrees, aspect 2, near 2, far 10",
       [](CCamera& c) { c.SetProjection(60.0f, 2.0f, 2.0f, 10.0f); },
       Matrix({{1 / tan30, 0, 0, 0}, {0, 2 / tan30, 0, 0}, {0, 0, 1.25f, 1}, {0, 0, -2.5f, 0}})},
      {"perspective, zoom 2.5 widens the rectangle",
       [](CCamera& c) { c.SetProjection(60.0f, 2.0f, 2.0f, 10.0f); c.SetZoom(2.5f); },
       Matrix({{0.4f / tan30, 0, 0, 0}, {0, 0.8f / tan30, 0, 0}, {0, 0, 1.25f, 1}, {0, 0, -2.5f, 0}})},
      {"perspective, six floats off-centre", [](CCamera& c) { c.SetProjection(0.0f, 2.0f, -1.0f, 1.0f, 1.0f, 3.0f); },
       Matrix({{1, 0, 0, 0}, {0, 1, 0, 0}, {-1, 0, 1.5f, 1}, {0, 0, -1.5f, 0}})},
      {"orthographic, six floats",
       [](CCamera& c) { c.SetProjectionType(Ortho); c.SetProjection(-4.0f, 4.0f, -3.0f, 3.0f, 1.0f, 11.0f); },
       Matrix({{0.25f, 0, 0, 0}, {0, 1 / 3.0f, 0, 0}, {0, 0, 0.1f, 0}, {0, 0, -0.1f, 1}})},
      {"orthographic, zoom 2.5",
       [](CCamera& c) { c.SetProjectionType(Ortho); c.SetProjection(-4.0f, 4.0f, -3.0f, 3.0f, 1.0f, 11.0f); c.SetZoom(2.5f); },
       Matrix({{0.1f, 0, 0, 0}, {0, 2 / 15.0f, 0, 0}, {0, 0, 0.1f, 0}, {0, 0, -0.1f, 1}})},
      {"orthographic off-centre",
       [](CCamera& c) { c.SetProjectionType(Ortho); c.SetProjection(0.0f, 4.0f, -1.0f, 3.0f, 0.0f, 2.0f); },
       Matrix({{0.5f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 0.5f, 0}, {-1, -0.5f, 0, 1}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCamera camera;
    c.set(camera);
    // For the first case right is 2 * tan30 and the width 4 * tan30, so the x scale is 2 * 2 / (4
    // * tan30) = 1 / tan30; aspect 2 doubles it for y. Depth gives 10 / 8 = 1.25 and -2 * 10 / 8 =
    // -2.5, which takes z = 2 to 0 and z = 10 to 10 / 10 = 1. A zoom of 2.5 divides the x and y
    // scales by 2.5.
    ExpectNear(camera.GetProjectionMatrix(), c.expected, 2e-6f);
  }
}

TEST(Camera, SixFloatsOnAPerspectiveCameraSetTheFieldOfViewAndAspect) {
  CCamera camera;
  camera.SetProjection(-2.0f, 2.0f, -1.0f, 1.0f, 2.0f, 10.0f);
  // Width 4 at near 2 gives 2 * atan(4 / 2 / 2) = 90 degrees, and 4 / 2 gives the aspect ratio 2.
  EXPECT_NEAR(camera.GetFov(), 90, 1e-4f);
  EXPECT_FLOAT_EQ(camera.GetAspectRatio(), 2);
  camera.SetFarPlane(20);  // the rectangle is rebuilt from them, and keeps its size
  EXPECT_NEAR(camera.GetRight(), 2, 1e-6f);
  EXPECT_NEAR(camera.GetTop(), 1, 1e-6f);
}

TEST(Camera, PerspectiveRectangleFollowsFieldOfViewAspectAndNear) {
  CCamera camera;
  camera.SetFov(60);
  EXPECT_NEAR(camera.GetFov(), 60, 1e-4f);
  // The default near plane is 1, so right is simply the tangent of half the angle.
  EXPECT_NEAR(camera.GetRight(), std::tan(0.017453292f * 30), 1e-6f);
  camera.SetAspectRatio(2);
  EXPECT_NEAR(camera.GetTop(), camera.GetRight() / 2, 1e-6f);
  camera.SetNearPlane(3);
  EXPECT_NEAR(camera.GetRight(), 3 * std::tan(0.017453292f * 30), 1e-6f);
  camera.SetZoom(2);
  // The getters return the rectangle with the zoom applied: near 3 times zoom 2 gives the factor
  // 6.
  EXPECT_NEAR(camera.GetRight(), 6 * std::tan(0.017453292f * 30), 1e-6f);
  EXPECT_NEAR(camera.GetLeft(), -camera.GetRight(), 1e-6f);
  // Back from orthographic, the rectangle follows the field of view again.
  camera.SetProjectionType(Ortho);
  // An orthographic camera takes these numbers without deriving an angle or aspect from them, so
  // the 60 degrees set above survive. The near plane does change, from 3 to 1.
  camera.SetProjection(-320.0f, 320.0f, -240.0f, 240.0f, 1.0f, 100.0f);
  camera.SetProjectionType(Conic);
  // Near is now 1 and the zoom is still 2, hence the factor 2 instead of the 6 before.
  EXPECT_NEAR(camera.GetRight(), 2 * std::tan(0.017453292f * 30), 1e-6f);
}

// A viewport frames with its own near and far planes after setting its +-h/2, +-v/2 rectangle.
TEST(Camera, OrthographicRectangleOutlivesChangesOfDepthAspectAndFieldOfView) {
  CCamera camera;
  camera.SetProjectionType(Ortho);
  camera.SetProjection(-320.0f, 320.0f, -240.0f, 240.0f, 1.0f, 100.0f);
  // In the orthographic type this setter and the three after it rebuild the matrix from the stored
  // rectangle. The aspect ratio and field of view are stored but do not reshape it.
  camera.SetNearPlane(5);
  camera.SetFarPlane(55);
  camera.SetAspectRatio(2);
  camera.SetFov(30);
  EXPECT_FLOAT_EQ(camera.GetRight(), 320);
  EXPECT_FLOAT_EQ(camera.GetTop(), 240);
  // The width 640 gives 2 / 640 = 1 / 320, and the depth from 5 to 55 gives 1 / 50 and -5 / 50 =
  // -0.1.
  ExpectNear(camera.GetProjectionMatrix(),
             Matrix({{1 / 320.0f, 0, 0, 0}, {0, 1 / 240.0f, 0, 0}, {0, 0, 1 / 50.0f, 0}, {0, 0, -0.1f, 1}}), 1e-7f);
  camera.SetZoom(2);
  // Zoom scales what GetRight returns and what goes into the matrix, not the stored 320, so the x
  // scale halves to 1 / 640.
  EXPECT_FLOAT_EQ(camera.GetRight(), 640);
  EXPECT_NEAR(camera.GetProjectionMatrix().m[0][0], 1 / 640.0f, 1e-9f);
}

// Everything a caller can read of a camera.
struct Snapshot {
  // These are the getters' values: the angle is in degrees and the four sides include the zoom.
  float aspect, zoom, fov, nearPlane, farPlane, left, right, bottom, top;
  ProjectionType type;
  CTransformf view;
  CMatrix4f projection;

  // The view and projection are copied out of the references the camera returns, so setters called
  // later do not change a snapshot.
  explicit Snapshot(const CCamera& c)
      : aspect(c.GetAspectRatio()), zoom(c.GetZoom()), fov(c.GetFov()), nearPlane(c.GetNearPlane()),
        farPlane(c.GetFarPlane()), left(c.GetLeft()), right(c.GetRight()), bottom(c.GetBottom()), top(c.GetTop()),
        type(c.GetProjectionType()), view(c.GetViewMatrix()), projection(c.GetProjectionMatrix()) {}
};

void ExpectSame(float actual, float expected, const char* what) {
  // NaN is not equal to itself, so the cases that store a NaN could not pass a plain equality
  // check.
  if (std::isnan(expected)) EXPECT_TRUE(std::isnan(actual)) << what;
  else EXPECT_EQ(actual, expected) << what;
}

// Goes field by field so that a failure names the value that differs.
void ExpectSame(const Snapshot& actual, const Snapshot& expected) {
  ExpectSame(actual.aspect, expected.aspect, "aspect");
  ExpectSame(actual.zoom, expected.zoom, "zoom");
  ExpectSame(actual.fov, expected.fov, "field of view");
  ExpectSame(actual.nearPlane, expected.nearPlane, "near");
  ExpectSame(actual.farPlane, expected.farPlane, "far");
  ExpectSame(actual.left, expected.left, "left");
  ExpectSame(actual.right, expected.right, "right");
  ExpectSame(actual.bottom, expected.bottom, "bottom");
  ExpectSame(actual.top, expected.top, "top");
  EXPECT_EQ(actual.type, expected.type);
  EXPECT_EQ(actual.view, expected.view);
  EXPECT_EQ(actual.projection, expected.projection) << "the projection keeps its last good value";
}

// ProjectionOf refuses these values for several reasons: a failed range check, a division by zero,
// or an overflow, as with 1e20 * 1e21, which is beyond the float range. The setter still stores
// its own value, while the matrix and the stored rectangle keep what they had, unless the setter
// was given a new rectangle. The aspect ratio must be positive for an orthographic camera too.
TEST(Camera, ValuesThatMakeNoProjectionAreStoredAndLeaveTheRestAsItWas) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    ProjectionType type;
    std::function<void(CCamera&)> set;
    // Edits a snapshot taken before the setter ran. Angles repeat the camera's two conversions in
    // the same order, so they match to the last bit.
    std::function<void(Snapshot&)> stored;  // what the setter itself changes
  } cases[] = {
      {"aspect 0", Conic, [](CCamera& c) { c.SetAspectRatio(0); }, [](Snapshot& s) { s.aspect = 0; }},
      {"aspect -1", Conic, [](CCamera& c) { c.SetAspectRatio(-1); }, [](Snapshot& s) { s.aspect = -1; }},
      {"aspect NaN", Conic, [=](CCamera& c) { c.SetAspectRatio(nan); }, [=](Snapshot& s) { s.aspect = nan; }},
      {"zoom 0", Conic, [](CCamera& c) { c.SetZoom(0); },
       [](Snapshot& s) { s.zoom = 0; s.left = s.right = s.bottom = s.top = 0; }},
      {"zoom -2", Conic, [](CCamera& c) { c.SetZoom(-2); },
       [](Snapshot& s) { s.zoom = -2; s.left *= -2; s.right *= -2; s.bottom *= -2; s.top *= -2; }},
      {"near 0", Conic, [](CCamera& c) { c.SetNearPlane(0); }, [](Snapshot& s) { s.nearPlane = 0; }},
      {"near -1", Conic, [](CCamera& c) { c.SetNearPlane(-1); }, [](Snapshot& s) { s.nearPlane = -1; }},
      {"near NaN", Conic, [=](CCamera& c) { c.SetNearPlane(nan); }, [=](Snapshot& s) { s.nearPlane = nan; }},
      {"far on near", Conic, [](CCamera& c) { c.SetFarPlane(1); }, [](Snapshot& s) { s.farPlane = 1; }},
      {"far before near", Conic, [](CCamera& c) { c.SetFarPlane(0.5f); }, [](Snapshot& s) { s.farPlane = 0.5f; }},
      {"field of view 0", Conic, [](CCamera& c) { c.SetFov(0); }, [](Snapshot& s) { s.fov = 0; }},
      {"field of view 180", Conic, [](CCamera& c) { c.SetFov(180); },
       [](Snapshot& s) { s.fov = 180 * 0.017453292f * 57.29578f; }},
      {"depth range so far out that the matrix overflows", Conic, [](CCamera& c) { c.SetProjection(60.0f, 2.0f, 1e20f, 1e21f); },
       [](Snapshot& s) { s.fov = 60 * 0.017453292f * 57.29578f; s.aspect = 2; s.nearPlane = 1e20f; s.farPlane = 1e21f; }},
      {"four floats, aspect 0", Conic, [](CCamera& c) { c.SetProjection(60.0f, 0.0f, 2.0f, 50.0f); },
       [](Snapshot& s) { s.fov = 60 * 0.017453292f * 57.29578f; s.aspect = 0; s.nearPlane = 2; s.farPlane = 50; }},
      {"orthographic, zoom 0", Ortho, [](CCamera& c) { c.SetZoom(0); },
       [](Snapshot& s) { s.zoom = 0; s.left = s.right = s.bottom = s.top = 0; }},
      {"orthographic, far on near", Ortho, [](CCamera& c) { c.SetFarPlane(1); }, [](Snapshot& s) { s.farPlane = 1; }},
      {"orthographic, aspect 0", Ortho, [](CCamera& c) { c.SetAspectRatio(0); }, [](Snapshot& s) { s.aspect = 0; }},
      {"orthographic, rectangle of no width", Ortho, [](CCamera& c) { c.SetProjection(2.0f, 2.0f, -3.0f, 3.0f, 1.0f, 100.0f); },
       [](Snapshot& s) { s.left = s.right = 2; s.bottom = -3; s.top = 3; s.farPlane = 100; }},
      {"orthographic, rectangle of no height", Ortho, [](CCamera& c) { c.SetProjection(-4.0f, 4.0f, 1.0f, 1.0f, 1.0f, 100.0f); },
       [](Snapshot& s) { s.left = -4; s.right = 4; s.bottom = s.top = 1; s.farPlane = 100; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCamera camera;
    // The type goes first, because six floats on a perspective camera also set the field of view
    // and aspect, and on an orthographic one they do not.
    camera.SetProjectionType(c.type);
    camera.SetProjection(-4.0f, 4.0f, -3.0f, 3.0f, 1.0f, 10.0f);
    // The snapshot must come before c.set, or the expected values would already contain the change
    // under test.
    Snapshot expected(camera);
    c.stored(expected);
    c.set(camera);
    EXPECT_TRUE(AllFinite(camera.GetProjectionMatrix()));
    // With zoom 0 the left side is -4 * 0 = -0, which compares equal to the expected 0.
    ExpectSame(Snapshot(camera), expected);
  }
}

TEST(Camera, AGoodValueAfterABadOneBuildsTheProjectionAgain) {
  CCamera good;
  good.SetZoom(2);
  CCamera recovered;
  recovered.SetZoom(0);
  recovered.SetNearPlane(-1);
  // The near plane is good again here, but the zoom of 0 is still stored and keeps blocking the
  // projection. The next call removes the last bad value and rebuilds the rectangle and matrix
  // together.
  recovered.SetNearPlane(1);
  recovered.SetZoom(2);
  // Exact equality holds because both cameras end with the same stored inputs and derive their
  // matrix by the same steps.
  EXPECT_EQ(recovered.GetProjectionMatrix(), good.GetProjectionMatrix());
  EXPECT_EQ(recovered.GetRight(), good.GetRight());
}

TEST(Camera, LookAtBuildsALeftHandedFrame) {
  struct Case {
    const char* what;
    CPoint3f eye, target, up;
    CPoint3f side, trueUp, view;
  } cases[] = {
      {"along +z", {0, 0, -10}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"along -x", {10, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
      {"along -y, z up", {0, 5, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {"an up that is not square to the view", {0, 0, 0}, {0, 0, 5}, {0, 3, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCamera camera;
    // In the last case the side is up cross view, scaled to (1, 0, 0), and the up axis is then
    // rebuilt as view cross side = (0, 1, 0), which drops the part of (0, 3, 3) that lies along
    // the view.
    camera.LookAt(c.eye, c.target, c.up);
    ExpectNear(camera.GetSide(), c.side, 1e-6f);
    ExpectNear(camera.GetUp(), c.trueUp, 1e-6f);
    ExpectNear(camera.GetView(), c.view, 1e-6f);
    ExpectNear(camera.GetPosition(), c.eye, 1e-5f);
    // Camera coordinates: x = side . (P - eye), y = up . (P - eye), z = view . (P - eye).
    const CPoint3f p{1, 2, 3};
    // For the camera at (10, 0, 0) looking along -x, p - eye is (-9, 2, 3), which becomes (3, 2,
    // 9): 9 units ahead of the camera.
    ExpectNear(TransformPoint(camera.GetViewMatrix(), p),
               {Dot(c.side, p - c.eye), Dot(c.trueUp, p - c.eye), Dot(c.view, p - c.eye)}, 1e-5f);
  }
}

// In these cases the cross product of up and view has no length, either because one of the two is
// zero or because they are parallel, and LookAt returns before it writes the view.
TEST(Camera, LookAtWithoutADirectionChangesNothing) {
  struct Case {
    const char* what;
    CPoint3f eye, target, up;
  } cases[] = {
      {"eye on the target", {1, 2, 3}, {1, 2, 3}, {0, 1, 0}},
      {"up along the view", {0, 0, -5}, {0, 0, 0}, {0, 0, 2}},
      {"up against the view", {0, 0, -5}, {0, 0, 0}, {0, 0, -1}},
      {"no up", {0, 0, -5}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    CCamera camera;
    // Gives the camera a view other than the identity, so that a reset to the default would not
    // pass for an unchanged view.
    camera.LookAt({4, 5, 6}, {4, 5, 16}, {0, 1, 0});
    const CTransformf before = camera.GetViewMatrix();
    camera.LookAt(c.eye, c.target, c.up);
    EXPECT_EQ(camera.GetViewMatrix(), before) << c.what;
  }
}

TEST(Camera, SetPositionMovesTheCameraAndKeepsItsAxes) {
  CCamera camera;
  camera.LookAt({10, 0, 0}, {0, 0, 0}, {0, 1, 0});
  camera.SetPosition({3, 4, 5});
  ExpectNear(camera.GetPosition(), {3, 4, 5}, 1e-6f);
  // Tolerance 0, since SetPosition rewrites the translation and does not touch the axes.
  ExpectNear(camera.GetView(), {-1, 0, 0}, 0);
  // (2, 4, 5) is one unit from the new position along the view direction (-1, 0, 0), so it lands
  // at depth 1 on the camera's axis.
  ExpectNear(TransformPoint(camera.GetViewMatrix(), CPoint3f{2, 4, 5}), {0, 0, 1}, 1e-6f);
}

TEST(Camera, GetFrustumPlanesWritesAtMostSixAndAsManyAsAsked) {
  const CCamera camera;
  // A value that none of the default camera's planes takes, so an entry still holding it was not
  // written.
  const CPoint4f marker{7, 7, 7, 7};
  struct Case {
    int32_t count;
    int written;
  } cases[] = {{-1, 0}, {0, 0}, {3, 3}, {6, 6}, {9, 6}};
  for (const Case& c : cases) {
    // Two entries more than there are planes, so that writing too many for a count of 9 would be
    // seen and still stay inside the array.
    CPoint4f planes[8];
    std::fill(std::begin(planes), std::end(planes), marker);
    camera.GetFrustumPlanes(camera.GetProjectionMatrix(), c.count, planes);
    // Checks both directions: entries below the written count must have changed, and those from it
    // on must still hold the marker.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(planes[i] == marker, i >= c.written) << "count " << c.count << ", plane " << i;
  }
  // A null output is allowed and returns at once; the test passes by getting past this call.
  camera.GetFrustumPlanes(camera.GetProjectionMatrix(), 6, nullptr);
}

}  // namespace
}  // namespace Varnoth::Math
