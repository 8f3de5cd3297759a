#pragma once
// Whether a file holds all the data of its image, walked through its structure without decoding:
// the decoders behind stb_image fill what is missing with zeros rather than fail.
#include <cstdint>
#include <string>
#include <vector>

namespace Varnoth::Image {

// What the walk of a JPEG file saw: the frame the decoder reads (the first of a baseline, extended
// or progressive kind) and how many scans it has to decode.
struct CJpegComponent {
  unsigned across = 1;  // sampling factors
  unsigned down = 1;
};
struct CJpegLayout {
  bool progressive = false;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<CJpegComponent> components;
  std::uint32_t scans = 0;
};

// Every segment there, its Huffman tables sound, and the end-of-image marker reached; `layout`
// filled on the way.
bool JpegIsWhole(const std::string& bytes, CJpegLayout& layout, std::string& why);
// The uncompressed rows the header describes all there.
bool BmpIsWhole(const std::string& bytes, std::string& why);
// The blocks up to the end of the first frame's data all there.
bool GifIsWhole(const std::string& bytes, std::string& why);

}  // namespace Varnoth::Image
