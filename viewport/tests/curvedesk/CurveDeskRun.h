#pragma once
// What the run tests of the curves on screen share, whichever stand-in root builds them: the run
// tree, a headless run driven by the input script with one saved frame, the script's lines, and
// the frame's colours as the curves and their control points leave them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CurveDeskLayout.h"
#include "DeskLayout.h"
#include "PixelTruth.h"
#include "RunTree.h"
#include "../ScreenshotImage.h"

namespace Mirevo::CurveDeskTesting {

using SceneTesting::CImage;
using SceneTesting::CRgb;
using SceneTesting::RgbOf;

inline std::string At(const CPixelPoint& p) { return "at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }
inline CPixelPoint Offset(const CPixelPoint& p, int dx, int dy) { return {p.x + dx, p.y + dy}; }
inline CPixelPoint Midway(const CPixelPoint& a, const CPixelPoint& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// ==== Colours ====
// Colours as the frame holds them: the clear colour, the white line, the sprites' green (alpha 0xDD)
// and their opaque red.
inline bool Near(const CRgb& a, const CRgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
inline CRgb Blend(const CRgb& under, const CRgb& over, int alpha) {
  auto mix = [&](int u, int o) {
    return static_cast<int>(std::lround(static_cast<float>(u) + static_cast<float>(o - u) * static_cast<float>(alpha) / 255.0f));
  };
  return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b)};
}
inline const CRgb kBackground = RgbOf(DeskTesting::PackedOf(DeskTesting::kSingleClear));
inline const CRgb kLine = RgbOf(0xFFFFFFFF);
// A sprite's green is blended over what its middle covers: its curve's white line, or where the
// line leaves that pixel out, the clear colour.
inline const CRgb kGreen = Blend(kLine, RgbOf(0xFF00FF00), 0xDD);
inline const CRgb kGreenOverBackground = Blend(kBackground, RgbOf(0xFF00FF00), 0xDD);
inline const CRgb kRed = RgbOf(0xFFFF0000);
// The sprite's picture is soft: its middle holds the point's colour within a few steps.
inline constexpr int kSpriteTolerance = 8;

// A line one pixel wide passes within one pixel of where the test places it.
inline bool AroundHolds(const CImage& image, const CPixelPoint& p, const CRgb& colour) {
  for (int y = p.y - 1; y <= p.y + 1; ++y)
    for (int x = p.x - 1; x <= p.x + 1; ++x)
      if (Near(image.At(x, y), colour, 1)) return true;
  return false;
}

inline void ExpectSprite(const CImage& image, const CPixelPoint& p, const CRgb& colour, const std::string& what) {
  const bool green = colour == kGreen && Near(image.At(p.x, p.y), kGreenOverBackground, kSpriteTolerance);
  EXPECT_TRUE(green || Near(image.At(p.x, p.y), colour, kSpriteTolerance))
      << what << " " << At(p) << ": " << image.At(p.x, p.y) << ", not " << colour;
}
inline void ExpectBackground(const CImage& image, const CPixelPoint& p, const std::string& what) {
  EXPECT_TRUE(Near(image.At(p.x, p.y), kBackground, 1)) << what << " " << At(p) << ": " << image.At(p.x, p.y);
}

// ==== Runs ====
// The run tree: the launcher, the stand-in root, the viewport library, its effects and textures,
// the tools kernel's grob files, the further built data folders asked for ("Dat/GUI") and the
// desk's fixture as "Dat/Test/<name>".
inline void PrepareTree(LauncherTesting::CRunTree& tree, const std::string& root,
                        const std::vector<std::string>& moreData = {}) {
  tree.AddStandIns(VIEWPORT_STANDIN_DIR, {root});
  tree.AddProductPlugins({"Viewport"});
  tree.CopyFromBuiltRunTree("Dat/Shaders");
  tree.CopyFromBuiltRunTree("Dat/Textures");
  tree.CopyFromBuiltRunTree("Dat/Grobs");
  for (const std::string& data : moreData) tree.CopyFromBuiltRunTree(data);
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(DESK_DATA_DIR)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    tree.WriteFile("Dat/Test/" + entry.path().filename().string(), text.str());
  }
}

// The frame presented as this number is saved; the scripts are over well before it.
inline constexpr int kShot = 24;

struct ScriptedRun {
  LauncherTesting::LauncherRun run;
  CImage image;
  const std::vector<std::string>& Log() const { return run.log; }
};

// Without a display on the stepped clock: the script's lines run after their numbered drains, the
// frame presented as `shot` is saved (the program drains a few times before its first frame, so
// a script ending before that number is over by then), and the program ends well after it.
inline ScriptedRun RunScripted(const std::string& root, const std::string& artefact, const std::string& script,
                               std::map<std::string, std::string> environment, int shot = kShot,
                               const std::vector<std::string>& moreData = {}) {
  LauncherTesting::CRunTree tree({});
  PrepareTree(tree, root, moreData);
  const std::filesystem::path file = std::filesystem::path(ARTEFACT_DIR) / artefact;
  std::filesystem::remove(file);
  tree.WriteFile("input.txt", script);
  environment.merge(std::map<std::string, std::string>{{"VARNOTH_VIDEO", "null"},
                                                       {"VARNOTH_RENDER", "egl"},
                                                       {"VARNOTH_FRAME_MS", "20"},
                                                       {"VARNOTH_INPUT_SCRIPT", (tree.Folder() / "input.txt").string()},
                                                       {"VARNOTH_SCREENSHOT", std::to_string(shot) + ":" + file.string()},
                                                       {"VARNOTH_EXIT_AFTER_FRAMES", std::to_string(shot + 40)}});
  ScriptedRun result;
  result.run = tree.Start(environment);
  if (std::filesystem::exists(file)) result.image = SceneTesting::ImageOf(file);
  return result;
}

inline void ExpectRanWell(const ScriptedRun& run) {
  EXPECT_EQ(run.run.exitCode, 0) << run.run.errorOutput;
  EXPECT_TRUE(!LauncherTesting::LinesStartingWith(run.Log(), "frames run").empty()) << run.run.errorOutput;
  ASSERT_EQ(run.image.width, DeskTesting::kWidth)
      << "no screenshot of the frame's size; the program logged:\n" << ::testing::PrintToString(run.Log()) << run.run.errorOutput;
  ASSERT_EQ(run.image.height, DeskTesting::kHeight);
}

// ==== Script lines ====
inline std::string MoveLine(int frame, const CPixelPoint& p) {
  return std::to_string(frame) + " move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}
inline std::string ButtonLine(int frame, bool down, const std::string& button = "left") {
  return std::to_string(frame) + (down ? " button down " : " button up ") + button + "\n";
}
inline std::string ClickLines(int frame, const CPixelPoint& p) {
  return MoveLine(frame, p) + ButtonLine(frame + 1, true) + ButtonLine(frame + 2, false);
}
// A key pressed and let go at once.
inline std::string KeyLines(int frame, const std::string& key) {
  return std::to_string(frame) + " key down " + key + "\n" + std::to_string(frame) + " key up " + key + "\n";
}

}  // namespace Mirevo::CurveDeskTesting
