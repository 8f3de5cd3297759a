#pragma once
// Image files for the GUI (previews, colour maps): read and decoded through the image library,
// their bytes coming from the virtual file system.
#include <string>

#include "Image/Image.h"

namespace Varnoth::Wexel {

// Decodes `path` into `image`; false with the reason when the file is missing, unreadable or not
// an image the library reads. The image library is pointed at the virtual file system first.
bool LoadImageFile(const std::string& path, Image::CImage& image, std::string& reason);

}  // namespace Varnoth::Wexel
