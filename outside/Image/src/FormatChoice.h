#pragma once
// Which reader takes a file, told by its first bytes: the formats with a signature by it, TGA,
// which has none, for the rest.
#include <string>

namespace Varnoth::Image {

enum class EImageFormat { Png, Jpeg, Bmp, Gif, Dds, Tga };

EImageFormat FormatOf(const std::string& bytes);

}  // namespace Varnoth::Image
