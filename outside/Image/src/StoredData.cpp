#include "StoredData.h"

#include <algorithm>
#include <cstdint>

#include "ImageSize.h"

namespace Varnoth::Image {

namespace {

// Reads bytes in order, never past the end: a read past it marks the reader short.
class CByteWalk {
public:
  explicit CByteWalk(const std::string& bytes, std::size_t at = 0) : m_bytes(bytes), m_at(at) {}

  bool Short() const { return m_short; }
  bool AtEnd() const { return m_at >= m_bytes.size(); }
  std::size_t At() const { return m_at; }
  unsigned Byte() { return Take(1) ? static_cast<unsigned char>(m_bytes[m_at - 1]) : 0; }
  unsigned Peek(std::size_t ahead = 0) const {
    return m_at + ahead < m_bytes.size() ? static_cast<unsigned char>(m_bytes[m_at + ahead]) : 0;
  }
  unsigned BigEndian16() { return Byte() << 8 | Byte(); }
  void Skip(std::uint64_t count) { Take(count); }

private:
  bool Take(std::uint64_t count) {
    if (count > m_bytes.size() - std::min(m_at, m_bytes.size())) {
      m_short = true;
      m_at = m_bytes.size();
      return false;
    }
    m_at += count;
    return true;
  }

  const std::string& m_bytes;
  std::size_t m_at;
  bool m_short = false;
};

bool Fail(std::string& why, const char* reason) {
  why = reason;
  return false;
}

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

bool IsRestartMarker(unsigned marker) { return marker >= 0xD0 && marker <= 0xD7; }

// Past the entropy-coded data after a scan header: a 0xFF there is followed by 0 (a stuffed byte)
// or a restart marker, so the first other pair starts the next marker.
void SkipEntropyCodedData(CByteWalk& walk) {
  while (!walk.AtEnd()) {
    if (walk.Peek() == 0xFF && walk.Peek(1) != 0 && !IsRestartMarker(walk.Peek(1))) return;
    walk.Skip(1);
  }
}

// The Huffman tables of a DHT segment: each a class and an index, 16 counts of codes of each length,
// 256 codes at most, and that many symbols, all inside the segment. (stb_image builds its table
// from the counts before it checks their sum.)
bool HuffmanTablesAreSound(const std::string& segment) {
  CByteWalk walk(segment);
  while (!walk.AtEnd()) {
    unsigned kind = walk.Byte();
    if (kind >> 4 > 1 || (kind & 15) > 3) return false;
    unsigned codes = 0;
    for (int length = 0; length < 16; ++length) codes += walk.Byte();
    if (codes > 256) return false;
    walk.Skip(codes);
    if (walk.Short()) return false;
  }
  return true;
}

// The sub-blocks of a GIF extension or image: each a length byte and that many bytes, up to an empty one.
void SkipGifSubBlocks(CByteWalk& walk) {
  for (unsigned length = walk.Byte(); length != 0 && !walk.Short(); length = walk.Byte()) walk.Skip(length);
}

void SkipGifColourTable(CByteWalk& walk, unsigned flags) {
  if ((flags & 0x80) != 0) walk.Skip(3u * (2u << (flags & 7)));
}

bool IsDecodedFrame(unsigned marker) { return marker == 0xC0 || marker == 0xC1 || marker == 0xC2; }

// A frame header: precision, height, width, then an id, sampling factors and a table for each
// component. As the decoder reads it, the first of the kinds it decodes.
void ReadFrame(const std::string& segment, bool progressive, CJpegLayout& layout) {
  CByteWalk walk(segment, 1);
  layout.progressive = progressive;
  layout.height = walk.BigEndian16();
  layout.width = walk.BigEndian16();
  for (unsigned count = walk.Byte(); count > 0 && !walk.Short(); --count) {
    walk.Skip(1);
    unsigned factors = walk.Byte();
    walk.Skip(1);
    if (!walk.Short()) layout.components.push_back({factors >> 4, factors & 15});
  }
}

}  // namespace

bool JpegIsWhole(const std::string& bytes, CJpegLayout& layout, std::string& why) {
  layout = {};
  CByteWalk walk(bytes, 2);  // after the start-of-image marker
  while (true) {
    if (walk.Byte() != 0xFF) return Fail(why, walk.Short() ? "a JPEG image cut short" : "a JPEG image with a damaged marker");
    while (walk.Peek() == 0xFF) walk.Skip(1);  // fill bytes
    unsigned marker = walk.Byte();
    if (walk.Short()) return Fail(why, "a JPEG image cut short");
    if (marker == 0xD9) return true;  // the end of the image
    if (IsRestartMarker(marker) || marker == 0x01) continue;
    unsigned length = walk.BigEndian16();
    if (length < 2 && !walk.Short()) return Fail(why, "a JPEG image with a damaged segment");
    std::size_t start = walk.At();
    walk.Skip(length - 2);
    if (walk.Short()) return Fail(why, "a JPEG image cut short");
    if (marker == 0xC4 && !HuffmanTablesAreSound(bytes.substr(start, length - 2))) return Fail(why, "a JPEG image with a damaged Huffman table");
    if (IsDecodedFrame(marker) && layout.components.empty()) ReadFrame(bytes.substr(start, length - 2), marker == 0xC2, layout);
    if (marker == 0xDA) {  // a scan
      ++layout.scans;
      SkipEntropyCodedData(walk);
    }
  }
}

bool BmpIsWhole(const std::string& bytes, std::string& why) {
  if (bytes.size() < 18) return Fail(why, "a BMP image cut short in its header");
  std::uint32_t infoSize = LittleEndian(bytes, 14, 4);
  bool core = infoSize == 12;
  if (bytes.size() < (core ? 26u : 34u)) return Fail(why, "a BMP image cut short in its header");
  std::uint64_t width = LittleEndian(bytes, 18, core ? 2 : 4);
  // Signed in the info header; both branches widened, or the conditional would make it unsigned again.
  std::int64_t storedHeight =
      core ? std::int64_t{LittleEndian(bytes, 20, 2)} : std::int64_t{static_cast<std::int32_t>(LittleEndian(bytes, 22, 4))};
  std::uint64_t height = storedHeight < 0 ? -storedHeight : storedHeight;  // negative: the top row first
  // Held to the sides here already: the decoder would take the height's magnitude of the lowest int.
  if (!CheckImageSides(width, height, why)) return false;
  std::uint64_t bits = LittleEndian(bytes, core ? 24 : 28, 2);
  std::uint32_t compression = core ? 0 : LittleEndian(bytes, 30, 4);
  bool uncompressed = compression == 0 || compression == 3 || compression == 6;  // plain rows, or with bit fields
  if (!uncompressed) return true;  // the decoder refuses what it does not read
  std::uint64_t rowBytes = (width * bits + 31) / 32 * 4;
  if (LittleEndian(bytes, 10, 4) + rowBytes * height > bytes.size()) return Fail(why, "a BMP image cut short in its pixels");
  return true;
}

bool GifIsWhole(const std::string& bytes, std::string& why) {
  CByteWalk walk(bytes, 10);
  SkipGifColourTable(walk, walk.Byte());
  walk.Skip(2);  // the background colour and the aspect ratio
  while (!walk.Short()) {
    unsigned block = walk.Byte();
    if (block == 0x21) {  // an extension: its label, then its sub-blocks
      walk.Skip(1);
      SkipGifSubBlocks(walk);
    } else if (block == 0x2C) {  // the first frame: its place and size, its flags, its table, its data
      walk.Skip(8);
      SkipGifColourTable(walk, walk.Byte());
      walk.Skip(1);  // the smallest code size
      SkipGifSubBlocks(walk);
      return !walk.Short() || Fail(why, "a GIF image cut short in its first frame");
    } else if (!walk.Short()) {
      return Fail(why, block == 0x3B ? "a GIF image without a frame" : "a GIF image with a damaged block");
    }
  }
  return Fail(why, "a GIF image cut short before its first frame");
}

}  // namespace Varnoth::Image
