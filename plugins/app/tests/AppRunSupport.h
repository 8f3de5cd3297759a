#pragma once
// What the run tests of the real program with a fixture plug-in share (the application's and the
// garment's): a test's screenshot folder, the input script's lines, the headless run on the stepped
// clock with the fixture's frame shots, and the colours of a saved frame. Header only.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "AppRunLayout.h"
#include "RunTree.h"

namespace Mirevo::AppTesting {

// The main window's title.
inline constexpr char kTitle[] = "Mirevo++ [VarnothEngine v0.25.711]";

// ---------------------------------------------------------------------------------------------------
// Colours and pixels.
struct CRgb {
  int r = 0;
  int g = 0;
  int b = 0;
  bool operator==(const CRgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const CRgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline bool Near(const CRgb& a, const CRgb& b, int tolerance = 1) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline CRgb Byte(float r, float g, float b) {
  const auto byte = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  return {byte(r), byte(g), byte(b)};
}

// Of a packed 0xAARRGGBB colour.
inline CRgb RgbOf(std::uint32_t argb) {
  return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF)};
}

inline CRgb At(const LauncherTesting::CScreenshot& image, int x, int y) {
  const std::vector<int> p = image.At(x, y);
  return {p[0], p[1], p[2]};
}

// A place in the window, in pixels.
struct CPoint {
  int x = 0;
  int y = 0;
};
inline CPoint Centre(const CBox& box) { return {box.x + box.width / 2, box.y + box.height / 2}; }

// ---------------------------------------------------------------------------------------------------
// Where a test's screenshots go: a folder of its own in the temporary folder, kept when the test
// failed or APP_RUN_KEEP_SHOTS is set, so that they can be looked at.
class CShotFolder {
public:
  CShotFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    std::replace(name.begin(), name.end(), '/', '_');
    m_folder = std::filesystem::temp_directory_path() / ("mirevo-shots-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
  }
  ~CShotFolder() {
    if (!::testing::Test::HasFailure() && std::getenv("APP_RUN_KEEP_SHOTS") == nullptr) {
      std::error_code ignored;
      std::filesystem::remove_all(m_folder, ignored);
    } else {
      std::printf("Screenshots kept in %s\n", m_folder.c_str());
    }
  }
  CShotFolder(const CShotFolder&) = delete;
  CShotFolder& operator=(const CShotFolder&) = delete;

  const std::filesystem::path& Folder() const { return m_folder; }
  std::filesystem::path File(const std::string& name) const { return m_folder / (name + ".png"); }

private:
  std::filesystem::path m_folder;
};

// ---------------------------------------------------------------------------------------------------
// The input script: each line acts after its numbered frame.
inline std::string Line(int frame, const std::string& command) { return std::to_string(frame) + " " + command + "\n"; }
inline std::string Move(int frame, CPoint p) {
  return Line(frame, "move " + std::to_string(p.x) + " " + std::to_string(p.y));
}
// A left click in three frames: the pointer comes, the button goes down, then up.
inline std::string Click(int frame, CPoint p) {
  return Move(frame, p) + Line(frame + 1, "button down left") + Line(frame + 2, "button up left");
}

// The fixture's shots setting: "<name>@<frame>,...".
inline std::string Shots(const std::vector<std::pair<std::string, int>>& shots) {
  std::string text;
  for (const auto& [name, frame] : shots) text += (text.empty() ? "" : ",") + name + "@" + std::to_string(frame);
  return text;
}

// A run of the tree without a display, on the stepped clock: the script acts at its frames, the
// fixture saves the named frames into `shots`. The program ends itself at `safetyEnd` at the
// latest, so that a quit that never comes fails the test without a hang.
inline LauncherTesting::LauncherRun StartHeadless(LauncherTesting::CRunTree& tree, const CShotFolder& shots,
                                                  const std::string& script,
                                                  const std::vector<std::pair<std::string, int>>& frames,
                                                  std::map<std::string, std::string> environment, int safetyEnd) {
  tree.WriteFile("input.txt", script);
  environment.merge(std::map<std::string, std::string>{{"VARNOTH_VIDEO", "null"},
                                                       {"VARNOTH_RENDER", "egl"},
                                                       {"VARNOTH_FRAME_MS", "20"},
                                                       {"VARNOTH_INPUT_SCRIPT", (tree.Folder() / "input.txt").string()},
                                                       {"VARNOTH_EXIT_AFTER_FRAMES", std::to_string(safetyEnd)},
                                                       {kShotDirSetting, shots.Folder().string()},
                                                       {kShotsSetting, Shots(frames)}});
  return tree.Start(environment, 120);
}

inline std::string LogText(const LauncherTesting::LauncherRun& run) {
  return ::testing::PrintToString(run.log) + "\nstderr:\n" + run.errorOutput;
}

}  // namespace Mirevo::AppTesting
