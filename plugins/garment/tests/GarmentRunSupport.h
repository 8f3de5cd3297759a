#pragma once
// What the garment's run tests share: the fixture's logged lines read back (the mold's places on
// the screen, selections, section points, panel controls), pixels at those places, and the runs of
// the real program with the garment fixture, headless with an input script.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AppRunLayout.h"
#include "AppRunSupport.h"
#include "DesktopRun.h"
#include "GarmentRunLayout.h"
#include "RunTree.h"

namespace GarmentRunSupport {

using namespace LauncherTesting;
using namespace Mirevo::AppTesting;
using namespace Mirevo::GarmentTesting;
using ::testing::ElementsAre;
using ::testing::SizeIs;
using ::testing::StartsWith;

// ---------------------------------------------------------------------------------------------------
// Colours.
inline const CRgb kClear = Byte(kGarmentClear[0], kGarmentClear[1], kGarmentClear[2]);
inline const CRgb kWhite = RgbOf(kCurveColour);
inline const CRgb kRed = RgbOf(kSelectedColour);
inline const CRgb kSwitchedOff = RgbOf(kSwitchedOffColour);

// ---------------------------------------------------------------------------------------------------
// What the fixture logged.

// The frame a line ends with (" in frame <n>"); -1 without one.
inline long FrameOf(const std::string& line) {
  const std::size_t at = line.rfind(kFrameSuffix);
  return at == std::string::npos ? -1 : std::stol(line.substr(at + std::string(kFrameSuffix).size()));
}

// A line without its frame.
inline std::string WithoutFrame(const std::string& line) { return line.substr(0, line.rfind(kFrameSuffix)); }

// A place in the frame, in pixels whose centres have whole numbers.
struct CPlace {
  float x = 0;
  float y = 0;
  bool operator==(const CPlace&) const = default;
};
inline CPoint PixelOf(const CPlace& p) { return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))}; }
inline std::ostream& operator<<(std::ostream& out, const CPlace& p) { return out << "(" << p.x << ", " << p.y << ")"; }

// The mold as the view shows it: the places of each section's points last logged, and the frame of
// the last change.
struct CMoldOnScreen {
  std::map<int, std::vector<CPlace>> sections;
  long lastChange = -1;

  CPlace Of(int section, int point) const {
    const auto found = sections.find(section);
    if (found == sections.end() || point >= static_cast<int>(found->second.size())) {
      ADD_FAILURE() << "no place for section " << section << " point " << point;
      return {};
    }
    return found->second[static_cast<std::size_t>(point)];
  }
  // The mean height of a section's points.
  float RowOf(int section) const {
    float sum = 0;
    for (const CPlace& p : sections.at(section)) sum += p.y;
    return sum / static_cast<float>(sections.at(section).size());
  }
};

// "section <i> at x,y x,y ... in frame <n>", as logged up to a frame.
inline CMoldOnScreen MoldOnScreen(const std::vector<std::string>& log, long upTo = std::numeric_limits<long>::max()) {
  CMoldOnScreen mold;
  for (const std::string& line : LinesStartingWith(log, kSectionLine)) {
    if (FrameOf(line) > upTo) continue;
    std::istringstream words(WithoutFrame(line).substr(std::string(kSectionLine).size()));
    int section = -1;
    std::string at;
    words >> section >> at;
    std::vector<CPlace> places;
    for (std::string word; words >> word;) {
      CPlace p;
      if (std::sscanf(word.c_str(), "%f,%f", &p.x, &p.y) == 2) places.push_back(p);
    }
    mold.sections[section] = std::move(places);
    mold.lastChange = std::max(mold.lastChange, FrameOf(line));
  }
  return mold;
}

// The selections logged, "[8 12]", in order.
inline std::vector<std::string> SelectionsOf(const std::vector<std::string>& log) {
  std::vector<std::string> selections;
  for (const std::string& line : LinesStartingWith(log, kSelectionLine)) {
    selections.push_back(WithoutFrame(line).substr(std::string("selection ").size()));
  }
  return selections;
}

// What the objects connected to the mold heard, "_LINE_SELECT_ selection [8]", in order.
inline std::vector<std::string> ToldOf(const std::vector<std::string>& log) {
  std::vector<std::string> told;
  for (const std::string& line : LinesStartingWith(log, kToldLine)) {
    told.push_back(WithoutFrame(line).substr(std::string(kToldLine).size()));
  }
  return told;
}

// What the objects connected to the mold pipeline heard after the frame, "UpdateFabricPipeline
// selection []", in order.
inline std::vector<std::string> PipelineToldAfter(const std::vector<std::string>& log, long frame) {
  std::vector<std::string> told;
  for (const std::string& line : LinesStartingWith(log, kPipelineToldLine)) {
    if (FrameOf(line) > frame) told.push_back(WithoutFrame(line).substr(std::string(kPipelineToldLine).size()));
  }
  return told;
}

// The last line starting with `prefix` logged in or before the frame, without the prefix and the
// frame; empty without one.
inline std::string LoggedAt(const std::vector<std::string>& log, const std::string& prefix, long frame) {
  std::string value;
  for (const std::string& line : LinesStartingWith(log, prefix)) {
    if (FrameOf(line) <= frame) value = WithoutFrame(line).substr(prefix.size());
  }
  return value;
}

// A point in the mold's space, as logged: the very floats.
struct CVec {
  float x = 0, y = 0, z = 0;
  bool operator==(const CVec&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const CVec& v) { return out << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline CVec operator-(const CVec& a, const CVec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline float Dot(const CVec& a, const CVec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline CVec VecOf(const std::string& word) {
  CVec v;
  char* end = nullptr;
  v.x = std::strtof(word.c_str(), &end);
  v.y = std::strtof(end + 1, &end);
  v.z = std::strtof(end + 1, &end);
  return v;
}

// A watched section's normal and points as logged up to a frame ("normal x,y,z at x,y,z ...").
struct CSectionPoints {
  CVec normal;
  std::vector<CVec> points;
};
inline CSectionPoints SectionPointsAt(const std::vector<std::string>& log, int section, long frame) {
  std::istringstream words(LoggedAt(log, kPointsLine + std::to_string(section) + " ", frame));
  CSectionPoints read;
  std::string word;
  words >> word >> word;
  read.normal = VecOf(word);
  words >> word;  // "at"
  while (words >> word) read.points.push_back(VecOf(word));
  return read;
}

// The vertex counts of the strips on a watched section as logged up to a frame, by strip.
inline std::map<int, int> StripVerticesAt(const std::vector<std::string>& log, int section, long frame) {
  std::istringstream words(LoggedAt(log, kStripsLine + std::to_string(section) + " vertices", frame));
  std::map<int, int> vertices;
  for (std::string word; words >> word;) vertices[std::stoi(word)] = std::stoi(word.substr(word.find(':') + 1));
  return vertices;
}

// A panel's control as last logged: its rectangle in frame pixels.
struct CRect {
  float x = 0, y = 0, width = 0, height = 0;
  CPoint Centre() const {
    return {static_cast<int>(std::lround(x + width / 2)), static_cast<int>(std::lround(y + height / 2))};
  }
};
inline CRect WidgetOf(const std::vector<std::string>& log, const std::string& name) {
  std::istringstream words(LoggedAt(log, kWidgetLine + name + " at ", std::numeric_limits<long>::max()));
  CRect rect;
  if (!(words >> rect.x >> rect.y >> rect.width >> rect.height)) ADD_FAILURE() << "no place logged for " << name;
  return rect;
}

// The shift panel's slider as a run logged it: its knob starts in the middle (0.5: amount 0); at the
// right end (amount 1) the knob's centre is half its width in from the slider's end.
struct CShiftSlider {
  CRect slider, knob;
  CPoint middle, rightEnd;
};
inline CShiftSlider ShiftSliderOf(const std::vector<std::string>& log) {
  CShiftSlider read;
  read.slider = WidgetOf(log, "shiftSlider");
  read.knob = WidgetOf(log, "shiftSlider.SliderButton");
  read.middle = read.knob.Centre();
  read.rightEnd = {static_cast<int>(std::lround(read.slider.x + read.slider.width - read.knob.width / 2)), read.middle.y};
  return read;
}

// ---------------------------------------------------------------------------------------------------
// Pixels at logged places.

// A curve one pixel wide passes within one pixel of its points.
inline bool ShowsAround(const CScreenshot& image, const CPlace& place, const CRgb& colour) {
  const CPoint centre = PixelOf(place);
  for (int y = centre.y - 1; y <= centre.y + 1; ++y) {
    for (int x = centre.x - 1; x <= centre.x + 1; ++x) {
      if (Near(At(image, x, y), colour)) return true;
    }
  }
  return false;
}

// Each section's curve shows the colour near two of its points.
inline void ExpectSectionsShown(const CScreenshot& image, const CMoldOnScreen& mold, const std::vector<int>& sections,
                         const CRgb& colour) {
  constexpr int kColourPoints[] = {4, 16};
  for (int section : sections) {
    for (int point : kColourPoints) {
      const CPlace place = mold.Of(section, point);
      EXPECT_TRUE(ShowsAround(image, place, colour)) << "section " << section << " point " << point << " at " << place
                                                     << " is not " << colour << ": " << At(image, PixelOf(place).x, PixelOf(place).y);
    }
  }
}

// The torso's rings around the body, projected: the smallest box holding their points.
struct CExtent {
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};
inline CExtent TorsoExtent(const CMoldOnScreen& mold) {
  CExtent extent;
  for (int section = 0; section < kTorsoSections; ++section) {
    for (const CPlace& p : mold.sections.at(section)) {
      extent.left = std::min(extent.left, p.x);
      extent.right = std::max(extent.right, p.x);
      extent.top = std::min(extent.top, p.y);
      extent.bottom = std::max(extent.bottom, p.y);
    }
  }
  return extent;
}

// The smallest distance from a pixel to any logged point of the mold.
inline float DistanceToMold(const CMoldOnScreen& mold, CPoint p) {
  float nearest = 1e9f;
  for (const auto& [section, places] : mold.sections) {
    for (const CPlace& q : places) nearest = std::min(nearest, std::hypot(q.x - static_cast<float>(p.x), q.y - static_cast<float>(p.y)));
  }
  return nearest;
}

// The smallest distance from a place to the closed curves of the sections other than `except` (-1:
// every section).
inline float DistanceToCurves(const CMoldOnScreen& mold, const CPlace& p, int except = -1) {
  float nearest = 1e9f;
  for (const auto& [section, places] : mold.sections) {
    if (section == except) continue;
    for (std::size_t i = 0; i < places.size(); ++i) {
      const CPlace& a = places[i];
      const CPlace& b = places[(i + 1) % places.size()];
      const float dx = b.x - a.x, dy = b.y - a.y;
      const float length2 = dx * dx + dy * dy;
      const float t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0f, 1.0f) : 0.0f;
      nearest = std::min(nearest, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
    }
  }
  return nearest;
}

// Every pixel within one pixel of the place shows the colour.
inline bool ShowsOnlyAround(const CScreenshot& image, const CPlace& place, const CRgb& colour) {
  const CPoint centre = PixelOf(place);
  for (int y = centre.y - 1; y <= centre.y + 1; ++y) {
    for (int x = centre.x - 1; x <= centre.x + 1; ++x) {
      if (!Near(At(image, x, y), colour)) return false;
    }
  }
  return true;
}

// Whether the segment a-b meets the box (Liang-Barsky clipping).
inline bool SegmentMeetsBox(const CPlace& a, const CPlace& b, const CExtent& box) {
  float enter = 0, leave = 1;
  const float d[2] = {b.x - a.x, b.y - a.y};
  const float low[2] = {box.left - a.x, box.top - a.y};
  const float high[2] = {box.right - a.x, box.bottom - a.y};
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] == 0) {
      if (low[axis] > 0 || high[axis] < 0) return false;
      continue;
    }
    float t0 = low[axis] / d[axis], t1 = high[axis] / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// The sections whose closed curve crosses the box, ascending: what a rectangle drawn over it selects.
inline std::string SectionsCrossing(const CMoldOnScreen& mold, const CExtent& box) {
  std::string crossing;
  for (const auto& [section, places] : mold.sections) {
    bool crosses = false;
    for (std::size_t i = 0; i < places.size() && !crosses; ++i) {
      crosses = SegmentMeetsBox(places[i], places[(i + 1) % places.size()], box);
    }
    if (crosses) crossing += (crossing.empty() ? "" : " ") + std::to_string(section);
  }
  return "[" + crossing + "]";
}

// ---------------------------------------------------------------------------------------------------
// Runs.

inline void PrepareGarmentTree(CRunTree& tree) {
  tree.AddProductPlugins({"Mirevo++.Root", "Mirevo++.App", "Viewport", "Mirevo++.3D"});
  tree.AddStandIns(GARMENT_FIXTURE_DIR, {kGarmentFixtureModule});
  tree.CopyFromBuiltRunTree("Dat");
}

inline constexpr int kSafetyEnd = 300;

// The fixture's settings (GarmentRunLayout.h), by key.
using CSettings = std::vector<std::pair<std::string, std::string>>;

// The run tree's start-up script for this program that creates them.
inline std::string StartUpScript(const CSettings& settings) {
  std::string startUp;
  for (const auto& [key, value] : settings) startUp += "CreateProperty(string, " + key + ", " + value + ")\n";
  return startUp;
}
inline constexpr char kStartUpFile[] = "Dat/Scripts/StartUp.mirevo++.qxs";

inline LauncherRun RunGarment(const CShotFolder& shots, const std::string& script, const std::vector<std::pair<std::string, int>>& frames,
                       const CSettings& settings = {}) {
  CRunTree tree({});
  PrepareGarmentTree(tree);
  if (!settings.empty()) tree.WriteFile(kStartUpFile, StartUpScript(settings));
  return StartHeadless(tree, shots, script, frames, {}, kSafetyEnd);
}

// Loaded whole, in a view of the application's main view's place, at the first frame the view
// exists; its points placed from then on.
inline void ExpectMoldShown(const LauncherRun& run) {
  EXPECT_THAT(LinesStartingWith(run.log, kLoadedLine),
              ElementsAre(StartsWith("mold loaded true sections " + std::to_string(kNumSections) + " strips " +
                                     std::to_string(kNumStrips) + kFrameSuffix)))
      << LogText(run);
  const std::vector<std::string> places = LinesStartingWith(run.log, kViewPlaceLine);
  ASSERT_FALSE(places.empty()) << LogText(run);
  EXPECT_EQ(WithoutFrame(places.back()), std::string(kViewPlaceLine) + std::to_string(kMainView.x) + " " +
                                              std::to_string(kMainView.y) + " " + std::to_string(kMainView.width) + " " +
                                              std::to_string(kMainView.height));
}

// A clean end by the user's Quit: exit code 0, "ShutDownApp" heard once well before the safety end,
// and the mold released in that teardown.
inline void ExpectEndedByTheUser(const LauncherRun& run) {
  EXPECT_EQ(run.exitCode, 0) << LogText(run);
  const std::vector<std::string> heard = LinesStartingWith(run.log, "heard ShutDownApp");
  ASSERT_THAT(heard, SizeIs(1)) << LogText(run);
  EXPECT_LT(FrameOf(heard.front()), kSafetyEnd - 20) << "the program ran on after the user ended it";
  const auto at = std::find(run.log.begin(), run.log.end(), heard.front());
  EXPECT_THAT(std::vector<std::string>(at, run.log.end()), ::testing::Contains(StartsWith(kReleasedLine))) << LogText(run);
}

inline std::string QuitAt(int frame) { return Click(frame, Centre(kQuit.box)); }

// A left-button drag in four frames: the pointer comes, the button goes down, the pointer moves in
// one step, the button comes up.
inline std::string Drag(int frame, CPoint from, CPoint to) {
  return Move(frame, from) + Line(frame + 1, "button down left") + Move(frame + 2, to) + Line(frame + 3, "button up left");
}

}  // namespace GarmentRunSupport
