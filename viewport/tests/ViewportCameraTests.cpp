// The viewport camera: its defaults, copies, rays, hit tests, framing and zooming, the faults it
// mends, and values that make no projection.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MathTestSupport.h"
#include "Math/PointOps.h"
#include "Math/TransformOps.h"
#include "Mirevo/ViewportCamera.h"
#include "Wexel/ViewportCamera.h"

namespace {

using namespace Varnoth::Math;
using Mirevo::CViewportCamera;
using Varnoth::Math::Testing::AllFinite;
using Varnoth::Math::Testing::ExpectNear;

// Slack for results that pass through trigonometry, square roots or matrix products. Rows whose
// numbers are larger or smaller pass their own, such as 1e-3 for an eye near 100 and 1e-6 for a
// zoom. Values that should come back as given are compared without slack.
constexpr float kTolerance = 1e-4f;

// Looking along +z from the origin, with the viewing rectangle (-halfWidth, halfWidth) by
// (-halfHeight, halfHeight).
void MakeOrthographic(CPickCamera& camera, float halfWidth, float halfHeight) {
  camera.SetProjectionType(Ortho);
  // Near 1 and far 300 are also what a new camera has, so the rows that look for an origin one
  // unit before the eye hold for this camera too.
  camera.SetProjection(-halfWidth, halfWidth, -halfHeight, halfHeight, 1.0f, 300.0f);
}

// One named check. The checks capture nothing and build their own cameras, so rows can be added,
// removed or reordered without affecting one another.
struct Row {
  const char* name;
  std::function<void()> check;
};

void RunRows(std::initializer_list<Row> rows) {
  // Binding by reference is sound because the braced list at the call lives until RunRows returns.
  for (const Row& row : rows) {
    // The trace lasts for one pass of the loop, so a failed expectation is reported with its row's
    // name and the rows after it still run.
    SCOPED_TRACE(row.name);
    row.check();
  }
}

// A camera that differs from a new one in everything a copy takes.
void ChangeEverything(CViewportCamera& camera) {
  // Field of view, near and far must stay different from the 90 degrees, 1 and 300 of a new
  // camera, or the copy and assignment rows could pass without anything being copied.
  camera.SetProjection(50.0f, 2.0f, 3.0f, 700.0f);
  camera.SetZoom(1.5f);
  camera.SetHitProjectedSize(0.05f);
  camera.LookAt({1, 2, 3}, {4, 5, 20}, {0, 1, 0});
  // Mode, target and distance are what ExpectNewControl reads back, so control state carried over
  // by a copy or an assignment would show there.
  camera.GetMouseNavCtrl()->mode = 0;
  camera.GetMouseNavCtrl()->target = {7, 8, 9};
  camera.GetMouseNavCtrl()->distance = 6;
}

void ExpectSameProjectionAndView(const CViewportCamera& actual, const CViewportCamera& expected) {
  // The angle may differ by a few units in the last place, while the values below must compare
  // equal.
  EXPECT_FLOAT_EQ(actual.GetFov(), expected.GetFov());
  EXPECT_EQ(actual.GetAspectRatio(), expected.GetAspectRatio());
  EXPECT_EQ(actual.GetNearPlane(), expected.GetNearPlane());
  EXPECT_EQ(actual.GetFarPlane(), expected.GetFarPlane());
  EXPECT_EQ(actual.GetZoom(), expected.GetZoom());
  EXPECT_EQ(actual.GetProjectionType(), expected.GetProjectionType());
  EXPECT_EQ(actual.GetHitProjectedSize(), expected.GetHitProjectedSize());
  EXPECT_EQ(actual.GetLeft(), expected.GetLeft());
  EXPECT_EQ(actual.GetRight(), expected.GetRight());
  EXPECT_EQ(actual.GetBottom(), expected.GetBottom());
  EXPECT_EQ(actual.GetTop(), expected.GetTop());
  // Both matrices are compared besides the values they are built from, so right values next to a
  // stale matrix still fail.
  EXPECT_EQ(actual.GetProjectionMatrix(), expected.GetProjectionMatrix());
  EXPECT_EQ(actual.GetViewMatrix(), expected.GetViewMatrix());
}

void ExpectNewControl(const CViewportCamera& camera) {
  const Mirevo::CMouseNavCtrl& control = *camera.GetMouseNavCtrl();
  EXPECT_EQ(control.mode, 2);
  EXPECT_EQ(control.target, (CPoint3f{0, 0, 0}));
  EXPECT_EQ(control.distance, 1.0f);
  // A control taken over from another camera would still point to that camera, and would dangle
  // once it is destroyed.
  EXPECT_EQ(control.owner, &camera);
}

TEST(ViewportCamera, BehavesAsItsDefinitionSays) {
  RunRows({
      {"a new camera",
       [] {
         CViewportCamera camera;
         EXPECT_EQ(camera.GetNearPlane(), 1.0f);
         EXPECT_EQ(camera.GetFarPlane(), 300.0f);
         EXPECT_NEAR(camera.GetFov(), 90.0f, kTolerance);
         EXPECT_EQ(camera.GetProjectionType(), Conic);
         EXPECT_EQ(camera.GetHitProjectedSize(), 0.01f);
         const Mirevo::CMouseNavCtrl& control = *camera.GetMouseNavCtrl();
         ExpectNewControl(camera);
         EXPECT_EQ(control.pitchLimit, 0.70710677f);
         EXPECT_EQ(control.yawLimit, -1.0f);
         EXPECT_EQ(control.nearLimit, 0.01f);
         EXPECT_EQ(control.farLimit, 10000.0f);
         // The four flags are joined with or, so a single one that is set fails the line.
         EXPECT_FALSE(control.limitPitch || control.limitYaw || control.limitNear || control.limitFar);
         // Searching backwards from position 0 can match at the very start and nowhere else, which
         // makes this a prefix test; a mismatch gives npos and prints the whole text.
         EXPECT_EQ(std::string(control.helpText).rfind("MOVEMENT HELP:\n===", 0), 0u) << control.helpText;
       }},
      {"SetFov takes degrees and GetFov gives them back",
       [] {
         CViewportCamera camera;
         camera.SetFov(60.0f);
         EXPECT_NEAR(camera.GetFov(), 60.0f, kTolerance);
         // GetRight is half the width at the near plane, so this also fixes that the angle is
         // measured horizontally. A vertical angle would bring the aspect ratio into the result.
         EXPECT_NEAR(camera.GetRight(), 0.57735026f, kTolerance);  // near x tan(30 degrees)
       }},
      {"a copy takes the other camera's view and projection, and a control of its own in mode 2",
       [] {
         CViewportCamera original;
         ChangeEverything(original);
         const CViewportCamera copy(original);
         ExpectSameProjectionAndView(copy, original);
         EXPECT_NE(copy.GetMouseNavCtrl(), original.GetMouseNavCtrl());
         ExpectNewControl(copy);
       }},
      {"an assignment makes only a new control",
       [] {
         CViewportCamera original;
         ChangeEverything(original);
         CViewportCamera assigned;
         // The control is moved away from its new state first; otherwise finding it in mode 2
         // after the assignment would prove nothing.
         assigned.GetMouseNavCtrl()->mode = 0;
         assigned.GetMouseNavCtrl()->target = {1, 1, 1};
         assigned = original;
         // The source has a 50 degree view and a moved eye, yet the target still equals a new
         // camera. Code that needs the view and projection of another camera must use the copy
         // constructor.
         ExpectSameProjectionAndView(assigned, CViewportCamera());
         ExpectNewControl(assigned);
       }},
      {"the ray through the centre of an orthographic camera runs along its view from the near plane",
       [] {
         CViewportCamera camera;
         MakeOrthographic(camera, 2, 1.5f);
         // The way to the target is (3, 0, 4) with length 5, hence the direction (0.6, 0, 0.8).
         // One near distance along it from (1, 2, 3) gives the origin (1.6, 2, 3.8).
         camera.LookAt({1, 2, 3}, {4, 2, 7}, {0, 1, 0});
         CPoint3f origin, direction;
         camera.CalcPixelRay({0, 0}, origin, direction);
         ExpectNear(origin, {1.6f, 2, 3.8f}, kTolerance);
         ExpectNear(direction, {0.6f, 0, 0.8f}, kTolerance);
       }},
      {"the ray through the centre of a perspective camera starts at the eye",
       [] {
         CViewportCamera camera;
         camera.LookAt({1, 2, 3}, {4, 2, 7}, {0, 1, 0});
         CPoint3f origin, direction;
         camera.CalcPixelRay({0, 0}, origin, direction);
         ExpectNear(origin, {1, 2, 3}, kTolerance);
         ExpectNear(direction, {0.6f, 0, 0.8f}, kTolerance);  // to the near plane, not normalised
       }},
      {"a point exactly the hit size away is not hit",
       [] {
         CViewportCamera camera;
         MakeOrthographic(camera, 1, 1);
         // With half sides of 1 the world x equals the screen x, so the point lies 0.01 from the
         // cursor, the default hit size. The comparison is strict, and 0.0099 gets in.
         EXPECT_FALSE(camera.HitPoint({0.01f, 0, 5}, {0, 0}));
         EXPECT_TRUE(camera.HitPoint({0.0099f, 0, 5}, {0, 0}));
       }},
      {"HitLine gives the screen fraction and the point at it, or t = -1",
       [] {
         CViewportCamera camera;
         MakeOrthographic(camera, 1, 1);
         CPoint3f hit;
         float t = 0;
         EXPECT_TRUE(camera.HitLine({-0.5f, 0, 5}, {0.5f, 0, 5}, {0.25f, 0.005f}, hit, t));
         // The cursor is 0.005 off the line, so its distance to a is sqrt(0.75^2 + 0.005^2) =
         // 0.75001667 and not the 0.75 of the perpendicular foot. The tight tolerance tells the
         // two apart.
         EXPECT_NEAR(t, 0.75001667f, 1e-6f);  // |s - a| / |b - a|
         ExpectNear(hit, {-0.5f + t, 0, 5}, 1e-6f);
         EXPECT_FALSE(camera.HitLine({-0.5f, 0, 5}, {0.5f, 0, 5}, {0.25f, 0.5f}, hit, t));
         // A miss overwrites t, here still 0.75 from the hit before, so a caller can't mistake an
         // old fraction for a new one.
         EXPECT_EQ(t, -1.0f);
         CViewportCamera perspective;  // a and b at -0.2 and 0.2 on the screen
         EXPECT_TRUE(perspective.HitLine({-1, 0, 5}, {1, 0, 5}, {0.1f, 0}, hit, t));
         // (0.1 + 0.2) / 0.4 = 0.75, and -1 + 0.75 x 2 = 0.5 is the x of the hit point. Both ends
         // have the same depth, so screen and world fractions agree.
         EXPECT_NEAR(t, 0.75f, kTolerance);
         ExpectNear(hit, {0.5f, 0, 5}, 1e-3f);
       }},
      {"LineSegmentDistance measures to a before the segment, to b past it, and across between",
       [] {
         CViewportCamera camera;
         const CPoint2f a{0, 0}, b{1, 0};
         // Despite the name the result is a yes or no: whether the distance is within the hit
         // size, 0.01 for a new camera. The points lie at 0.009 and 0.011 to bracket it.
         EXPECT_TRUE(camera.LineSegmentDistance(a, b, {-0.009f, 0}));
         EXPECT_FALSE(camera.LineSegmentDistance(a, b, {-0.5f, 0.001f}));  // on the line, far from a
         EXPECT_TRUE(camera.LineSegmentDistance(a, b, {1.009f, 0}));
         EXPECT_FALSE(camera.LineSegmentDistance(a, b, {1.5f, 0.001f}));  // on the line, far from b
         EXPECT_TRUE(camera.LineSegmentDistance(a, b, {0.5f, 0.009f}));
         EXPECT_FALSE(camera.LineSegmentDistance(a, b, {0.5f, 0.011f}));
       }},
      {"the inverse view transform undoes the view transform",
       [] {
         CViewportCamera camera;
         camera.LookAt({3, -2, -10}, {0.5f, 1, 4}, {0, 1, 0});
         ExpectNear(Compose(camera.GetViewMatrix(), camera.GetInvViewMatrix()), CTransformf::Identity(), 1e-5f);
       }},
      {"a view without an inverse is inverted with 8388608 for 1 / det",
       [] {
         CViewportCamera camera;
         CTransformf flat = CTransformf::Identity();
         // A zero in the last diagonal place makes the determinant 0, so there is no true inverse
         // to return.
         flat.basis.m[2][2] = 0;
         flat.translation = {1, 2, 3};
         camera.SetViewMatrix(flat);
         CTransformf expected;
         expected.basis.m[2][2] = 8388608.0f;
         // The adjugate of diag(1, 1, 0) is diag(0, 0, 1), so x and y vanish and z becomes -3 x
         // 8388608 = -25165824. The result is finite, though it undoes nothing.
         expected.translation = {0, 0, -25165824.0f};
         EXPECT_EQ(camera.GetInvViewMatrix(), expected);
       }},
      {"an orthographic zoom to a rectangle centres it and zooms by its larger half side",
       [] {
         CViewportCamera camera;
         MakeOrthographic(camera, 2, 1.5f);
         // The centre (-0.1, 0.2) scaled by the half sides 2 and 1.5 gives the move (-0.2, 0.3).
         // The rectangle's own half sides are 0.4 and 0.3, and the larger one becomes the zoom, so
         // the whole rectangle stays in view.
         camera.ZoomRectangle({-0.5f, 0.5f}, {0.3f, -0.1f});
         ExpectNear(camera.GetPosition(), {-0.2f, 0.3f, 0}, kTolerance);
         EXPECT_NEAR(camera.GetZoom(), 0.4f, 1e-6f);
       }},
      {"a perspective zoom to a rectangle moves the eye until the rectangle fills the view",
       [] {
         CViewportCamera camera;
         camera.SetProjection(90.0f, 4.0f / 3.0f, 100.0f, 300.0f);
         camera.ZoomRectangle({-1, 0.5f}, {1, -0.5f});
         // The eye advances by 75 while near falls from 100 to 25 and far from 300 to 225, so both
         // planes stay where they were in the world, at z = 100 and z = 300.
         EXPECT_NEAR(camera.GetNearPlane(), 25.0f, 1e-3f);
         EXPECT_NEAR(camera.GetFarPlane(), 225.0f, 1e-3f);
         EXPECT_NEAR(camera.GetFov(), 90.0f, kTolerance);
         ExpectNear(camera.GetPosition(), {0, 0, 75}, 1e-3f);
         ExpectNear(camera.GetView(), {0, 0, 1}, 1e-6f);
       }},
      {"a perspective zoom whose near plane would come below 20 keeps it at 20 and narrows the view",
       [] {
         CViewportCamera camera;
         camera.SetProjection(90.0f, 4.0f / 3.0f, 100.0f, 300.0f);
         camera.ZoomRectangle({0, 0.5f}, {1, -0.5f});
         EXPECT_EQ(camera.GetNearPlane(), 20.0f);
         // The planes stay put here as well: the eye is at z = 80, so 20 and 220 still reach z =
         // 100 and z = 300.
         EXPECT_NEAR(camera.GetFarPlane(), 220.0f, 1e-3f);
         EXPECT_NEAR(camera.GetFov(), 53.130102f, 1e-3f);  // 2 atan(0.025 x 20)
         ExpectNear(camera.GetPosition(), {100, 0, 80}, 1e-3f);
         ExpectNear(camera.GetView(), {0, 0, 1}, 1e-6f);
       }},
      {"framing a box whose min exceeds its max changes nothing",
       [] {
         CViewportCamera camera;
         ChangeEverything(camera);
         // The copy serves as a snapshot of view and projection. Its control is a new one, which
         // is why target and distance are checked against literal values below.
         const CViewportCamera before(camera);
         // One inverted axis, here y from 0 to -1, is enough for the box to be refused.
         camera.CenterBBox({0, 0, 0}, {1, -1, 1}, true);
         ExpectSameProjectionAndView(camera, before);
         EXPECT_EQ(camera.GetMouseNavCtrl()->target, (CPoint3f{7, 8, 9}));
         EXPECT_EQ(camera.GetMouseNavCtrl()->distance, 6.0f);
       }},
      {"an orthographic frame zooms to the box with a margin and stands four depths before it",
       [] {
         CViewportCamera camera;
         MakeOrthographic(camera, 2, 1.5f);
         camera.CenterBBox({1, 2, 3}, {3, 3, 7}, true);
         EXPECT_NEAR(camera.GetZoom(), 0.51f, 1e-6f);  // 2 / 4 x 1.02
         // The box is 4 deep and centred at z = 5, and 5 - 4 x 4 = -11. The distance counts from
         // the centre, not from the front face.
         ExpectNear(camera.GetPosition(), {2, 2.5f, -11}, kTolerance);
         EXPECT_EQ(camera.GetNearPlane(), 0.1f);
         EXPECT_EQ(camera.GetFarPlane(), 80.0f);
         EXPECT_EQ(camera.GetMouseNavCtrl()->distance, 4.0f);
         EXPECT_EQ(camera.GetMouseNavCtrl()->target, (CPoint3f{2, 2.5f, 5}));
       }},
      {"a perspective frame of a wide box fits it into the horizontal field of view",
       [] {
         CViewportCamera camera;
         camera.CenterBBox({-1, -2, 10}, {3, 2, 12}, true);
         // The clearance added to the fitting distance is half the 4 wide side, not half the depth
         // of 2: the eye stands 2 + 2 = 4 before the centre at z = 11.
         ExpectNear(camera.GetPosition(), {1, 0, 7}, kTolerance);  // 4 / 2 + 4 / 2 / tan(45 degrees)
         EXPECT_EQ(camera.GetNearPlane(), 0.1f);
         EXPECT_EQ(camera.GetFarPlane(), 16.0f);
         EXPECT_EQ(camera.GetMouseNavCtrl()->distance, 2.0f);
         EXPECT_EQ(camera.GetMouseNavCtrl()->target, (CPoint3f{1, 0, 11}));
       }},
      {"a perspective frame of a deep box fits it into the vertical field of view",
       [] {
         CViewportCamera camera;
         // Looking straight down y needs another up vector than y, which would be parallel to the
         // view. The height of 50 doesn't survive the framing; the direction does, so the eye ends
         // on the +y side.
         camera.LookAt({0, 50, 0}, {0, 0, 0}, {0, 0, 1});
         camera.CenterBBox({-1, -1, -1}, {1, 1, 1}, true);
         const float distance = 1 + 1 / 0.75f;  // tan of half the vertical angle: tan(45 degrees) / (4 / 3)
         ExpectNear(camera.GetPosition(), {0, distance, 0}, kTolerance);
         EXPECT_NEAR(camera.GetNearPlane(), (distance - 2) / 2, kTolerance);
         EXPECT_EQ(camera.GetFarPlane(), 8.0f);
         EXPECT_EQ(camera.GetMouseNavCtrl()->distance, 1.0f);
       }},
  });
}

// A segment whose ends project to one screen point used to give t = 0 / 0 and a NaN hit point.
TEST(ViewportCamera, ASegmentSeenEndOnIsHitAtItsFirstEnd) {
  CViewportCamera orthographic;
  MakeOrthographic(orthographic, 1, 1);
  const CViewportCamera perspective;
  struct Case {
    const char* name;
    // A reference, so the cameras above must outlive the table.
    const CViewportCamera& camera;
    CPoint3f a, b;
    CPoint2f s;
  };
  const Case cases[] = {
      {"orthographic", orthographic, {0.1f, 0, 5}, {0.1f, 0, 10}, {0.105f, 0}},
      {"perspective", perspective, {0, 0, 5}, {0, 0, 10}, {0.005f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPoint3f hit;
    // Starts at the value of a miss, so the 0 expected below must have been written by the call.
    float t = -1;
    // Both ends fall on one screen point and the cursor is 0.005 from it, inside the hit size of
    // 0.01. The segment is treated as that point, with a as the hit.
    EXPECT_TRUE(c.camera.HitLine(c.a, c.b, c.s, hit, t));
    EXPECT_EQ(t, 0.0f);
    EXPECT_EQ(hit, c.a);
  }
}

// A box without extent used to set the zoom to 0, which every later zoom multiplies, or put a
// perspective eye on its target.
TEST(ViewportCamera, FramingABoxWithoutExtentKeepsTheCameraUsable) {
  for (ProjectionType projection : {Conic, Ortho}) {
    SCOPED_TRACE(projection == Conic ? "perspective" : "orthographic");
    CViewportCamera camera;
    if (projection == Ortho) MakeOrthographic(camera, 2, 1.5f);
    camera.LookAt({1, 2, 3}, {4, 2, 7}, {0, 1, 0});
    const CViewportCamera before(camera);
    camera.CenterBBox({5, 6, 7}, {5, 6, 7}, true);
    // A single point gives no size to fit, so eye, planes and zoom stay, but the control still
    // takes the point as its target.
    ExpectSameProjectionAndView(camera, before);
    EXPECT_EQ(camera.GetMouseNavCtrl()->target, (CPoint3f{5, 6, 7}));
  }
  // Flat and seen edge-on: no zoom from it, but the eye still comes before it.
  CViewportCamera camera;
  MakeOrthographic(camera, 2, 1.5f);
  camera.CenterBBox({0, 0, 0}, {0, 0, 5}, false);
  EXPECT_EQ(camera.GetZoom(), 1.0f);
  // The depth of 5 still sets the distance: 2.5 - 4 x 5 = -17.5.
  ExpectNear(camera.GetPosition(), {0, 0, -17.5f}, kTolerance);
  EXPECT_EQ(camera.GetMouseNavCtrl()->target, (CPoint3f{0, 0, 2.5f}));
  camera.ZoomRectangle({-0.4f, 0.4f}, {0.4f, -0.4f});
  // The zoom of 1 is multiplied by the half side 0.4. Had framing left a zoom of 0, this would
  // stay 0 whatever the rectangle.
  EXPECT_NEAR(camera.GetZoom(), 0.4f, 1e-6f);
  EXPECT_TRUE(AllFinite(camera.GetProjectionMatrix()));
}

// Behind a perspective eye a point projects mirrored, where nothing of it is drawn.
TEST(ViewportCamera, NothingBehindAPerspectiveEyeIsHit) {
  const CViewportCamera camera;  // at the origin looking along +z, near 1
  EXPECT_TRUE(camera.HitPoint({0.1f, 0, 5}, {0.02f, 0}));
  // -0.1 / -5 is 0.02, the same screen position as the point in front, so the depth has to decide
  // and not the distance to the cursor.
  EXPECT_FALSE(camera.HitPoint({-0.1f, 0, -5}, {0.02f, 0}));  // its mirror image
  EXPECT_FALSE(camera.HitPoint({0.1f, 0, 0}, {0, 0}));        // on the eye's plane: w = 0
  struct Case {
    const char* name;
    CPoint3f a, b;
    CPoint2f s;
    bool hit;
    // The screen fraction of the part in front, scaled back to the whole segment. That part runs
    // from 0.02 to -0.06 on the screen, so a cursor at -0.02 is halfway, and 0.5 x 0.4 = 0.2. With
    // the ends swapped the part begins at 0.6, which gives 0.6 + 0.2 = 0.8.
    float t;
    // Compared for hits alone; the rows that miss leave it empty.
    CPoint3f point;
  };
  // From z = 5 to z = -5: only the part to the near plane (z = 1, 0.4 of the way) counts; the end
  // behind the eye would show at x = 0.06.
  const Case cases[] = {
      {"the mirrored part", {0.1f, 0, 5}, {-0.3f, 0, -5}, {0.06f, 0}, false, -1, {}},
      {"the part in front", {0.1f, 0, 5}, {-0.3f, 0, -5}, {-0.02f, 0}, true, 0.2f, {0.02f, 0, 3}},
      {"the same, the other way round", {-0.3f, 0, -5}, {0.1f, 0, 5}, {-0.02f, 0}, true, 0.8f, {0.02f, 0, 3}},
      {"wholly behind", {0.1f, 0, -5}, {-0.3f, 0, -0.5f}, {-0.02f, 0}, false, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPoint3f hit;
    // Neither a miss nor an expected hit gives 0 here, so a call that failed to write t would be
    // noticed.
    float t = 0;
    EXPECT_EQ(camera.HitLine(c.a, c.b, c.s, hit, t), c.hit);
    EXPECT_NEAR(t, c.t, kTolerance);
    if (c.hit) ExpectNear(hit, c.point, kTolerance);
  }
}

// Values that make no projection are kept as given, but the matrix keeps its last good value and
// nothing else changes: no NaN is left behind, for either camera.
template <class Camera>
void ExpectNoProjectionFromBadValues() {
  struct Case {
    const char* name;
    ProjectionType projection;
    // The setters and checks take the common base CPickCamera, so one table serves every camera
    // type derived from it.
    std::function<void(CPickCamera&)> set;
    std::function<bool(const CPickCamera&)> kept;
  };
  // Zero and negative values are separate rows because they fail differently: equal planes or
  // sides divide by zero, while an aspect of -1 or a far plane before the near one yields finite
  // but mirrored or reversed results. The far rows read the camera's own near plane and so don't
  // depend on its default.
  const Case cases[] = {
      {"aspect 0", Conic, [](CPickCamera& c) { c.SetAspectRatio(0); }, [](const CPickCamera& c) { return c.GetAspectRatio() == 0; }},
      {"aspect -1", Conic, [](CPickCamera& c) { c.SetAspectRatio(-1); }, [](const CPickCamera& c) { return c.GetAspectRatio() == -1; }},
      {"zoom 0", Conic, [](CPickCamera& c) { c.SetZoom(0); }, [](const CPickCamera& c) { return c.GetZoom() == 0; }},
      {"zoom -2", Ortho, [](CPickCamera& c) { c.SetZoom(-2); }, [](const CPickCamera& c) { return c.GetZoom() == -2; }},
      {"near 0", Conic, [](CPickCamera& c) { c.SetNearPlane(0); }, [](const CPickCamera& c) { return c.GetNearPlane() == 0; }},
      {"near -1", Conic, [](CPickCamera& c) { c.SetNearPlane(-1); }, [](const CPickCamera& c) { return c.GetNearPlane() == -1; }},
      {"far at near", Conic, [](CPickCamera& c) { c.SetFarPlane(c.GetNearPlane()); },
       [](const CPickCamera& c) { return c.GetFarPlane() == c.GetNearPlane(); }},
      {"far before near", Conic, [](CPickCamera& c) { c.SetFarPlane(c.GetNearPlane() / 2); },
       [](const CPickCamera& c) { return c.GetFarPlane() < c.GetNearPlane(); }},
      {"far before near, orthographic", Ortho, [](CPickCamera& c) { c.SetFarPlane(c.GetNearPlane() / 2); },
       [](const CPickCamera& c) { return c.GetFarPlane() < c.GetNearPlane(); }},
      {"no width", Ortho, [](CPickCamera& c) { c.SetProjection(2, 2, -1, 1, 1, 100); },
       [](const CPickCamera& c) { return c.GetLeft() == c.GetRight(); }},
      {"no height", Ortho, [](CPickCamera& c) { c.SetProjection(-1, 1, 3, 3, 1, 100); },
       [](const CPickCamera& c) { return c.GetTop() == c.GetBottom(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera camera;
    if (c.projection == Ortho) MakeOrthographic(camera, 2, 1.5f);
    // A view away from the origin, so that a setter which reset it would be caught below.
    camera.LookAt({1, 2, 3}, {4, 2, 7}, {0, 1, 0});
    // Projection and view are held by value, taken before the setter runs; a reference could
    // follow the change and make the comparison empty.
    const CMatrix4f projection = camera.GetProjectionMatrix();
    const CTransformf view = camera.GetViewMatrix();
    c.set(camera);
    EXPECT_TRUE(c.kept(camera));
    EXPECT_EQ(camera.GetProjectionMatrix(), projection);
    EXPECT_EQ(camera.GetViewMatrix(), view);
  }
}

TEST(ViewportCamera, ValuesThatMakeNoProjectionLeaveTheMatrixAsItWas) { ExpectNoProjectionFromBadValues<CViewportCamera>(); }

TEST(GUICamera, ValuesThatMakeNoProjectionLeaveTheMatrixAsItWas) {
  // The full name is needed because the using declaration above makes plain CViewportCamera mean
  // the Mirevo class. The separate suite name tells which camera failed.
  ExpectNoProjectionFromBadValues<Varnoth::Wexel::CViewportCamera>();
}

}  // namespace
