#pragma once
// The views the 3D scene is drawn and checked through: a viewport camera set to a projection, a
// zoom, an aspect and one of three eye poses around the origin, and the mapping between the
// frame's pixels and the camera's normalised screen positions.
#include <string>

#include "Math/Point.h"
#include "Mirevo/ViewportCamera.h"

namespace Mirevo::SceneTesting {

enum class Projection { Orthographic, Perspective };

// Eyes about four units from the origin, none along an axis: above and in front; low at the side,
// where the near part of a ring lying in y = 0 hides some of its far part; below, with the up
// vector rolled.
enum class Pose { Above, Low, BelowRolled };

struct CSceneView {
  Projection projection = Projection::Perspective;
  float zoom = 1.0f;
  float aspect = 4.0f / 3.0f;
  Pose pose = Pose::Above;

  std::string Name() const;
};

// The camera projecting and placed as the view says, as a viewport sets its own.
void Aim(CViewportCamera& camera, const CSceneView& view);

// A viewport's rectangle in the frame's pixels, from its top left.
struct CPixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// The normalised screen position (x right, y up, -1 to 1 across the rectangle) of a pixel's centre.
Varnoth::Math::CPoint2f ScreenOfPixel(const CPixelRect& rect, float px, float py);
// The frame position of a normalised screen position, in pixels whose centres have whole numbers.
Varnoth::Math::CPoint2f PixelOfScreen(const CPixelRect& rect, const Varnoth::Math::CPoint2f& screen);

}  // namespace Mirevo::SceneTesting
