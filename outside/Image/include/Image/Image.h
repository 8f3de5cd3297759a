#pragma once
// An image held in memory: B, G, R, A bytes (format 3, the order TGA files and texture uploads use),
// the top row first, four bytes a pixel with no padding between rows.
#include <cstdint>
#include <vector>

namespace Varnoth::Image {

class CImage {
public:
  // The layout images take when a load converts them.
  static constexpr int kFormatBGRA = 3;

  CImage() = default;
  // `bgra` holds width × height pixels of four bytes.
  CImage(int width, int height, std::vector<std::uint8_t> bgra);

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  int GetFormat() const { return kFormatBGRA; }
  // Channels by meaning; x is the column from the left, y the row from the top. Outside the image: false.
  bool GetPixel(int x, int y, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue, std::uint8_t& alpha) const;

  const std::vector<std::uint8_t>& GetBGRA() const { return m_bgra; }
  // Hands the pixels over (to a texture, say), leaving the image empty.
  std::vector<std::uint8_t> TakeBGRA();

private:
  int m_width = 0;
  int m_height = 0;
  std::vector<std::uint8_t> m_bgra;
};

}  // namespace Varnoth::Image
