#pragma once
// PNG images, through libpng.
#include <string>

#include "Image/Image.h"

namespace Varnoth::Image {

// False with `why` filled when the bytes are no readable PNG image or claim a size that
// CheckImageSize refuses or that the bytes could not inflate to.
bool ReadPngImage(const std::string& bytes, CImage& image, std::string& why);

}  // namespace Varnoth::Image
