#pragma once
// Loading image files. The library opens no file by name: whole files come through the opener
// its user points at the virtual file system, so that folders and packs read alike.
#include <cstdint>
#include <functional>
#include <string>

#include "Image/Image.h"

namespace Varnoth::Image {

// True with the file's bytes; false when the file does not exist. A file that exists but cannot be
// read sets `error` and answers false.
using FileOpener = std::function<bool(const char* file, std::string& bytes, std::string& error)>;
// How many bytes the host's heap can hand out at the moment of a load: an image's pixels may take
// half of it, and its decoding, the decoder's own buffers beside the pixels, all of it.
using SpareBytes = std::function<std::uint64_t()>;

class CImageFactory {
public:
  // What LoadImage answers.
  static constexpr int kLoaded = 0;
  static constexpr int kNoSuchFile = -1;
  static constexpr int kUnreadable = -2;

  // Every library that loads images sets this before its first load.
  static void SetFileOpener(FileOpener opener);
  // Unset, an image is only held to its sides (kLargestImageSide); a host with a bounded heap says
  // what it can give. Each decoder's peak is estimated for its format and the file's header.
  static void SetSpareBytes(SpareBytes spare);

  // Reads `file` (PNG, JPEG, BMP, GIF by their signatures, TGA otherwise) into `image`, B, G, R, A
  // (format 3) whatever `convert` says: the only layout kept. kLoaded, or a negative answer with the
  // reason, which names the file, in `reason` when given; `image` is left as it was then.
  static int LoadImage(const char* file, CImage& image, bool convert, std::string* reason = nullptr);
  // The same for bytes already in memory; `file` only names them in the reason.
  static int DecodeImage(const char* file, const std::string& bytes, CImage& image, std::string* reason = nullptr);
};

}  // namespace Varnoth::Image
