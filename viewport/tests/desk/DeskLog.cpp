/*
 * Turns rays and selections into log text, and reads a ray back from a logged line in the order
 * RayText wrote it.
 */
#include "DeskLog.h"

#include <cstdio>
#include <sstream>

namespace Mirevo::DeskTesting {

std::string RayText(const Varnoth::Math::CPoint3f& origin, const Varnoth::Math::CPoint3f& direction) {
  char text[160];
  // Seven significant digits of a float take at most 13 characters, so six numbers and five spaces
  // fill 83 of the 160.
  std::snprintf(text, sizeof text, "%.7g %.7g %.7g %.7g %.7g %.7g", static_cast<double>(origin.x),
                static_cast<double>(origin.y), static_cast<double>(origin.z), static_cast<double>(direction.x),
                static_cast<double>(direction.y), static_cast<double>(direction.z));
  return text;
}

std::optional<CRay> RayOf(const std::string& line) {
  const std::size_t at = line.find(" ray ");
  if (at == std::string::npos) return std::nullopt;
  std::istringstream in(line.substr(at + 5));
  CRay ray;
  // Fewer than six readable numbers give no ray, not a partly filled one.
  if (!(in >> ray.origin.x >> ray.origin.y >> ray.origin.z >> ray.direction.x >> ray.direction.y >> ray.direction.z)) {
    return std::nullopt;
  }
  return ray;
}

std::string SelectionLine(const std::vector<std::string>& labels) {
  if (labels.empty()) return "selection none";
  std::string line = "selection ";
  for (std::size_t i = 0; i < labels.size(); ++i) line += (i == 0 ? "" : ",") + labels[i];
  return line;
}

}  // namespace Mirevo::DeskTesting
