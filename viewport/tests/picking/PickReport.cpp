/*
 * Writes and reads pixel lists and pick results as plain words split by white space, so that
 * Line's output can be read back by FromLine.
 */
#include "PickReport.h"

#include <sstream>

namespace Mirevo::PickingTesting {

std::string PixelsText(const std::vector<CPixel>& pixels) {
  std::ostringstream text;
  for (const CPixel& p : pixels) text << p.x << ' ' << p.y << '\n';
  return text.str();
}

std::vector<CPixel> ReadPixels(std::istream& in) {
  std::vector<CPixel> pixels;
  CPixel p;
  while (in >> p.x >> p.y) pixels.push_back(p);
  return pixels;
}

std::string CPickReport::Line() const {
  std::ostringstream line;
  line << "pick " << pixel.x << ' ' << pixel.y << " face ";
  if (face) {
    line << *face;
  } else {
    line << "none";
  }
  line << " hits";
  for (const std::string& hit : hits) line << ' ' << hit;
  return line.str();
}

std::optional<CPickReport> CPickReport::FromLine(const std::string& line) {
  std::istringstream in(line);
  std::string pick, faceWord, face, hitsWord;
  CPickReport report;
  // The fixed words are checked as well as the numbers; a line such as "pick 5 7 face none hits"
  // passes with no face and no hits.
  if (!(in >> pick >> report.pixel.x >> report.pixel.y >> faceWord >> face >> hitsWord) || pick != "pick" ||
      faceWord != "face" || hitsWord != "hits") {
    return std::nullopt;
  }
  if (face != "none") report.face = std::stoul(face);
  for (std::string hit; in >> hit;) report.hits.push_back(hit);
  return report;
}

}  // namespace Mirevo::PickingTesting
