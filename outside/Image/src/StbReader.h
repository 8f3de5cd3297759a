#pragma once
// JPEG, BMP and GIF (its first frame) images, through stb_image.
#include <string>

#include "FormatChoice.h"
#include "Image/Image.h"

namespace Varnoth::Image {

// False with `why` filled when the bytes are no readable image of `format` (Jpeg, Bmp or Gif):
// the size from the header is checked, and the data's completeness, before anything is decoded.
bool ReadStbImage(EImageFormat format, const std::string& bytes, CImage& image, std::string& why);

}  // namespace Varnoth::Image
