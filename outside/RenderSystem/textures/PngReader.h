#pragma once
// PNG images, through libpng.
#include <string>

#include "textures/Image.h"

namespace Varnoth::Render {

bool IsPng(const std::string& bytes);
// False with `why` filled when the bytes are no readable PNG image or claim a size that
// CheckImageSize refuses or that the bytes could not inflate to.
bool ReadPngImage(const std::string& bytes, CImageBGRA& image, std::string& why);

}  // namespace Varnoth::Render
