// Pick rays and projection are exact inverses on both cameras: a point anywhere on the ray through
// a screen position projects back to that position, whatever the projection, zoom, aspect and pose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MathTestSupport.h"
#include "Math/PointOps.h"
#include "Math/Rotation.h"
#include "Mirevo/ViewportCamera.h"
#include "Wexel/ViewportCamera.h"

namespace {

using namespace Varnoth::Math;
using Varnoth::Math::Testing::ExpectNear;

enum class Pose { LookAt, Transform, SetViewSideUp };

struct Setting {
  ProjectionType projection;
  float zoom;
  float aspect;
  Pose pose;

  std::string Name() const {
    const char* poses[] = {"LookAt", "Transform", "SetViewSideUp"};
    return std::string(projection == Conic ? "perspective" : "orthographic") + " zoom " + std::to_string(zoom) +
           " aspect " + std::to_string(aspect) + " " + poses[static_cast<int>(pose)];
  }
};

// Rectangles centred on the view axis, as a viewport sets them: a field of view and an aspect for
// a perspective camera, a rectangle of half size (15 aspect, 15) for an orthographic one.
void Project(CPickCamera& camera, const Setting& setting) {
  if (setting.projection == Conic) {
    camera.SetProjectionType(Conic);
    camera.SetProjection(70.0f, setting.aspect, 2.0f, 500.0f);
  } else {
    camera.SetProjectionType(Ortho);
    const float halfHeight = 15.0f, halfWidth = halfHeight * setting.aspect;
    camera.SetProjection(-halfWidth, halfWidth, -halfHeight, halfHeight, 1.0f, 1000.0f);
  }
  camera.SetZoom(setting.zoom);
}

// Three ways to place the camera, none of them along an axis.
void Place(CPickCamera& camera, Pose pose) {
  switch (pose) {
    case Pose::LookAt:
      camera.LookAt({3, -2, -10}, {0.5f, 1, 4}, {0, 1, 0});
      break;
    case Pose::Transform:
      camera.Transform(CTransformf{RotationFromAxisAngle(CPoint3f{1, 2, 3}, 0.7f), {2, -1, 5}});
      break;
    case Pose::SetViewSideUp: {
      camera.SetPosition({1, 2, -8});
      const CPoint3f view = Normalise(CPoint3f{0.2f, -0.3f, 1});
      const CPoint3f side = Normalise(Cross(CPoint3f{0, 1, 0}, view));
      camera.SetViewSideUp(view, side, Cross(view, side));
      break;
    }
  }
}

std::vector<Setting> AllSettings() {
  std::vector<Setting> settings;
  for (ProjectionType projection : {Conic, Ortho})
    for (float zoom : {1.0f, 2.5f})
      for (float aspect : {4.0f / 3.0f, 16.0f / 9.0f})
        for (Pose pose : {Pose::LookAt, Pose::Transform, Pose::SetViewSideUp})
          settings.push_back({projection, zoom, aspect, pose});
  return settings;
}

// Distances along the ray: on its start and well beyond (a perspective ray's direction reaches the
// near plane at 1).
const float kAlongTheRay[] = {0.0f, 1.0f, 3.5f, 40.0f};
constexpr float kTolerance = 2e-5f;

TEST(CameraRoundTrip, TheViewportCamerasRayThroughAScreenPositionProjectsBackToIt) {
  const CPoint2f positions[] = {{0, 0}, {0.5f, -0.25f}, {-0.9f, 0.8f}, {1, -1}, {-1, 1}};
  for (const Setting& setting : AllSettings()) {
    SCOPED_TRACE(setting.Name());
    Mirevo::CViewportCamera camera;
    Project(camera, setting);
    Place(camera, setting.pose);
    for (const CPoint2f& s : positions) {
      CPoint3f origin, direction;
      camera.CalcPixelRay(s, origin, direction);
      for (float t : kAlongTheRay) {
        if (setting.projection == Conic && t == 0) continue;  // the eye itself projects nowhere
        CPoint2f back;
        camera.GetProjectedPoint(origin + direction * t, back);
        ExpectNear(back, s, kTolerance);
      }
    }
  }
}

// The GUI's camera takes window pixels: the ray runs through the pixel's centre and comes back as
// the matching normalised position (x right, y up).
TEST(CameraRoundTrip, TheGUICamerasRayThroughAPixelProjectsBackToItsNormalisedPosition) {
  for (const Setting& setting : AllSettings()) {
    SCOPED_TRACE(setting.Name());
    Varnoth::Wexel::CViewportCamera camera;
    Project(camera, setting);
    Place(camera, setting.pose);
    const CPoint2f origin{40, 30}, size{480 * setting.aspect, 480};
    const CPoint2f pixels[] = {origin, origin + size - CPoint2f{1, 1}, origin + CPoint2f{100, 300}, {300, 170}};
    for (const CPoint2f& pixel : pixels) {
      const CPoint2f expected{2 * (pixel.x + 0.5f - origin.x) / size.x - 1, 1 - 2 * (pixel.y + 0.5f - origin.y) / size.y};
      CPoint3f start, direction;
      camera.CalcPixelRay(pixel, start, direction, origin, size);
      for (float t : kAlongTheRay) {
        CPoint2f back;
        camera.GetProjectedPoint(start + direction * t, back);
        ExpectNear(back, expected, kTolerance);
      }
    }
  }
}

}  // namespace
