/*
 * Shared helpers for the scenes: they turn the viewport's selection into text, world points into
 * pixels, and keep repeated states out of the log. The derived scene's LabelOf supplies the object
 * names.
 */
#include "PickScene.h"

#include <cmath>

#include "DeskLayout.h"
#include "DeskLog.h"
#include "Mirevo/ViewportCamera.h"
#include "NotificationLog.h"
#include "SceneViews.h"
#include "StandInLog.h"

namespace Mirevo::PickDeskTesting {

std::string CPickScene::SelectionLine() {
  std::vector<std::string> entries;
  for (const CHitTestInfo& hit : *m_viewport->GetSelection()) {
    entries.push_back(LabelOf(hit.object) + ParametersText(hit.parameters));
  }
  return DeskTesting::SelectionLine(entries);
}

CPixelPoint CPickScene::PixelOf(const Varnoth::Math::CPoint3f& world) const {
  Varnoth::Math::CPoint2f screen;
  m_viewport->GetCamera()->GetProjectedPoint(world, screen);
  const Varnoth::Math::CPoint2f pixel = SceneTesting::PixelOfScreen(DeskTesting::ViewportPixels(), screen);
  // Rounds to the nearest pixel, so 511.6 becomes 512 where a plain cast would give 511.
  return {static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y))};
}

void CPickScene::LogWhenChanged(std::string& logged, const std::string& line) {
  if (line == logged) return;
  logged = line;
  StandIn::Log("%s", line.c_str());
}

void CPickScene::LogPixelsWhenChanged(std::vector<CPixelPoint>& logged, const std::string& what,
                                      const std::vector<CPixelPoint>& pixels, long frame) {
  // The remembered list starts empty, so the first non-empty list is logged and an empty one is
  // not.
  if (pixels == logged) return;
  logged = pixels;
  StandIn::Log("%s", PixelsLine(what, pixels, frame).c_str());
}

}  // namespace Mirevo::PickDeskTesting
