#pragma once
// Frames saved as PNG files.
#include <string>

#include "frame/FrameImage.h"

namespace Varnoth::Render {

// Written beside `path` and put in its place once complete (ReplacingFile.h); false with `why`
// filled, and an earlier file at `path` untouched, when it cannot be written.
bool WritePng(const std::string& path, const CFrameImage& image, std::string& why);

}  // namespace Varnoth::Render
