/*
 * Holds an image's sides and pixels together, and tests coordinates against the sides alone.
 */
#include "Image/Image.h"

#include <utility>

namespace Varnoth::Image {

CImage::CImage(int width, int height, std::vector<std::uint8_t> bgra) : m_width(width), m_height(height), m_bgra(std::move(bgra)) {}

bool CImage::GetPixel(int x, int y, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue, std::uint8_t& alpha) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return false;
  // Widened before multiplying, so a large image cannot overflow int; at width 4, x 1 and y 2 give
  // byte 36.
  const std::uint8_t* pixel = &m_bgra[(static_cast<std::size_t>(y) * m_width + x) * 4];
  blue = pixel[0];
  green = pixel[1];
  red = pixel[2];
  alpha = pixel[3];
  return true;
}

std::vector<std::uint8_t> CImage::TakeBGRA() {
  // With its sides at 0, GetPixel answers false instead of indexing an empty vector.
  m_width = 0;
  m_height = 0;
  return std::exchange(m_bgra, {});
}

}  // namespace Varnoth::Image
