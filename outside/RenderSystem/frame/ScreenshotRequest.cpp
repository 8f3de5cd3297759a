/*
 * Splits the text at its first colon, so the path may hold further colons.
 */
#include "frame/ScreenshotRequest.h"

#include <cstdlib>
#include <cstring>

#include "ErrorHandler.h"

namespace Varnoth::Render {

std::optional<CScreenshotRequest> ParseScreenshotRequest(const char* text) {
  if (text == nullptr || *text == '\0') return std::nullopt;
  const char* colon = std::strchr(text, ':');
  char* end = nullptr;
  long frame = std::strtol(text, &end, 10);
  // The number must run right up to the colon: in "12x:a.png" strtol stops at the x, which is
  // refused.
  if (colon == nullptr || end != colon || colon == text || frame < 1 || colon[1] == '\0')
    Raise(Format("VARNOTH_SCREENSHOT=\"%s\" is not frame:path (a frame number from 1, then a file)", text));
  return CScreenshotRequest{static_cast<Long>(frame), colon + 1};
}

}  // namespace Varnoth::Render
