#pragma once
// The overlay's texts stay within 127 characters; what is cut off is marked "[...]".
#include <string>

namespace Varnoth::Kelm {

constexpr std::size_t kMaxStatsText = 127;

// A text longer than the limit keeps 122 characters and gets "[...]".
std::string FitStatsText(const std::string& text);
// Appends what fits of `piece`: with more than 15 characters free, a piece that does not fit
// keeps (free − 6) and gets "[...]"; with fewer, it keeps what fits.
void AppendStatsText(std::string& line, const std::string& piece);

}  // namespace Varnoth::Kelm
