#pragma once
// VARNOTH_SCREENSHOT=frame:path: the frame presented as number `frame` (from 1) is saved to path.
#include <optional>
#include <string>

#include "VarnothTypes.h"

namespace Varnoth::Render {

struct CScreenshotRequest {
  Long frame = 0;
  std::string path;
};

// Empty when the text is null or empty; a text of another shape is an error naming it.
std::optional<CScreenshotRequest> ParseScreenshotRequest(const char* text);

}  // namespace Varnoth::Render
