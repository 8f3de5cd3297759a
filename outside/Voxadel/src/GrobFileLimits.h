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
// What one load applies in all, a file counted as often as it is included or used, so that a few
// small files that use each other many times cannot ask for unbounded work or memory. An element
// makes at most one grob (under 2 KB of heap), property, event, object or link, and names and
// values are copied into the grobs: a load at these limits takes about half of the engine heap's
// default reservation (128 MB) and an eighth of the launcher's (512 MB), never all of it.
constexpr ULong kMaxElementsInAll = 32768;
constexpr ULong kMaxTextInAll = 4 * 1024 * 1024;  // bytes of attribute names and values

// Refuses a text whose elements nest deeper than kMaxNesting, before the XML parser sees it; its
// line is named. A text with a zero byte is refused too: the parser would silently stop there.
void CheckText(const std::string& file, const std::string& text);

// Refuses a file used (included, or as a template or a component) deeper than kMaxNesting
// levels; `where` names the place that used it.
[[noreturn]] void RefuseNestedFile(const std::string& where, const std::string& path);

}  // namespace Varnoth::Voxadel::GrobFileLimits
