#include "StbReader.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "DecodingPeak.h"
#include "ImageSize.h"
#include "StbAllocation.h"
#include "StoredData.h"

// The decoders of the three formats only, kept inside this file, reading from memory alone.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_FAILURE_USERMSG
#define STBI_MALLOC(size) Varnoth::Image::StbAllocate(size)
#define STBI_REALLOC_SIZED(block, oldSize, newSize) Varnoth::Image::StbReallocate(block, oldSize, newSize)
#define STBI_FREE(block) Varnoth::Image::StbFree(block)
#include <stb/stb_image.h>

namespace Varnoth::Image {

namespace {

// What each format is called in a reason, and the most pixels one byte of its stored data can give
// (JPEG: a 1-bit DC code for an 8 by 8 block; GIF: a 12-bit code for a string of 4096; BMP: 1-bit
// pixels), which bounds what a short file can make the decoder allocate.
struct CFormatTraits {
  const char* name;
  std::uint64_t pixelsPerByte;
};

CFormatTraits TraitsOf(EImageFormat format) {
  switch (format) {
    case EImageFormat::Jpeg:
      return {"JPEG", 512};
    case EImageFormat::Gif:
      return {"GIF", 4096};
    default:
      return {"BMP", 8};
  }
}

bool Fail(std::string& why, const std::string& reason) {
  why = reason;
  return false;
}

bool JpegScansAreBounded(const CJpegLayout& layout, std::string& why) {
  if (layout.scans <= kLargestJpegScanCount) return true;
  return Fail(why, "a JPEG image in " + std::to_string(layout.scans) + " scans, more than the " + std::to_string(kLargestJpegScanCount) +
                       " one load may take");
}

// The structure whole, walked without decoding; for a JPEG file its frame and scans on the way.
bool StructureIsSound(EImageFormat format, const std::string& bytes, CJpegLayout& jpeg, std::string& why) {
  switch (format) {
    case EImageFormat::Jpeg:
      return JpegIsWhole(bytes, jpeg, why) && JpegScansAreBounded(jpeg, why);
    case EImageFormat::Gif:
      return GifIsWhole(bytes, why);
    default:
      return BmpIsWhole(bytes, why);
  }
}

std::uint64_t DecodingPeak(EImageFormat format, const CJpegLayout& jpeg, std::uint64_t width, std::uint64_t height) {
  switch (format) {
    case EImageFormat::Jpeg:
      return JpegDecodingPeak(jpeg);
    case EImageFormat::Gif:
      return GifDecodingPeak(width, height);
    default:
      return BmpDecodingPeak(width, height);
  }
}

// stb_image fails on some paths without saying why, and keeps the reason of its last failure.
void ForgetStbReason() { stbi__g_failure_reason = nullptr; }
std::string StbReason() {
  const char* reason = stbi_failure_reason();
  return reason != nullptr ? reason : "no reason given";
}

const stbi_uc* Data(const std::string& bytes) { return reinterpret_cast<const stbi_uc*>(bytes.data()); }

// Everything known before decoding: the structure whole and sound, the size in the header, data
// enough for it, and room for the decoder at its peak.
bool CheckBeforeDecoding(EImageFormat format, const std::string& bytes, std::string& why) {
  const CFormatTraits traits = TraitsOf(format);
  CJpegLayout jpeg;
  if (!StructureIsSound(format, bytes, jpeg, why)) return false;
  int width = 0, height = 0, channels = 0;
  ForgetStbReason();
  if (stbi_info_from_memory(Data(bytes), static_cast<int>(bytes.size()), &width, &height, &channels) == 0)
    return Fail(why, std::string("a ") + traits.name + " image whose header cannot be read (" + StbReason() + ")");
  // A BMP image stored top row first gives its height negative, and the decoder takes its
  // magnitude (BmpIsWhole has held it to the sides).
  const std::uint64_t columns = static_cast<std::uint64_t>(width);
  const std::uint64_t rows = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(height)));
  if (!CheckImageSize(columns, rows, DecodingPeak(format, jpeg, columns, rows), why)) return false;
  if (columns * rows > bytes.size() * traits.pixelsPerByte)
    return Fail(why, std::string("a ") + traits.name + " image too short for the pixels it claims");
  return true;
}

struct CStbFree {
  void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};
using StbPixels = std::unique_ptr<stbi_uc, CStbFree>;

// R, G, B, A to B, G, R, A.
std::vector<std::uint8_t> SwapRedAndBlue(const stbi_uc* rgba, std::size_t pixels) {
  std::vector<std::uint8_t> bgra(rgba, rgba + pixels * 4);
  for (std::size_t i = 0; i < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
  return bgra;
}

}  // namespace

bool ReadStbImage(EImageFormat format, const std::string& bytes, CImage& image, std::string& why) {
  CFormatTraits traits = TraitsOf(format);
  if (bytes.size() > INT_MAX) return Fail(why, std::string("a ") + traits.name + " file too large to read");
  if (!CheckBeforeDecoding(format, bytes, why)) return false;
  int width = 0, height = 0, channels = 0;
  ForgetStbReason();
  StbPixels rgba(stbi_load_from_memory(Data(bytes), static_cast<int>(bytes.size()), &width, &height, &channels, 4));
  if (rgba == nullptr) return Fail(why, std::string("a ") + traits.name + " image that cannot be decoded (" + StbReason() + ")");
  image = CImage(width, height, SwapRedAndBlue(rgba.get(), static_cast<std::size_t>(width) * height));
  return true;
}

}  // namespace Varnoth::Image
