#pragma once
// A camera's navigation settings: its mode, the limits the viewport copies from its grob, the
// target it orbits and frames, and the depth of the last frame. A plain record that its camera owns.
#include <cstdint>

#include "Math/Point.h"

namespace Mirevo {

class CViewportCamera;

struct CMouseNavCtrl {
  explicit CMouseNavCtrl(CViewportCamera* ownerCamera);

  int32_t mode = 0;  // 0 orbit, 2 pan and zoom
  float pitchLimit = 0.70710677f;  // degrees
  float yawLimit = -1.0f;          // degrees
  float nearLimit = 0.01f;
  float farLimit = 10000.0f;
  bool limitPitch = false;
  bool limitYaw = false;
  bool limitNear = false;
  bool limitFar = false;
  const char* helpText;  // the movement help text, shared with the GUI's camera
  Varnoth::Math::CPoint3f target{0, 0, 0};
  float distance = 1.0f;
  CViewportCamera* owner;
};

}  // namespace Mirevo
