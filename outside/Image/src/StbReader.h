#pragma once
// JPEG, BMP and GIF (its first frame) images, through stb_image.
#include <cstdint>
#include <string>

#include "FormatChoice.h"
#include "Image/Image.h"

namespace Varnoth::Image {

// The most scans of a JPEG file one load decodes: each is a pass over every block of the
// components it holds, and a few bytes can code a scan of thousands of blocks. Cameras and editors
// write about 10.
constexpr std::uint32_t kLargestJpegScanCount = 100;

// False with `why` filled when the bytes are no readable image of `format` (Jpeg, Bmp or Gif):
// the size from the header is checked, the data's completeness, a JPEG file's scans and the
// decoder's peak against the heap, before anything is decoded.
bool ReadStbImage(EImageFormat format, const std::string& bytes, CImage& image, std::string& why);

}  // namespace Varnoth::Image
