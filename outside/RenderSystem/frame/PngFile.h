#pragma once
// Frames saved as PNG files.
#include <string>

#include "frame/FrameImage.h"

namespace Varnoth::Render {

// False with `why` filled when the file cannot be written.
bool WritePng(const std::string& path, const CFrameImage& image, std::string& why);

}  // namespace Varnoth::Render
