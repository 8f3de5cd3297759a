/*
 * Builds whole image files as byte strings from pixels held as B, G, R, A bytes. TGA, GIF, the
 * top-down BMP and the DDS header are put together field by field through Put16 and Put32. PNG
 * goes through libpng, and JPEG and the other BMP through stb_image_write, which both hand their
 * output to a callback that appends to a string. Pixels are reordered to red first only where a
 * format or writer wants it. Nothing is kept between calls.
 */
#include "ImageFiles.h"

#include <png.h>

#include <map>
#include <stdexcept>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Varnoth::Image::Testing {

namespace {

// Low byte first, so 300 (0x012C) becomes 2C 01. Bits above the sixteenth are dropped.
void Put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// One stored pixel of the options' kind.
std::string StoredPixel(const std::uint8_t* bgra, const TgaOptions& options, std::map<std::uint32_t, int>& palette) {
  // The key leaves alpha out and must be built just as in MakeTga, which fills the palette first:
  // at() throws for a colour that is not there. The index has to fit one byte.
  if (options.colourMapped) {
    std::uint32_t key = bgra[0] | bgra[1] << 8 | bgra[2] << 16;
    return std::string(1, static_cast<char>(palette.at(key)));
  }
  if (options.bits == 8) return std::string(1, static_cast<char>(bgra[0]));
  // TGA keeps blue first too, so 24 bits are the first three bytes as they stand and 32 bits all
  // four.
  return std::string(reinterpret_cast<const char*>(bgra), options.bits / 8);
}

}  // namespace

std::string MakeTga(int width, int height, const std::vector<std::uint8_t>& bgra, const TgaOptions& options) {
  std::map<std::uint32_t, int> palette;
  std::string map;
  if (options.colourMapped) {
    for (std::size_t i = 0; i < bgra.size(); i += 4) {
      std::uint32_t key = bgra[i] | bgra[i + 1] << 8 | bgra[i + 2] << 16;
      // size() is taken before the insertion, so the first colour gets 0 and each index equals the
      // entry's place in the map. A repeated colour adds nothing.
      if (palette.emplace(key, static_cast<int>(palette.size())).second) map.append(reinterpret_cast<const char*>(&bgra[i]), 3);
    }
  }
  // 1 is colour-mapped, 2 true colour, 3 grey; run-length coding adds 8 below, so a run-length
  // true colour file is type 10.
  int type = options.colourMapped ? 1 : options.bits == 8 ? 3 : 2;
  std::string out;
  out += static_cast<char>(0);                         // no id
  out += static_cast<char>(options.colourMapped ? 1 : 0);
  out += static_cast<char>(type + (options.rle ? 8 : 0));
  Put16(out, 0);
  Put16(out, options.colourMapped ? static_cast<unsigned>(palette.size()) : 0);
  out += static_cast<char>(options.colourMapped ? 24 : 0);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, width);
  Put16(out, height);
  out += static_cast<char>(options.colourMapped ? 8 : options.bits);
  // 0x20 says the top row comes first; the low four bits give the number of alpha bits in a pixel.
  out += static_cast<char>((options.topFirst ? 0x20 : 0) | (options.bits == 32 ? 8 : 0));
  out += map;
  std::vector<std::string> pixels;
  for (int row = 0; row < height; ++row) {
    // Without topFirst the source is read from its last row up: with a height of 2, stored row 0
    // is y = 1.
    int y = options.topFirst ? row : height - 1 - row;
    for (int x = 0; x < width; ++x) pixels.push_back(StoredPixel(&bgra[(y * width + x) * 4], options, palette));
  }
  if (!options.rle) {
    for (const std::string& pixel : pixels) out += pixel;
    return out;
  }
  // Runs of equal pixels become repeat packets, the rest raw packets, at most 128 each.
  for (std::size_t i = 0; i < pixels.size();) {
    std::size_t run = 1;
    while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) ++run;
    if (run > 1) {
      // The high bit marks a repeat packet and the low seven hold the count less one: five equal
      // pixels give 0x84 and one pixel.
      out += static_cast<char>(0x80 | (run - 1));
      out += pixels[i];
    } else {
      // A raw packet stops before a pixel that equals its successor, leaving it to start a repeat
      // packet. Pixels A B C C become 0x01 A B, then 0x81 C.
      std::size_t raw = 1;
      while (i + raw < pixels.size() && raw < 128 && (i + raw + 1 >= pixels.size() || pixels[i + raw + 1] != pixels[i + raw])) ++raw;
      out += static_cast<char>(raw - 1);
      for (std::size_t k = 0; k < raw; ++k) out += pixels[i + k];
      run = raw;
    }
    i += run;
  }
  return out;
}

namespace {

void AppendToFile(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

}  // namespace

std::string MakePng(const PngFormat& format, const std::function<const std::uint8_t*(std::uint32_t)>& row) {
  std::string file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports a fatal error by jumping back here, so a file it refuses to write comes out as
  // an empty string.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &file, &AppendToFile, nullptr);
  png_set_IHDR(png, info, format.width, format.height, format.bitDepth, format.colourType,
               format.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> entries;
  for (std::size_t i = 0; i + 2 < format.palette.size(); i += 3)
    entries.push_back({format.palette[i], format.palette[i + 1], format.palette[i + 2]});
  // The palette and transparency must be set before png_write_info, which writes their chunks
  // ahead of the pixels.
  if (!entries.empty()) png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
  if (!format.transparency.empty())
    png_set_tRNS(png, info, format.transparency.data(), static_cast<int>(format.transparency.size()), nullptr);
  png_write_info(png, info);
  // For an interlaced file libpng answers 7 passes and picks each pass's pixels itself, so every
  // pass must hand over all the rows.
  int passes = format.interlaced ? png_set_interlace_handling(png) : 1;
  for (int pass = 0; pass < passes; ++pass)
    for (std::uint32_t y = 0; y < format.height; ++y) png_write_row(png, row(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
}


namespace {

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// R, G, B bytes of the pixels, top row first: what the writers take.
std::vector<std::uint8_t> Rgb(const CPixels& pixels) {
  std::vector<std::uint8_t> rgb;
  for (std::size_t i = 0; i < pixels.bgra.size(); i += 4) rgb.insert(rgb.end(), {pixels.bgra[i + 2], pixels.bgra[i + 1], pixels.bgra[i]});
  return rgb;
}

// Called by stb_image_write with one piece of the file at a time, so it appends and never
// replaces.
void AppendWritten(void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<const char*>(data), size); }

// LZW codes of 9 bits, packed from the lowest bit; a clear code comes often enough that a reader's
// table never needs a tenth bit.
class CGifCodes {
public:
  static constexpr unsigned kClear = 256;
  static constexpr unsigned kEnd = 257;
  // After a clear the reader's next free code is 258, and each code but the first adds an entry.
  // 250 codes add at most 249, up to code 506, short of 511, where codes would widen.
  static constexpr int kCodesBetweenClears = 250;

  void Add(unsigned code) {
    // At most 7 bits wait here, so 9 more fit easily. The clear code 256 gives byte 00 and leaves
    // a single 1; index 5 then gives 0x0B and leaves two bits.
    m_bits |= code << m_bitCount;
    for (m_bitCount += 9; m_bitCount >= 8; m_bitCount -= 8) {
      m_bytes += static_cast<char>(m_bits & 0xFF);
      m_bits >>= 8;
    }
  }
  void AddPixel(unsigned index) {
    // The count starts at 0, so a clear code also comes before the very first pixel.
    if (m_sinceClear++ % kCodesBetweenClears == 0) Add(kClear);
    Add(index);
  }
  // The codes in sub-blocks of 255 bytes at most, then the empty block that ends them.
  std::string Blocks() {
    // Call this once, after the last pixel: it adds the end code to the stream and flushes the
    // last bits, padded with zeros.
    Add(kEnd);
    if (m_bitCount > 0) m_bytes += static_cast<char>(m_bits & 0xFF);
    std::string out;
    for (std::size_t at = 0; at < m_bytes.size(); at += 255) {
      std::string block = m_bytes.substr(at, 255);
      out += static_cast<char>(block.size());
      out += block;
    }
    return out + '\0';
  }

private:
  std::string m_bytes;
  std::uint32_t m_bits = 0;
  int m_bitCount = 0;
  int m_sinceClear = 0;
};

}  // namespace

CPixels BlockPixels(int columns, int rows, int block, const std::vector<std::uint32_t>& colours) {
  CPixels pixels{columns * block, rows * block, {}};
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x) {
      // With 4 columns of 8-pixel blocks, pixel (9, 8) is in block 1 * 4 + 1 = 5. The remainder
      // starts the colours over, so the list must not be empty. The colour's low byte is ignored,
      // since alpha is 255.
      std::uint32_t colour = colours[((y / block) * columns + x / block) % colours.size()];
      pixels.bgra.insert(pixels.bgra.end(), {static_cast<std::uint8_t>(colour >> 24), static_cast<std::uint8_t>(colour >> 16),
                                             static_cast<std::uint8_t>(colour >> 8), 255});
    }
  return pixels;
}

std::string TgaFile(const CPixels& pixels, const TgaOptions& options) { return MakeTga(pixels.width, pixels.height, pixels.bgra, options); }

std::string PngFile(const CPixels& pixels) {
  std::vector<std::uint8_t> rgba;
  for (std::size_t i = 0; i < pixels.bgra.size(); i += 4)
    rgba.insert(rgba.end(), {pixels.bgra[i + 2], pixels.bgra[i + 1], pixels.bgra[i], pixels.bgra[i + 3]});
  std::size_t rowBytes = static_cast<std::size_t>(pixels.width) * 4;
  // The rows point into rgba, which outlives the call.
  return MakePng({static_cast<std::uint32_t>(pixels.width), static_cast<std::uint32_t>(pixels.height), PNG_COLOR_TYPE_RGBA},
                 [&](std::uint32_t y) { return &rgba[y * rowBytes]; });
}

std::string JpegFile(const CPixels& pixels) {
  std::string file;
  stbi_write_jpg_to_func(&AppendWritten, &file, pixels.width, pixels.height, 3, Rgb(pixels).data(), 100);
  return file;
}

std::string BmpFile(const CPixels& pixels) {
  std::string file;
  stbi_write_bmp_to_func(&AppendWritten, &file, pixels.width, pixels.height, 3, Rgb(pixels).data());
  return file;
}

std::string GifFile(const CPixels& pixels) {
  std::map<std::uint32_t, unsigned> indices;
  std::string table;
  CGifCodes codes;
  for (std::size_t i = 0; i < pixels.bgra.size(); i += 4) {
    std::uint32_t key = pixels.bgra[i] | pixels.bgra[i + 1] << 8 | pixels.bgra[i + 2] << 16;
    // The index is the number of colours seen so far, which matches the order of the entries
    // appended to the table.
    auto [entry, added] = indices.emplace(key, static_cast<unsigned>(indices.size()));
    if (added) table += {static_cast<char>(pixels.bgra[i + 2]), static_cast<char>(pixels.bgra[i + 1]), static_cast<char>(pixels.bgra[i])};
    codes.AddPixel(entry->second);
  }
  if (indices.size() > 256) throw std::invalid_argument("a GIF holds 256 colours at most");
  // The header announces 256 entries, so unused ones are filled with black to keep the image at
  // its expected offset.
  table.resize(256 * 3, '\0');
  std::string file = "GIF89a";
  Put16(file, pixels.width);
  Put16(file, pixels.height);
  // The high bit announces the table and the low three bits its size: 7 means 2 to the power 7 +
  // 1.
  file += {static_cast<char>(0xF7), '\0', '\0'};  // a global table of 256 entries
  file += table;
  file += ',';  // the image: at the origin, the whole screen, no table of its own
  Put16(file, 0);
  Put16(file, 0);
  Put16(file, pixels.width);
  Put16(file, pixels.height);
  file += '\0';
  // With 8 here the clear code is 256, the end code 257 and the first codes 9 bits wide, as
  // CGifCodes writes them.
  file += '\x08';  // the smallest code size
  return file + codes.Blocks() + ';';
}

std::string TopDownBmpFile(const CPixels& pixels, int bits) {
  // BMP rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes, stored as 12.
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(pixels.width) * bits / 8 + 3) / 4 * 4;
  std::string file = "BM";
  Put32(file, 54 + rowBytes * pixels.height);
  Put32(file, 0);
  Put32(file, 54);  // the pixels, after the two headers
  Put32(file, 40);
  Put32(file, pixels.width);
  // The height is stored in two's complement, so 16 rows become 0xFFFFFFF0.
  Put32(file, static_cast<std::uint32_t>(-pixels.height));
  Put16(file, 1);
  Put16(file, bits);
  for (int field = 0; field < 6; ++field) Put32(file, 0);  // no compression, sizes and colours unsaid
  for (int y = 0; y < pixels.height; ++y) {
    std::string row;
    for (int x = 0; x < pixels.width; ++x) row.append(reinterpret_cast<const char*>(&pixels.bgra[(y * pixels.width + x) * 4]), bits / 8);
    row.resize(rowBytes, '\0');
    file += row;
  }
  return file;
}

std::string LargeGifFile(int width, int height, std::size_t size) {
  std::string file = "GIF89a";
  Put16(file, width);
  Put16(file, height);
  file += {static_cast<char>(0x80), '\0', '\0'};  // a global table of 2 entries: black, white
  file += std::string(3, '\0') + std::string(3, '\xFF');
  file += ',';
  Put16(file, 0);
  Put16(file, 0);
  Put16(file, width);
  Put16(file, height);
  file += '\0';
  // Codes of 3 bits packed from the lowest: clear (4), entry 1, end (5), in one sub-block.
  constexpr unsigned kCodes = 4 | 1 << 3 | 5 << 6;
  // The first 2 is the smallest code size, the second the sub-block's length. The three codes make
  // 0x14C, nine bits, stored as 4C 01; the zero ends the data.
  file += {'\x02', '\x02', static_cast<char>(kCodes & 0xFF), static_cast<char>(kCodes >> 8), '\0'};
  file += "!\xFE";  // a comment, in sub-blocks of 255 bytes at most
  // The length bytes are not counted in left, so the file ends a little over size. A size already
  // reached gives an empty comment.
  for (std::size_t left = size > file.size() ? size - file.size() : 0; left > 0;) {
    const std::size_t block = left < 255 ? left : 255;
    file += static_cast<char>(block);
    file += std::string(block, 'x');
    left -= block;
  }
  return file + '\0' + ';';
}

std::string DdsHeader(int width, int height) {
  std::string file = "DDS ";
  // The first word is the header's own length, 31 words of 4 bytes; the four letters before it
  // make 128. The masks put blue in the lowest byte and alpha in the highest.
  const std::uint32_t header[31] = {124, 0x100F, static_cast<std::uint32_t>(height), static_cast<std::uint32_t>(width),
                                    static_cast<std::uint32_t>(width) * 4, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    32, 0x41, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, 0x1000, 0, 0, 0, 0};
  for (std::uint32_t word : header) Put32(file, word);
  return file;
}

std::string CutShort(const std::string& file) { return file.substr(0, file.size() / 2); }

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (char byte : bytes) {
    // The cast keeps a byte of 0x80 or more from being sign-extended into the upper bits.
    crc ^= static_cast<unsigned char>(byte);
    // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied only for a set bit.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

}  // namespace Varnoth::Image::Testing
