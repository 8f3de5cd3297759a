#include "PngReader.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "DecodingPeak.h"
#include "ImageSize.h"

namespace Varnoth::Image {
namespace {

// Deflate codes a run of 258 bytes in two bits at best: no stream inflates more than this.
constexpr std::uint64_t kLargestInflation = 1032;
// No chunk a texture reads comes near it; libpng refuses a longer one before reading it.
constexpr png_alloc_size_t kLargestChunk = 8 << 20;

// libpng's state for reading one image from memory, with the text of its last error; freed however
// the read ends.
class CPngRead {
public:
  explicit CPngRead(const std::string& bytes) : m_bytes(bytes) {
    m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &KeepError, &KeepWarning);
    m_info = m_png != nullptr ? png_create_info_struct(m_png) : nullptr;
    if (m_info == nullptr) return;
    png_set_read_fn(m_png, this, &ReadBytes);
    png_set_user_limits(m_png, kLargestImageSide, kLargestImageSide);
    png_set_chunk_malloc_max(m_png, kLargestChunk);
    // Only the chunks of the pixels are read; text, profiles and the like are skipped unread.
    png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  }
  ~CPngRead() { png_destroy_read_struct(&m_png, &m_info, nullptr); }
  CPngRead(const CPngRead&) = delete;
  CPngRead& operator=(const CPngRead&) = delete;

  bool Started() const { return m_info != nullptr; }
  png_structp Png() const { return m_png; }
  png_infop Info() const { return m_info; }
  const char* Error() const { return m_error; }

private:
  static void ReadBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* read = static_cast<CPngRead*>(png_get_io_ptr(png));
    if (length > read->m_bytes.size() - read->m_at) png_error(png, "a PNG image cut short");
    std::memcpy(out, read->m_bytes.data() + read->m_at, length);
    read->m_at += length;
  }
  // Nothing may throw through libpng: the texts go into arrays. A refused header is one error
  // after a warning for each fault, of which the first tells what is wrong.
  static void KeepError(png_structp png, png_const_charp message) {
    auto* read = static_cast<CPngRead*>(png_get_error_ptr(png));
    if (read->m_warning[0] != '\0') {
      std::snprintf(read->m_error, sizeof read->m_error, "%s: %s", message, read->m_warning);
    } else {
      std::snprintf(read->m_error, sizeof read->m_error, "%s", message);
    }
    png_longjmp(png, 1);
  }
  static void KeepWarning(png_structp png, png_const_charp message) {
    auto* read = static_cast<CPngRead*>(png_get_error_ptr(png));
    if (read->m_warning[0] == '\0') std::snprintf(read->m_warning, sizeof read->m_warning, "%s", message);
  }

  const std::string& m_bytes;
  std::size_t m_at = 0;
  png_structp m_png = nullptr;
  png_infop m_info = nullptr;
  char m_error[320] = "libpng cannot start";
  char m_warning[160] = "";
};

// libpng answers an error with a long jump back to the setjmp of the function that called it;
// these functions hold nothing that would need destroying on the way.
bool ReadInfo(const CPngRead& read) {
  if (setjmp(png_jmpbuf(read.Png()))) return false;
  png_read_info(read.Png(), read.Info());
  return true;
}

// Any PNG becomes 8-bit B, G, R, A rows, the top row first.
bool AskForBGRA(const CPngRead& read) {
  png_structp png = read.Png();
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_expand(png);  // palettes, grey under 8 bits and transparent colours
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // opaque where there is no alpha
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, read.Info());
  return true;
}

bool ReadRows(const CPngRead& read, png_bytepp rows) {
  if (setjmp(png_jmpbuf(read.Png()))) return false;
  png_read_image(read.Png(), rows);
  return true;
}

// The stored rows, each with its filter byte, inflated from no more than the whole file.
bool BytesCanInflateTo(const CPngRead& read, std::size_t fileSize) {
  std::uint64_t stored = (std::uint64_t{png_get_rowbytes(read.Png(), read.Info())} + 1) * png_get_image_height(read.Png(), read.Info());
  return stored <= fileSize * kLargestInflation;
}

bool Fail(std::string& why, const char* reason) {
  why = reason;
  return false;
}

}  // namespace

bool ReadPngImage(const std::string& bytes, CImage& image, std::string& why) {
  CPngRead read(bytes);
  if (!read.Started() || !ReadInfo(read)) return Fail(why, read.Error());
  png_uint_32 width = png_get_image_width(read.Png(), read.Info());
  png_uint_32 height = png_get_image_height(read.Png(), read.Info());
  if (!CheckImageSize(width, height, PngDecodingPeak(width, height), why)) return false;
  if (!BytesCanInflateTo(read, bytes.size())) return Fail(why, "a PNG image too short for the pixels it claims");
  if (!AskForBGRA(read)) return Fail(why, read.Error());
  std::size_t rowBytes = std::size_t{width} * 4;
  if (png_get_rowbytes(read.Png(), read.Info()) != rowBytes) return Fail(why, "a PNG image this reader cannot turn into B, G, R, A");
  std::vector<std::uint8_t> pixels(rowBytes * height);
  std::vector<png_bytep> rows(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = &pixels[y * rowBytes];
  if (!ReadRows(read, rows.data())) return Fail(why, read.Error());
  image = CImage(static_cast<int>(width), static_cast<int>(height), std::move(pixels));
  return true;
}

}  // namespace Varnoth::Image
