/*
 * Works out where the desk's points should appear in the frame, and turns the program's state into
 * log lines and back. World points pass through a freshly aimed camera to whole pixels. The line
 * writers and their readers share a text format, so each such pair has to change together. The
 * readers go through the whole log and let a later match replace an earlier one, which gives the
 * newest state, or none if nothing matched.
 */
#include "SectionDeskLayout.h"

#include <cstdio>
#include <cmath>
#include <sstream>

#include "DeskLayout.h"
#include "Mirevo/ViewportCamera.h"

namespace Mirevo::SectionDeskTesting {

using Varnoth::Math::CPoint3f;

// A flat ring: its lower and upper edges at -4 and 4 with points 12 and 25 units from their
// middles, its ends at -30 and 30.
std::vector<CPoint3f> SectionPoints(int section) {
  // Counter-clockwise from the right end, with y up. The order matters: index 9 is (0, -4) and
  // index 3 is (0, 4), which kDraggedPoint and kOppositePoint rely on.
  static constexpr float kRing[12][2] = {{30, 0},  {25, 4},   {12, 4},   {0, 4},   {-12, 4}, {-25, 4},
                                         {-30, 0}, {-25, -4}, {-12, -4}, {0, -4},  {12, -4}, {25, -4}};
  std::vector<CPoint3f> points;
  // The section must be 0 to 4, as the height is looked up unchecked. Point 9 of section 3 lands
  // at y = -4 - 14 = -18.
  for (const auto& [x, y] : kRing) points.push_back({x, y + kSectionHeights[section], 0});
  return points;
}

// The camera is set up anew on each call, so the answer does not follow a viewport whose camera
// has moved. Pixel centres have whole numbers, so rounding to the nearest picks the pixel the
// point falls in.
CPixelPoint PixelOfWorld(const CPoint3f& world) {
  CViewportCamera camera;
  DeskTesting::AimAsNewViewport(camera, kViewWidth, kViewHeight);
  Varnoth::Math::CPoint2f screen;
  camera.GetProjectedPoint(world, screen);
  const Varnoth::Math::CPoint2f pixel = SceneTesting::PixelOfScreen(kViewportRect, screen);
  return {static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y))};
}

std::vector<CPixelPoint> BuiltPixels(int section) {
  std::vector<CPixelPoint> pixels;
  for (const CPoint3f& point : SectionPoints(section)) pixels.push_back(PixelOfWorld(point));
  return pixels;
}

std::string PixelsName(int section) { return "pixels " + std::to_string(section); }

std::string WorldLine(int section, const std::vector<CPoint3f>& points) {
  std::string line = "world " + std::to_string(section);
  for (const CPoint3f& p : points) {
    char word[96];
    // No space inside a triple, because the reader splits the line at spaces. Four decimals mean a
    // value read back can differ slightly from the one logged, so compare with a tolerance.
    std::snprintf(word, sizeof word, " %.4f,%.4f,%.4f", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    line += word;
  }
  return line;
}

std::optional<std::vector<CPoint3f>> LoggedWorld(const std::vector<std::string>& log, int section) {
  // The closing space keeps section 1 from matching a line for section 12.
  const std::string prefix = "world " + std::to_string(section) + " ";
  std::optional<std::vector<CPoint3f>> found;
  for (const std::string& line : log) {
    if (!line.starts_with(prefix)) continue;
    std::istringstream words(line.substr(prefix.size()));
    std::vector<CPoint3f> points;
    for (std::string word; words >> word;) {
      CPoint3f p;
      if (std::sscanf(word.c_str(), "%f,%f,%f", &p.x, &p.y, &p.z) == 3) points.push_back(p);
    }
    found = std::move(points);
  }
  return found;
}

std::string HighlightLine(int section, const std::vector<std::uint32_t>& segments) {
  std::string line = "highlight " + std::to_string(section);
  for (std::uint32_t segment : segments) line += " " + std::to_string(segment);
  return line;
}

std::string WidgetLine(const std::string& name, const CLoggedWidget& widget) {
  char line[256];
  std::snprintf(line, sizeof line, "widget %s at %d,%d size %dx%d disabled %d visible %d", name.c_str(), widget.at.x,
                widget.at.y, widget.size.x, widget.size.y, widget.disabled ? 1 : 0, widget.visible ? 1 : 0);
  return line;
}

std::optional<CLoggedWidget> LoggedWidget(const std::vector<std::string>& log, const std::string& name) {
  // The " at " ends the name, so a search for a slider passes over the lines of its knob, whose
  // name goes on with a slash.
  const std::string prefix = "widget " + name + " at ";
  std::optional<CLoggedWidget> found;
  for (const std::string& line : log) {
    if (!line.starts_with(prefix)) continue;
    CLoggedWidget widget;
    int disabled = 0, visible = 0;
    // All six fields must be read, or the line is skipped and the earlier find stands. The flags
    // go through ints because %d cannot fill a bool.
    if (std::sscanf(line.c_str() + prefix.size(), "%d,%d size %dx%d disabled %d visible %d", &widget.at.x, &widget.at.y,
                    &widget.size.x, &widget.size.y, &disabled, &visible) != 6) {
      continue;
    }
    widget.disabled = disabled != 0;
    widget.visible = visible != 0;
    found = widget;
  }
  return found;
}

std::string ToolValuesLine(const CToolValues& values) {
  char line[128];
  std::snprintf(line, sizeof line, "tool range %.4f shape %.4f multiple %d edit %d", static_cast<double>(values.range),
                static_cast<double>(values.shape), values.multiple ? 1 : 0, values.edit ? 1 : 0);
  return line;
}

std::optional<CToolValues> LoggedToolValues(const std::vector<std::string>& log) {
  std::optional<CToolValues> found;
  for (const std::string& line : log) {
    CToolValues values;
    int multiple = 0, edit = 0;
    // The literal words in the format do the filtering: a line of another kind stops the scan
    // early and yields fewer than four values.
    if (std::sscanf(line.c_str(), "tool range %f shape %f multiple %d edit %d", &values.range, &values.shape, &multiple,
                    &edit) != 4) {
      continue;
    }
    values.multiple = multiple != 0;
    values.edit = edit != 0;
    found = values;
  }
  return found;
}

std::string EditLine(const char* slot, bool multiple, const std::vector<std::uint32_t>& sections, std::uint32_t pressPoints) {
  std::string line = std::string("edit after ") + slot + " multiple " + (multiple ? "1" : "0") + " sections ";
  // Commas go before all but the first, so 1, 2 and 3 give "1,2,3"; an empty list becomes "none"
  // and the field is never blank.
  for (std::size_t i = 0; i < sections.size(); ++i) line += (i == 0 ? "" : ",") + std::to_string(sections[i]);
  if (sections.empty()) line += "none";
  return line + " press " + std::to_string(pressPoints);
}

}  // namespace Mirevo::SectionDeskTesting
