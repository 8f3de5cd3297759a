/*
 * Keeps single texts and lines built piece by piece within the overlay's length limit.
 */
#include "diagnostics/StatsText.h"

namespace Varnoth::Kelm {

std::string FitStatsText(const std::string& text) {
  if (text.size() <= kMaxStatsText) return text;
  return text.substr(0, kMaxStatsText - 5) + "[...]";
}

void AppendStatsText(std::string& line, const std::string& piece) {
  std::size_t free = line.size() < kMaxStatsText ? kMaxStatsText - line.size() : 0;
  if (piece.size() <= free) {
    line += piece;
  } else if (free > 15) {
    // With 20 free, 14 characters and the mark's five take 19.
    line += piece.substr(0, free - 6) + "[...]";
  } else {
    line += piece.substr(0, free);
  }
}

}  // namespace Varnoth::Kelm
