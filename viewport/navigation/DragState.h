#pragma once
// The drag under way, shared by every viewport of the library: one drag at a time is tracked, set
// by a press and cleared by the matching release, and the camera as it was at that press.
#include "Math/Point.h"

namespace Mirevo {

class CViewportCamera;

// The camera at the press, which a zoom drag scales from so that it never drifts.
struct CPressSnapshot {
  float windowWidth = 0.0f;   // right - left
  float windowHeight = 0.0f;  // top - bottom
  float fov = 0.0f;           // degrees
  float zoom = 1.0f;
  Varnoth::Math::CPoint3f position;
  // The pressed point on the camera's plane, which an orthographic zoom closes in on.
  Varnoth::Math::CPoint3f anchor;

  static CPressSnapshot Take(const CViewportCamera& camera, const Varnoth::Math::CPoint2f& pressed);
};

struct CDragState {
  bool primaryDrag = false;
  bool secondaryDrag = false;
  bool pitchDrag = false;
  bool rectanglePending = false;
  CPressSnapshot press;
};

// The library's one drag state.
CDragState& LibraryDrag();

}  // namespace Mirevo
