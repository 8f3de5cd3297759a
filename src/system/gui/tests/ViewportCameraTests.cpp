// The GUI's camera: where it differs from the viewport library's camera of the same name, and its
// view from three axes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MathTestSupport.h"
#include "Wexel/ViewportCamera.h"

namespace {

using namespace Varnoth::Math;
using Varnoth::Math::Testing::ExpectNear;
using Varnoth::Wexel::CViewportCamera;

constexpr float kTolerance = 1e-4f;

// The planes are the ones a new camera already has, so a row using this helper differs from the
// perspective rows in its projection type and rectangle only. The rectangle is centred on the
// axis: half sizes of 2 and 1 give a window 4 wide and 2 high.
void MakeOrthographic(CViewportCamera& camera, float halfWidth, float halfHeight) {
  camera.SetProjectionType(Ortho);
  camera.SetProjection(-halfWidth, halfWidth, -halfHeight, halfHeight, 10.0f, 2000.0f);
}

// One independent check; the name is put in the trace, so a failing expectation tells which row it
// came from.
struct Row {
  const char* name;
  std::function<void()> check;
};

TEST(GUICamera, DiffersFromTheViewportCameraAsItsDefinitionSays) {
  const Row rows[] = {
      {"a new camera: near 10, far 2000, its control in mode 0",
       [] {
         CViewportCamera camera;
         EXPECT_EQ(camera.GetNearPlane(), 10.0f);
         EXPECT_EQ(camera.GetFarPlane(), 2000.0f);
         EXPECT_NEAR(camera.GetFov(), 90.0f, kTolerance);
         EXPECT_EQ(camera.GetProjectionType(), Conic);
         EXPECT_EQ(camera.GetHitProjectedSize(), 0.01f);
         const Varnoth::Wexel::CMouseNavCtrl& control = *camera.GetMouseNavCtrl();
         EXPECT_EQ(control.mode, 0);
         EXPECT_EQ(control.target, (CPoint3f{0, 0, 0}));
         EXPECT_EQ(control.distance, 1.0f);
         EXPECT_EQ(control.owner, &camera);
         // Searching backwards from position 0 can match only at the start, so this tests the
         // prefix and leaves the rest of the help text free.
         EXPECT_EQ(std::string(control.helpText).rfind("MOVEMENT HELP:\n", 0), 0u);
       }},
      {"a copy has a control of its own; an assignment only makes a new control",
       [] {
         CViewportCamera original;
         original.SetZoom(2);
         // A mode other than the initial 0 is needed here: it shows that the copy's control starts
         // afresh instead of taking over the original's values.
         original.GetMouseNavCtrl()->mode = 2;
         const CViewportCamera copy(original);
         EXPECT_EQ(copy.GetZoom(), 2.0f);
         EXPECT_EQ(copy.GetMouseNavCtrl()->mode, 0);
         // The owner has to be the copy itself; a pointer copied member by member would still lead
         // to the original.
         EXPECT_EQ(copy.GetMouseNavCtrl()->owner, &copy);
         CViewportCamera assigned;
         assigned.GetMouseNavCtrl()->mode = 2;
         assigned = original;
         // The original's zoom of 2 does not arrive, so an assignment cannot be used to save a
         // camera's state. Rows that need a snapshot use the copy constructor.
         EXPECT_EQ(assigned.GetZoom(), 1.0f);
         EXPECT_EQ(assigned.GetMouseNavCtrl()->mode, 0);
       }},
      {"an orthographic ray starts on the near plane under the pixel's centre",
       [] {
         CViewportCamera camera;
         MakeOrthographic(camera, 1, 1);
         CPoint3f origin, direction;
         camera.CalcPixelRay({10, 20}, origin, direction, {8, 16}, {8, 8});  // u 0.3125, v 0.5625
         // The pixel's u and v run over a rectangle from -1 to 1, with v going down: x is -1 + 2 x
         // 0.3125 = -0.375 and y is 1 - 2 x 0.5625 = -0.125.
         ExpectNear(origin, {-0.375f, -0.125f, 10}, kTolerance);
         ExpectNear(direction, {0, 0, 1}, kTolerance);
       }},
      {"a perspective ray starts on the near plane too, away from the eye",
       [] {
         CViewportCamera camera;  // a near rectangle of 20 by 15
         CPoint3f origin, direction;
         camera.CalcPixelRay({10, 20}, origin, direction, {8, 16}, {8, 8});
         ExpectNear(origin, {-3.75f, -0.9375f, 10}, kTolerance);
         // With the eye at the origin, the direction equals the starting point: it is the offset
         // from the eye and is not normalised. Here x is -10 + 20 x 0.3125 and y is 7.5 - 15 x
         // 0.5625.
         ExpectNear(direction, {-3.75f, -0.9375f, 10}, kTolerance);
       }},
      {"hit tests always divide by w",
       [] {
         // Orthographic, but its matrix is still the perspective one: the rectangle it was given
         // has no width.
         CViewportCamera camera;
         camera.SetProjection(0, 0, -1, 1, 10, 2000);
         camera.SetProjectionType(Ortho);
         // At depth 5, x projects to 0.5 / 5 = 0.1. Without the division it would stay at 0.5, the
         // place the next line expects to miss.
         EXPECT_TRUE(camera.HitPoint({0.5f, 0, 5}, {0.1f, 0}));
         EXPECT_FALSE(camera.HitPoint({0.5f, 0, 5}, {0.5f, 0}));
         CPoint3f hit;
         float t = 0;
         EXPECT_TRUE(camera.HitLine({0.5f, -0.5f, 5}, {0.5f, 0.5f, 5}, {0.1f, 0}, hit, t));
         // Both ends project to x 0.1, with y running from -0.1 to 0.1, so the point tested lies
         // halfway along the segment.
         EXPECT_NEAR(t, 0.5f, kTolerance);
         EXPECT_FALSE(camera.HitLine({0.5f, -0.5f, 5}, {0.5f, 0.5f, 5}, {0.5f, 0}, hit, t));
       }},
      {"nothing behind a perspective eye is hit, and a segment seen end-on is hit at its first end",
       [] {
         CViewportCamera camera;
         EXPECT_TRUE(camera.HitPoint({0.5f, 0, 50}, {0.01f, 0}));
         // Dividing by the negative depth gives -0.5 / -50 = 0.01, the very point tested, so only
         // a check for being behind the eye can reject it.
         EXPECT_FALSE(camera.HitPoint({-0.5f, 0, -50}, {0.01f, 0}));
         CPoint3f hit;
         // Starting from -1 shows that the call really writes the 0.
         float t = -1;
         // Both ends project to the same point, so the segment has no length on the screen to
         // divide by when t is worked out. The test point is 0.005 away, within the hit size of
         // 0.01.
         EXPECT_TRUE(camera.HitLine({0, 0, 50}, {0, 0, 100}, {0.005f, 0}, hit, t));
         EXPECT_EQ(t, 0.0f);
         EXPECT_EQ(hit, (CPoint3f{0, 0, 50}));
       }},
      {"an orthographic zoom to a rectangle measures its height in widths",
       [] {
         CViewportCamera camera;
         MakeOrthographic(camera, 2, 1);
         camera.SetAspectRatio(2);
         camera.ZoomRectangle({-0.5f, 0.5f}, {0.3f, -0.1f});
         // The rectangle's centre is (-0.1, 0.2) in screen units; the half sizes 2 and 1 turn it
         // into a move of (-0.2, 0.2).
         ExpectNear(camera.GetPosition(), {-0.2f, 0.2f, 0}, kTolerance);
         EXPECT_NEAR(camera.GetZoom(), 0.6f, 1e-6f);  // 2 x 0.6 / 2 beats 0.8 / 2
       }},
      {"a perspective camera does not zoom to a rectangle",
       [] {
         CViewportCamera camera;
         camera.LookAt({1, 2, 3}, {4, 2, 7}, {0, 1, 0});
         const CViewportCamera before(camera);
         camera.ZoomRectangle({-0.5f, 0.5f}, {0.3f, -0.1f});
         EXPECT_EQ(camera.GetViewMatrix(), before.GetViewMatrix());
         EXPECT_EQ(camera.GetProjectionMatrix(), before.GetProjectionMatrix());
         EXPECT_EQ(camera.GetNearPlane(), before.GetNearPlane());
         EXPECT_EQ(camera.GetFov(), before.GetFov());
       }},
      {"an orthographic frame looks along the direction given, without a margin",
       [] {
         CViewportCamera camera;
         MakeOrthographic(camera, 2, 1.5f);
         camera.CenterBBox({1, 2, 3}, {3, 3, 7}, {0, 0, 1}, {0, 1, 0}, true);
         // The box is 2 wide and 1 high in a window of 4 by 3: the width needs 2 / 4 and the
         // height only 1 / 3, so the larger ratio wins.
         EXPECT_NEAR(camera.GetZoom(), 0.5f, 1e-6f);
         ExpectNear(camera.GetPosition(), {2, 2.5f, -11}, kTolerance);
         ExpectNear(camera.GetView(), {0, 0, 1}, 1e-6f);
         // Framing also replaces the clip planes, which were 10 and 2000 before the call.
         EXPECT_EQ(camera.GetNearPlane(), 0.1f);
         EXPECT_EQ(camera.GetFarPlane(), 30.0f);  // the box moved 5 along z has its largest x at 3
         EXPECT_EQ(camera.GetMouseNavCtrl()->target, (CPoint3f{2, 2.5f, 5}));
       }},
      {"a perspective frame stands below the centre looking up with z up",
       [] {
         CViewportCamera camera;
         // The direction and up vector are the same as in the orthographic row, but here they have
         // no effect on the resulting view.
         camera.CenterBBox({-1, -2, 10}, {3, 2, 12}, {0, 0, 1}, {0, 1, 0}, true);
         ExpectNear(camera.GetPosition(), {1, -4, 11}, kTolerance);
         ExpectNear(camera.GetView(), {0, 1, 0}, 1e-6f);
         ExpectNear(camera.GetUp(), {0, 0, 1}, 1e-6f);
       }},
      {"a frame of a single point moves only the target",
       [] {
         CViewportCamera camera;
         const CViewportCamera before(camera);
         camera.CenterBBox({5, 6, 7}, {5, 6, 7}, {0, 0, 1}, {0, 1, 0}, true);
         EXPECT_EQ(camera.GetViewMatrix(), before.GetViewMatrix());
         EXPECT_EQ(camera.GetProjectionMatrix(), before.GetProjectionMatrix());
         EXPECT_EQ(camera.GetMouseNavCtrl()->target, (CPoint3f{5, 6, 7}));
       }},
      {"the target is one unit ahead of the camera",
       [] {
         CViewportCamera camera;
         camera.LookAt({1, 2, 3}, {1, 2, 10}, {0, 1, 0});
         CPoint3f target;
         camera.GetTarget(target);
         // The distance to the point looked at, 7, is not kept: the target is the position plus
         // the unit view direction.
         ExpectNear(target, {1, 2, 4}, 1e-6f);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.check();
  }
}

// The axes are written into the view transform's columns as they are, and the translation keeps
// the camera where it was.
TEST(GUICamera, SetViewSideUpWritesTheAxesAndKeepsThePosition) {
  CViewportCamera atTheOrigin;
  // The arguments come as view, side, up, while the columns are side, up, view. The lengths 2, 3
  // and 1 differ so that a swapped or normalised axis shows.
  atTheOrigin.SetViewSideUp({0, 0, 2}, {3, 0, 0}, {0, 1, 0});
  CTransformf expected;
  expected.basis.m[0][0] = 3;
  expected.basis.m[1][1] = 1;
  expected.basis.m[2][2] = 2;
  EXPECT_EQ(atTheOrigin.GetViewMatrix(), expected);

  CViewportCamera moved;
  moved.SetPosition({1, 2, 3});
  moved.SetViewSideUp({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
  // The view transform takes world points to camera space, so with unit axes its translation is
  // the negated position.
  EXPECT_EQ(moved.GetViewMatrix(), (CTransformf{CMatrix3f::Identity(), {-1, -2, -3}}));
}

TEST(GUICamera, TheWindowIsTheZoomedViewingRectangle) {
  CViewportCamera camera;  // near 10, 90 degrees, aspect 4 / 3
  camera.SetZoom(2);
  // The near rectangle is 2 x 10 x tan 45° = 20 wide and 20 / (4 / 3) = 15 high; the zoom
  // multiplies both, so a larger zoom shows more.
  EXPECT_NEAR(camera.GetWindowWidth(), 40.0f, kTolerance);
  EXPECT_NEAR(camera.GetWindowHeight(), 30.0f, kTolerance);
}

}  // namespace
