#pragma once
// What the picking program is asked and what it answers, one line each: the test names pixels of
// the frame in a file of the run tree ("x y" per line); for each the program logs the collider's
// face under the pixel's ray and the objects the root's ray query appended, each as
// "<object>@<node>", in the order appended.
#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Mirevo::PickingTesting {

inline constexpr char kPixelsFile[] = "PickPixels.txt";

struct CPixel {
  int x = 0;
  int y = 0;
  bool operator==(const CPixel&) const = default;
};

std::string PixelsText(const std::vector<CPixel>& pixels);
std::vector<CPixel> ReadPixels(std::istream& in);

struct CPickReport {
  CPixel pixel;
  std::optional<std::size_t> face;  // none: the collider found no contact
  std::vector<std::string> hits;

  // "pick <x> <y> face <n>|none hits <object>@<node> ..."
  std::string Line() const;
  // None for a line that is no report.
  static std::optional<CPickReport> FromLine(const std::string& line);
};

}  // namespace Mirevo::PickingTesting
