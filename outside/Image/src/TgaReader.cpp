/*
 * Turns the bytes of a TGA file into a CImage of B, G, R, A pixels, top row first. ReadTga reads
 * the fixed 18-byte header, lets CheckHeader and the size checks refuse what cannot be decoded,
 * and then allocates the pixels. ReadPixels walks the stored data once, raw or in packets; for
 * each pixel CPixelDecoder gives the colour and CStoredOrder the place. The helpers index the
 * bytes without bounds checks of their own, so the order of these steps matters.
 */
#include "TgaReader.h"

#include <utility>

#include "DecodingPeak.h"
#include "ImageSize.h"

namespace Varnoth::Image {
namespace {

// Width and height come from 16-bit fields, so they lie between 0 and 65535 and are never
// negative.
struct TgaHeader {
  unsigned idLength;
  unsigned mapType;
  unsigned imageType;
  unsigned mapFirst;
  unsigned mapLength;
  unsigned mapEntryBits;
  int width;
  int height;
  unsigned pixelBits;
  unsigned descriptor;
};

// Low byte first: the bytes 00 08 give 2048. The caller makes sure that `at + 1` is inside
// `bytes`.
unsigned Word(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}
unsigned Byte(const std::string& bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

TgaHeader ReadHeader(const std::string& bytes) {
  return {Byte(bytes, 0), Byte(bytes, 1), Byte(bytes, 2), Word(bytes, 3), Word(bytes, 5), Byte(bytes, 7),
          static_cast<int>(Word(bytes, 12)), static_cast<int>(Word(bytes, 14)), Byte(bytes, 16), Byte(bytes, 17)};
}

// Turns the stored pixels, one after the other, into B, G, R, A.
class CPixelDecoder {
public:
  // Header and bytes are kept by reference and must outlive the decoder.
  CPixelDecoder(const TgaHeader& header, const std::string& bytes, std::size_t mapStart)
      : m_header(header), m_bytes(bytes), m_mapStart(mapStart) {}

  unsigned StoredBytes() const { return m_header.pixelBits / 8; }

  void Decode(const std::uint8_t* stored, std::uint8_t* out) const {
    // Masking off bit 3, the run-length flag, makes types 9, 10 and 11 the same as 1, 2 and 3.
    unsigned kind = m_header.imageType & 7;
    if (kind == 1) {
      unsigned index = stored[0];
      // IndexInMap must have accepted the pixel first: the subtraction is unsigned and would wrap
      // for an index below mapFirst. With mapFirst 16 and 24-bit entries, index 18 is the third
      // entry, 6 bytes past m_mapStart.
      const std::uint8_t* entry =
          reinterpret_cast<const std::uint8_t*>(m_bytes.data()) + m_mapStart + (index - m_header.mapFirst) * (m_header.mapEntryBits / 8);
      Colour(entry, m_header.mapEntryBits, out);
    } else if (kind == 3) {
      out[0] = out[1] = out[2] = stored[0];
      out[3] = 255;
    } else {
      Colour(stored, m_header.pixelBits, out);
    }
  }

  bool IndexInMap(const std::uint8_t* stored) const {
    return (m_header.imageType & 7) != 1 || (stored[0] >= m_header.mapFirst && stored[0] < m_header.mapFirst + m_header.mapLength);
  }

private:
  static void Colour(const std::uint8_t* stored, unsigned bits, std::uint8_t* out) {
    // The file stores blue first as well, so the bytes keep their order; 24-bit colours carry no
    // alpha and become opaque.
    out[0] = stored[0];
    out[1] = stored[1];
    out[2] = stored[2];
    out[3] = bits == 32 ? stored[3] : 255;
  }

  const TgaHeader& m_header;
  const std::string& m_bytes;
  std::size_t m_mapStart;
};

// Entry sizes round up to whole bytes. A true-colour or grey image may carry a map too, and its
// bytes must still be counted, or the pixels would be read from the wrong place.
std::size_t MapBytes(const TgaHeader& header) {
  return header.mapType == 1 ? static_cast<std::size_t>(header.mapLength) * ((header.mapEntryBits + 7) / 8) : 0;
}

bool Fail(std::string& why, const char* reason) {
  why = reason;
  return false;
}

bool CheckHeader(const TgaHeader& header, std::size_t size, std::string& why) {
  unsigned kind = header.imageType & 7;
  // Lets through 1, 2 and 3 and, with the run-length bit, 9, 10 and 11.
  if ((header.imageType & ~8u) > 3 || kind == 0) return Fail(why, "not a TGA image of a known type");
  if (header.width == 0 || header.height == 0) return Fail(why, "a TGA image without pixels");
  if (kind == 1) {
    if (header.mapType != 1 || header.pixelBits != 8) return Fail(why, "a colour-mapped TGA image needs a map and 8-bit indices");
    if (header.mapEntryBits != 24 && header.mapEntryBits != 32) return Fail(why, "TGA colour map entries of 24 or 32 bits only");
  } else if (kind == 3 ? header.pixelBits != 8 : (header.pixelBits != 24 && header.pixelBits != 32)) {
    return Fail(why, "TGA pixels of 8 (grey), 24 or 32 bits only");
  }
  // ReadTga relies on this when it subtracts the pixels' start from the file size, which would
  // otherwise wrap.
  if (18 + header.idLength + MapBytes(header) > size) return Fail(why, "a TGA image cut short in its header");
  return true;
}

// Where each stored pixel goes: stored bottom row first unless the descriptor says top first,
// right to left when bit 4 is set.
class CStoredOrder {
public:
  explicit CStoredOrder(const TgaHeader& header)
      : m_width(static_cast<std::size_t>(header.width)), m_height(static_cast<std::size_t>(header.height)),
        m_topFirst((header.descriptor & 0x20) != 0), m_rightFirst((header.descriptor & 0x10) != 0) {}

  std::size_t Count() const { return m_width * m_height; }
  // The index in the image, top row first, of the pixel stored as number `stored`.
  std::size_t Destination(std::size_t stored) const {
    std::size_t row = stored / m_width;
    std::size_t column = stored % m_width;
    // In an image 3 wide and 2 high, stored pixel 3 is row 1, column 0. Stored bottom row first it
    // goes to index 0, or to index 2 if the rows also run right to left.
    std::size_t y = m_topFirst ? row : m_height - 1 - row;
    std::size_t x = m_rightFirst ? m_width - 1 - column : column;
    return y * m_width + x;
  }

private:
  std::size_t m_width;
  std::size_t m_height;
  bool m_topFirst;
  bool m_rightFirst;
};

// The fewest bytes that can hold the pixels: each one stored, or a packet of 128 pixels at most
// that holds one at least.
bool DataCanHoldPixels(const TgaHeader& header, std::size_t count, std::size_t available) {
  std::size_t size = header.pixelBits / 8;
  bool rle = (header.imageType & 8) != 0;
  // A lower bound that keeps a short file from causing a large allocation; ReadPixels still checks
  // each run. 300 run-length encoded pixels of 24 bits need 3 packets of 4 bytes, so 12 bytes; raw
  // they need 900.
  std::size_t least = rle ? (count + 127) / 128 * (1 + size) : count * size;
  return least <= available;
}

// Decodes the stored pixels from `at`, raw or run-length encoded, each to its place in `out`.
bool ReadPixels(const TgaHeader& header, const CPixelDecoder& decoder, const std::string& bytes, std::size_t at,
                std::uint8_t* out, std::string& why) {
  unsigned size = decoder.StoredBytes();
  CStoredOrder order(header);
  std::size_t count = order.Count();
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  bool rle = (header.imageType & 8) != 0;
  std::size_t done = 0;
  while (done < count) {
    std::size_t run = 1;
    bool repeat = false;
    if (rle) {
      if (at >= bytes.size()) return Fail(why, "a TGA image cut short in its pixels");
      unsigned packet = data[at++];
      // The low seven bits hold the length less one: 0x83 repeats one stored pixel 4 times, 0x03
      // is followed by 4 separate pixels.
      run = (packet & 0x7F) + 1;
      repeat = (packet & 0x80) != 0;
      // Keeps Destination within the image. Runs are measured against the whole image, so one may
      // continue into the next row.
      if (run > count - done) return Fail(why, "a TGA run goes past the end of the image");
    } else {
      // Raw data is one run of all the pixels, so the loop goes round once.
      run = count;
    }
    std::size_t needed = (repeat ? 1 : run) * size;
    if (needed > bytes.size() - at) return Fail(why, "a TGA image cut short in its pixels");
    for (std::size_t i = 0; i < run; ++i) {
      const std::uint8_t* source = data + at + (repeat ? 0 : i * size);
      if (!decoder.IndexInMap(source)) return Fail(why, "a TGA pixel names an entry outside the colour map");
      decoder.Decode(source, out + order.Destination(done + i) * 4);
    }
    at += needed;
    done += run;
  }
  return true;
}

}  // namespace

bool ReadTga(const std::string& bytes, CImage& image, std::string& why) {
  if (bytes.size() < 18) return Fail(why, "a TGA image cut short in its header");
  TgaHeader header = ReadHeader(bytes);
  if (!CheckHeader(header, bytes.size(), why)) return false;
  // Comes before the pixel count is used for an allocation, so that a huge claimed size is refused
  // by its sides.
  if (!CheckImageSize(header.width, header.height, TgaDecodingPeak(header.width, header.height), why)) return false;
  std::size_t mapStart = 18 + header.idLength;
  std::size_t pixelStart = mapStart + MapBytes(header);
  std::size_t count = static_cast<std::size_t>(header.width) * header.height;
  if (!DataCanHoldPixels(header, count, bytes.size() - pixelStart)) return Fail(why, "a TGA image cut short in its pixels");
  CPixelDecoder decoder(header, bytes, mapStart);
  std::vector<std::uint8_t> pixels(count * 4);
  if (!ReadPixels(header, decoder, bytes, pixelStart, pixels.data(), why)) return false;
  // Assigned last, so a failed read leaves the caller's image as it was.
  image = CImage(header.width, header.height, std::move(pixels));
  return true;
}

}  // namespace Varnoth::Image
