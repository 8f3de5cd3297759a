#pragma once
// The parts of one line of the console's log: the grey indentation bars, the source prefix, the
// message text and the colour of its kind.
#include <cstdarg>
#include <cstddef>

#include "Platform/ToolWindows.h"
#include "VarnothTypes.h"

namespace Varnoth::Core {

constexpr std::size_t kLogTextSize = 1024;
constexpr std::size_t kIndentationSize = 256;
constexpr Long kMaxMessageLength = 1022;

// The colour of a message type; unknown types are black.
Platform::ToolColor ColorOfType(Long type);
// Formats into `text`, cut to 1022 characters, and ends it with a newline.
void FormatMessageText(char (&text)[kLogTextSize], const char* format, va_list args);
// "[source] ", or empty for an empty source.
void FormatSourceText(char (&text)[kLogTextSize], const char* source);
// The rich-text fragment of `depth` grey bars, as many as fit in 255 characters; empty at depth 0.
void FormatIndentation(char (&fragment)[kIndentationSize], Long depth);

}  // namespace Varnoth::Core
