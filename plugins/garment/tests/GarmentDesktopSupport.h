#pragma once
// What the garment's desktop run tests share: a person's steps through XTest on the real program
// with the garment fixture, paced by the frames the fixture logs (its frames setting on), each
// step's outcome read back from the log or the screen.
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "GarmentRunSupport.h"
#include "Platform/DesktopTestSupport.h"

namespace GarmentRunSupport {

class CGarmentDesktopTest : public CRunTreeDesktopTest {
protected:
  CShotFolder shots;

  // The program started on the prepared tree with the settings (every frame logged) and the
  // start-up script's further lines, its window focused once the mold's selection is logged and a
  // few frames run; false, with the failure noted, when it never came.
  bool Launch(const CSettings& settings, const std::string& moreStartUp = {}) {
    CSettings all = settings;
    all.emplace_back(kLogFramesSetting, "true");
    tree.WriteFile(kStartUpFile, StartUpScript(all) + moreStartUp);
    launcher = tree.Launch({{"VARNOTH_FRAME_MS", "20"}});
    if (WaitForLineStartingWith(tree, kSelectionLine).empty()) {
      ADD_FAILURE() << "the mold never came\n" << ::testing::PrintToString(tree.Log());
      return false;
    }
    window = x.WaitForWindow(kTitle);
    if (window == 0u) {
      ADD_FAILURE() << "no window titled " << kTitle;
      return false;
    }
    x.Focus(window);
    AwaitFrames(3);
    return true;
  }

  // The last frame the fixture logged.
  static long LastFrame(const std::vector<std::string>& log) {
    for (auto line = log.rbegin(); line != log.rend(); ++line) {
      if (line->rfind(kFrameLine, 0) == 0 && line->find(' ', std::strlen(kFrameLine)) == std::string::npos) {
        return std::stol(line->substr(std::strlen(kFrameLine)));
      }
    }
    return -1;
  }
  // Lets the program run `frames` frames: input events a frame apart, as a hand gives them.
  void AwaitFrames(int frames) {
    const long from = LastFrame(tree.Log());
    if (!WaitForLog(tree, [&](const std::vector<std::string>& log) { return LastFrame(log) >= from + frames; })) {
      ADD_FAILURE() << "the program ran no frames after frame " << from;
    }
  }
  // A left-button drag along the path, a few frames between its steps; it marks the log at the
  // release.
  void DragThrough(const std::vector<CPoint>& path) {
    MoveTo(path.front());
    AwaitFrames(2);
    x.PressButton(1);
    AwaitFrames(2);
    for (std::size_t i = 1; i < path.size(); ++i) {
      MoveTo(path[i]);
      AwaitFrames(2);
    }
    Mark();
    x.ReleaseButton(1);
  }
  // A rectangle drawn from its top left corner to its bottom right one.
  void SelectByRectangle(const CExtent& rectangle) {
    const CPoint from = PixelOf({rectangle.left, rectangle.top});
    const CPoint to = PixelOf({rectangle.right, rectangle.bottom});
    DragThrough({from, {(from.x + to.x) / 2, (from.y + to.y) / 2}, to});
  }
  // A watched section's points once the frames after the last step have run.
  CSectionPoints PointsNow(int section) {
    AwaitFrames(3);
    return SectionPointsAt(tree.Log(), section, std::numeric_limits<long>::max());
  }
  std::string Logged(const std::string& prefix) const { return LoggedAt(tree.Log(), prefix, std::numeric_limits<long>::max()); }
  CRect Widget(const std::string& name) const { return WidgetOf(tree.Log(), name); }

  // The screen is read until `check` accepts the window's frame on it, again after each frame the
  // program logs, as a person looks once the frame is drawn; false when it never does.
  template <class Check>
  bool ScreenShows(Check check) {
    int left = 0, top = 0;
    if (!x.PlaceOf(window, left, top)) return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const Varnoth::Platform::Testing::CScreenshot screen({left, top, kBaseWidth, kBaseHeight});
      if (screen.IsTaken() && check(screen)) return true;
      AwaitFrames(1);
    }
    return false;
  }
  // The window's frame as the screen shows it now, kept in the test's shot folder (kept when the
  // test fails or APP_RUN_KEEP_SHOTS is set).
  void SaveScreen(const std::string& name) {
    int left = 0, top = 0;
    if (!x.PlaceOf(window, left, top)) return;
    const Varnoth::Platform::Testing::CScreenshot screen({left, top, kBaseWidth, kBaseHeight});
    if (!screen.IsTaken() || !screen.Save(shots.File(name).string())) ADD_FAILURE() << "no screenshot " << name;
  }
  static CRgb RgbAt(const Varnoth::Platform::Testing::CScreenshot& screen, int px, int py) {
    const Varnoth::Platform::ToolColor c = screen.At(px, py);
    return {c.red, c.green, c.blue};
  }
  // Some pixel within one pixel of the place shows the colour.
  static bool ShowsNear(const Varnoth::Platform::Testing::CScreenshot& screen, const CPlace& place, const CRgb& colour) {
    const CPoint pixel = PixelOf(place);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (Near(RgbAt(screen, pixel.x + dx, pixel.y + dy), colour)) return true;
      }
    }
    return false;
  }
};

}  // namespace GarmentRunSupport
