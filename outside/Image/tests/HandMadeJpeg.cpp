#include "HandMadeJpeg.h"

#include <cstdint>
#include <vector>

namespace Varnoth::Image::Testing {

namespace {

// Bits from the highest, a 0 stuffed after every 0xFF byte, the last byte filled with ones.
class CBitWriter {
public:
  void Add(unsigned value, int count) {
    for (int bit = count - 1; bit >= 0; --bit) {
      m_byte = m_byte << 1 | (value >> bit & 1);
      if (++m_bits == 8) Flush();
    }
  }
  std::string Finish() {
    while (m_bits != 0) Add(1, 1);
    return m_bytes;
  }

private:
  void Flush() {
    m_bytes += static_cast<char>(m_byte);
    if (m_byte == 0xFF) m_bytes += '\0';
    m_byte = 0;
    m_bits = 0;
  }

  std::string m_bytes;
  unsigned m_byte = 0;
  int m_bits = 0;
};

std::string Segment(unsigned marker, const std::string& data) {
  const std::size_t length = data.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)} + data;
}

std::string Big16(int value) { return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)}; }

// Table 0 of each class. DC: the one symbol 0 (no difference), coded "0". AC: the end-of-band
// runs 2^r (+ r bits) for r = 0..14, symbol r << 4 coded as r in four bits; baseline scans use
// r = 0 alone, the end of the block.
std::string Tables() {
  std::string dc(1, '\x00');
  dc += '\x01';
  dc += std::string(15, '\0');
  dc += '\x00';
  std::string ac(1, '\x10');
  ac += std::string(3, '\0');
  ac += '\x0F';
  ac += std::string(12, '\0');
  for (int r = 0; r < 15; ++r) ac += static_cast<char>(r << 4);
  return Segment(0xC4, dc) + Segment(0xC4, ac);
}

std::string Frame(const HandMadeJpeg& jpeg) {
  std::string data = std::string(1, '\x08') + Big16(jpeg.height) + Big16(jpeg.width) + static_cast<char>(jpeg.components);
  for (int component = 0; component < jpeg.components; ++component) {
    const int factor = component == 0 ? jpeg.lumaSampling : 1;
    data += {static_cast<char>(component + 1), static_cast<char>(factor << 4 | factor), '\0'};
  }
  return Segment(jpeg.progressive ? 0xC2 : 0xC0, data);
}

// A component's own blocks, which a scan of it alone runs over.
long Blocks(const HandMadeJpeg& jpeg, int component) {
  const int factor = component == 0 ? jpeg.lumaSampling : 1;
  const long width = (static_cast<long>(jpeg.width) * factor + jpeg.lumaSampling - 1) / jpeg.lumaSampling;
  const long height = (static_cast<long>(jpeg.height) * factor + jpeg.lumaSampling - 1) / jpeg.lumaSampling;
  return (width + 7) / 8 * ((height + 7) / 8);
}

// `approximation`: the high and low bit positions, high << 4 | low.
std::string ScanHeader(int component, int first, int last, int approximation = 0) {
  return Segment(0xDA, {'\x01', static_cast<char>(component + 1), '\x00', static_cast<char>(first), static_cast<char>(last),
                        static_cast<char>(approximation)});
}

// Every block "0" for its DC, and for a baseline scan "0000" for the end of its band.
std::string BlockScan(long blocks, bool withAc) {
  CBitWriter bits;
  for (long block = 0; block < blocks; ++block) {
    bits.Add(0, 1);
    if (withAc) bits.Add(0, 4);
  }
  return bits.Finish();
}

// Every block's AC band ended by runs of 2^r + extra blocks, the longest first.
std::string AcScan(long blocks) {
  CBitWriter bits;
  while (blocks > 0) {
    int r = 0;
    while (r < 14 && (2L << r) <= blocks) ++r;
    const long run = blocks < (2L << r) - 1 ? blocks : (2L << r) - 1;
    bits.Add(static_cast<unsigned>(r), 4);
    bits.Add(static_cast<unsigned>(run - (1L << r)), r);
    blocks -= run;
  }
  return bits.Finish();
}

}  // namespace

std::string MakeJpeg(const HandMadeJpeg& jpeg) {
  std::string file = "\xFF\xD8";
  file += Segment(0xDB, std::string(1, '\0') + std::string(64, '\x01'));
  file += Frame(jpeg) + Tables();
  for (int component = 0; component < jpeg.components; ++component)
    file += ScanHeader(component, 0, jpeg.progressive ? 0 : 63) + BlockScan(Blocks(jpeg, component), !jpeg.progressive);
  for (int scan = 0; jpeg.progressive && scan < jpeg.acScans; ++scan) {
    const int component = scan % jpeg.components;
    const bool refining = jpeg.refinements && scan >= jpeg.components;
    file += ScanHeader(component, 1, 63, refining ? 0x10 : 0) + AcScan(Blocks(jpeg, component));
  }
  return file + "\xFF\xD9";
}

}  // namespace Varnoth::Image::Testing
