/*
 * Compares a file's first bytes with each known signature in turn; bytes that match none, even an
 * empty file's, count as TGA.
 */
#include "FormatChoice.h"

namespace Varnoth::Image {

namespace {

bool StartsWith(const std::string& bytes, const char* signature, std::size_t length) {
  // Bytes shorter than the signature do not match.
  return bytes.size() >= length && bytes.compare(0, length, signature, length) == 0;
}

}  // namespace

EImageFormat FormatOf(const std::string& bytes) {
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) return EImageFormat::Png;
  if (StartsWith(bytes, "\xFF\xD8\xFF", 3)) return EImageFormat::Jpeg;
  if (StartsWith(bytes, "GIF87a", 6) || StartsWith(bytes, "GIF89a", 6)) return EImageFormat::Gif;
  if (StartsWith(bytes, "BM", 2)) return EImageFormat::Bmp;
  if (StartsWith(bytes, "DDS ", 4)) return EImageFormat::Dds;
  return EImageFormat::Tga;
}

}  // namespace Varnoth::Image
