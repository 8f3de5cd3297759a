#pragma once
// Whether a file holds all the data of its image, walked through its structure without decoding:
// the decoders behind stb_image fill what is missing with zeros rather than fail.
#include <string>

namespace Varnoth::Image {

// Every segment there, its Huffman tables sound, and the end-of-image marker reached.
bool JpegIsWhole(const std::string& bytes, std::string& why);
// The uncompressed rows the header describes all there.
bool BmpIsWhole(const std::string& bytes, std::string& why);
// The blocks up to the end of the first frame's data all there.
bool GifIsWhole(const std::string& bytes, std::string& why);

}  // namespace Varnoth::Image
