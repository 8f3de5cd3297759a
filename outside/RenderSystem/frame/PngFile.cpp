#include "frame/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "frame/ReplacingFile.h"

namespace Varnoth::Render {

namespace {

// Filled inside libpng's error handler, which nothing may throw out of.
struct PngError {
  char text[160] = "libpng cannot start";
};

// libpng's message goes into the error, with the system's reason; its default handler would print it.
void KeepError(png_structp png, png_const_charp message) {
  auto* error = static_cast<PngError*>(png_get_error_ptr(png));
  int reason = errno;
  if (reason != 0) {
    std::snprintf(error->text, sizeof error->text, "%s (%s)", message, std::strerror(reason));
  } else {
    std::snprintf(error->text, sizeof error->text, "%s", message);
  }
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// libpng answers an error with a long jump back here; the rows outlive the jump.
bool WriteImage(std::FILE* file, const CFrameImage& image, PngError& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, &KeepError, &IgnoreWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_bytep> rows(image.height);
  for (int y = 0; y < image.height; ++y)
    rows[y] = const_cast<png_bytep>(&image.rgba[static_cast<std::size_t>(y) * image.width * 4]);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  errno = 0;
  png_init_io(png, file);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const CFrameImage& image, std::string& why) {
  CReplacingFile file(path);
  if (file.Stream() == nullptr) {
    why = file.Error();
    return false;
  }
  PngError error;
  if (!WriteImage(file.Stream(), image, error)) {
    why = path + ": " + error.text;
    return false;
  }
  if (!file.Commit()) {
    why = file.Error();
    return false;
  }
  return true;
}

}  // namespace Varnoth::Render
