// A mutation fuzzer of the image readers: it mutates small files of every format read (made in
// memory, so the corpus is the same on every machine) with a fixed seed and loads each result
// through the opener. A file may be refused with a reason; anything else (a crash, a hang, an
// exception, a refusal without a reason, a loaded image whose pixels do not match its size, a
// block beyond what any seed could justify) ends the run with failure.
// Usage: ImageFileFuzz <iterations> [random seed] [folder for a failing case]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "AllocationProbe.h"
#include "Image/ImageFactory.h"
#include "ImageFiles.h"

using namespace Varnoth::Image;
using namespace Varnoth::Image::Testing;

namespace {

// Far above what the seeds' sizes let any reader claim, far below what a trusted header could ask.
constexpr std::size_t kLargestBlockAllowed = 64 << 20;

// Pieces of the formats that mutations splice in, so that they reach past the signatures: chunk
// names, markers, block introducers and sizes.
const std::string kTokens[] = {"IHDR", "IDAT", "IEND", "PLTE", "tRNS", std::string("\xFF\xD8", 2), std::string("\xFF\xC0", 2),
                               std::string("\xFF\xC2", 2), std::string("\xFF\xC4", 2), std::string("\xFF\xDA", 2),
                               std::string("\xFF\xD9", 2), std::string("\xFF\xDD\0\x04\0\x01", 6), "BM", "GIF89a", ",", "!\xF9", ";",
                               std::string("\0\0", 2), "\xFF\xFF", std::string("\0\x40", 2), std::string("\x01\x40", 2),
                               std::string("\xFF\xFF\xFF\x7F", 4), std::string("\0\0\0\0", 4), "\x80", "\x7F"};

std::vector<std::string> Seeds() {
  CPixels pixels = BlockPixels(3, 2, 4, {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x808080FF, 0x20C0E0FF, 0xFFFFFFFF});
  CPixels grey = BlockPixels(2, 2, 3, {0x404040FF, 0xC0C0C0FF});
  return {TgaFile(pixels, {24, false, false, false}), TgaFile(pixels, {32, true, true, false}), TgaFile(grey, {8, true, false, false}),
          TgaFile(pixels, {24, false, false, true}), PngFile(pixels), JpegFile(pixels), BmpFile(pixels), GifFile(pixels)};
}

std::string Mutate(std::mt19937& random, const std::vector<std::string>& seeds) {
  std::string bytes = seeds[random() % seeds.size()];
  const int steps = 1 + static_cast<int>(random() % 6);
  for (int step = 0; step < steps; ++step) {
    const std::size_t at = bytes.empty() ? 0 : random() % bytes.size();
    switch (random() % 7) {
      case 0:  // flip a bit
        if (!bytes.empty()) bytes[at] ^= static_cast<char>(1u << (random() % 8));
        break;
      case 1:  // drop a run
        if (!bytes.empty()) bytes.erase(at, 1 + random() % 16);
        break;
      case 2:  // a piece of a format, over what was there or between
        if (random() % 2 == 0) {
          bytes.insert(at, kTokens[random() % std::size(kTokens)]);
        } else {
          const std::string& token = kTokens[random() % std::size(kTokens)];
          bytes.replace(at, token.size(), token);
        }
        break;
      case 3: {  // a run of another seed
        const std::string& other = seeds[random() % seeds.size()];
        bytes.insert(at, other.substr(random() % other.size(), 1 + random() % 64));
        break;
      }
      case 4:  // repeat a run
        if (!bytes.empty()) bytes.insert(at, bytes.substr(at, 1 + random() % 32));
        break;
      case 5:  // cut the end off
        bytes.resize(at);
        break;
      default:  // a random byte
        if (!bytes.empty()) bytes[at] = static_cast<char>(random() % 256);
        break;
    }
  }
  return bytes;
}

// What a case did wrong, or nothing.
std::string Fault(const std::string& bytes) {
  CImageFactory::SetFileOpener([&bytes](const char*, std::string& out, std::string&) {
    out = bytes;
    return true;
  });
  CImage image;
  std::string reason;
  ResetLargestAllocation();
  int answer = 0;
  try {
    answer = CImageFactory::LoadImage("Fuzz/Case", image, true, &reason);
  } catch (const std::exception& e) {
    return std::string("an exception: ") + e.what();
  }
  if (LargestAllocation() > kLargestBlockAllowed) return "a block of " + std::to_string(LargestAllocation()) + " bytes";
  if (answer == CImageFactory::kLoaded) {
    std::size_t expected = static_cast<std::size_t>(image.GetWidth()) * image.GetHeight() * 4;
    return image.GetWidth() > 0 && image.GetHeight() > 0 && image.GetBGRA().size() == expected ? "" : "an image whose pixels miss its size";
  }
  return answer < 0 && reason.rfind("Fuzz/Case: ", 0) == 0 && reason.size() > 11 ? "" : "a refusal without its reason";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ImageFileFuzz <iterations> [seed] [folder for a failing case]\n");
    return 2;
  }
  const long iterations = std::atol(argv[1]);
  std::mt19937 random(argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 2026u);
  const std::vector<std::string> seeds = Seeds();
  long loaded = 0;
  for (long i = 0; i < iterations; ++i) {
    const std::string bytes = Mutate(random, seeds);
    std::string fault = Fault(bytes);
    if (!fault.empty()) {
      if (argc > 3) std::ofstream(std::string(argv[3]) + "/ImageFileFuzz-failure.bin", std::ios::binary) << bytes;
      std::fprintf(stderr, "ImageFileFuzz: case %ld: %s\n", i, fault.c_str());
      return 1;
    }
    CImage image;
    loaded += CImageFactory::LoadImage("Fuzz/Case", image, true) == CImageFactory::kLoaded;
  }
  std::printf("ImageFileFuzz: %ld cases, %ld loaded, the rest refused with their reasons\n", iterations, loaded);
  return 0;
}
