#pragma once
// TGA images: true-colour, grey and colour-mapped, raw or run-length encoded, 8, 24 or 32 bits a
// pixel, rows stored either way up.
#include <string>

#include "Image/Image.h"

namespace Varnoth::Image {

// False with `why` filled when the bytes are no TGA image this reader takes, are cut short or claim
// a size CheckImageSize refuses; nothing is allocated for pixels the bytes cannot hold.
bool ReadTga(const std::string& bytes, CImage& image, std::string& why);

}  // namespace Varnoth::Image
