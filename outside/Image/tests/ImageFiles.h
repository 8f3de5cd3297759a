#pragma once
// Image files made in memory from pixels of known colours, for the tests of whatever reads them:
// every format the library reads, a DDS header, which it does not, and files cut short.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Varnoth::Image::Testing {

// Pixels as B, G, R, A bytes, the top row first.
struct CPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;
};

// A grid of opaque blocks, each `block` pixels square, coloured from `colours` (B, G, R, A each)
// left to right, then top to bottom, over and over.
CPixels BlockPixels(int columns, int rows, int block, const std::vector<std::uint32_t>& colours);

// A TGA file of the given pixels (B, G, R, A, top row first).
struct TgaOptions {
  int bits = 32;         // 8 (grey, from the blue byte), 24 or 32
  bool rle = false;
  bool topFirst = false;
  bool colourMapped = false;  // 8-bit indices into a map of the distinct colours, 24-bit entries
};
std::string MakeTga(int width, int height, const std::vector<std::uint8_t>& bgra, const TgaOptions& options);
std::string TgaFile(const CPixels& pixels, const TgaOptions& options = {});

// A PNG file written by libpng; `row(y)` gives stored row y in the format's layout (every pass
// of an interlaced file asks for each row again).
struct PngFormat {
  PngFormat(std::uint32_t width, std::uint32_t height, int colourType, int bitDepth = 8, bool interlaced = false,
            std::vector<std::uint8_t> palette = {}, std::vector<std::uint8_t> transparency = {})
      : width(width), height(height), colourType(colourType), bitDepth(bitDepth), interlaced(interlaced),
        palette(std::move(palette)), transparency(std::move(transparency)) {}

  std::uint32_t width;
  std::uint32_t height;
  int colourType;  // libpng's PNG_COLOR_TYPE_*
  int bitDepth;
  bool interlaced;
  std::vector<std::uint8_t> palette;       // R, G, B of each entry
  std::vector<std::uint8_t> transparency;  // the alpha of each palette entry (tRNS)
};
std::string MakePng(const PngFormat& format, const std::function<const std::uint8_t*(std::uint32_t)>& row);
// 8-bit R, G, B, A.
std::string PngFile(const CPixels& pixels);

// Alpha is dropped: these three are opaque. The JPEG is lossy (quality 100, no subsampling of
// colour); BMP (24 bits, bottom row first) and GIF (89a, one frame, a colour table of the distinct
// colours, at most 256) keep the colours exactly.
std::string JpegFile(const CPixels& pixels);
std::string BmpFile(const CPixels& pixels);
std::string GifFile(const CPixels& pixels);
// A BMP of 24 or 32 bits (alpha kept) stored top row first, as its negative height says.
std::string TopDownBmpFile(const CPixels& pixels, int bits);
// A GIF whose screen and one frame are `width` by `height`, of which only the first pixel is coded
// (the decoder gives the rest the background), padded by a comment to at least `size` bytes.
std::string LargeGifFile(int width, int height, std::size_t size);

// The 128-byte header of a DDS file of that size, uncompressed 32-bit, with no pixels after it.
std::string DdsHeader(int width, int height);
// The checksum of a PNG chunk (its type and data), for files patched or written by hand.
std::uint32_t Crc32(const std::string& bytes);
// The first half of a file.
std::string CutShort(const std::string& file);

}  // namespace Varnoth::Image::Testing
