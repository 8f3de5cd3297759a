#pragma once
// The limits every grob file is held to, checked before and while it is read, so that a hostile
// or broken file gives a clear error instead of exhausting the stack or the memory.
#include <string>

#include "VarnothTypes.h"

namespace Varnoth::Voxadel::GrobFileLimits {

// Elements inside elements, also across includes, components and templates.
constexpr ULong kMaxNesting = 256;
// Sub-grobs of one grob, and properties of one grob.
constexpr ULong kMaxChildren = 65536;
constexpr ULong kMaxProperties = 65536;
// One name or value (any attribute).
constexpr std::size_t kMaxTextLength = 64 * 1024;

// Refuses a text whose elements nest deeper than kMaxNesting, before the XML parser sees it; its
// line is named. A text with a zero byte is refused too: the parser would silently stop there.
void CheckText(const std::string& file, const std::string& text);

}  // namespace Varnoth::Voxadel::GrobFileLimits
