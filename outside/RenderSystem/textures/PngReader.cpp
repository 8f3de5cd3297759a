/*
 * Recognises PNG bytes by their eight-byte signature and decodes them with libpng's simplified API
 * into B, G, R, A pixels. The caller's image is assigned only once the whole read has succeeded.
 */
#include "textures/PngReader.h"

#include <png.h>

namespace Varnoth::Render {

bool IsPng(const std::string& bytes) { return bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0; }

bool ReadPngImage(const std::string& bytes, CImageBGRA& image, std::string& why) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    why = png.message;
    return false;
  }
  // Must be set before PNG_IMAGE_SIZE, which depends on it: at four bytes a pixel, 10 by 5 gives
  // 200.
  png.format = PNG_FORMAT_BGRA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
    why = png.message;
    png_image_free(&png);
    return false;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.bgra = std::move(pixels);
  return true;
}

}  // namespace Varnoth::Render
