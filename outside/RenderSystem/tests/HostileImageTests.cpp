// Image files whose headers claim what their data cannot hold or the heap cannot give: each is
// refused with the engine error naming the file, before its pixels are allocated, and the heap
// goes on serving.
#include <gtest/gtest.h>

#include <png.h>

#include <cmath>
#include <cstdint>

#include "HandMadeJpeg.h"
#include "ImageFiles.h"
#include "MemoryManager.h"
#include "RenderTestSupport.h"

using namespace RenderTesting;
using namespace Varnoth::Image::Testing;
using Varnoth::Core::CMemoryManager;

namespace {

std::string LittleEndian16(unsigned value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

std::string BigEndian32(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8), static_cast<char>(value)};
}

// An 18-byte TGA header: type 2 true colour, 3 grey, 8 more for run-length; the top row first.
std::string TgaHeader(unsigned width, unsigned height, int type, int bits) {
  std::string header(12, '\0');
  header[2] = static_cast<char>(type);
  return header + LittleEndian16(width) + LittleEndian16(height) + static_cast<char>(bits) + '\x20';
}

// Grey, run-length, every packet one pixel repeated 128 times: a valid file of a byte for 64 pixels.
std::string RepeatedGreyTga(unsigned width, unsigned height) {
  std::string packets;
  for (std::uint64_t i = 0; i < std::uint64_t{width} * height / 128; ++i) packets += "\xFF\x80";
  return TgaHeader(width, height, 11, 8) + packets;
}

std::string PngChunk(const std::string& type, const std::string& data) {
  return BigEndian32(static_cast<std::uint32_t>(data.size())) + type + data + BigEndian32(Crc32(type + data));
}

// The signature and an 8-bit grey IHDR: what a file claims before any pixel.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", BigEndian32(width) + BigEndian32(height) + std::string("\x08\0\0\0\0", 5));
}

// A valid 8-bit grey PNG of black pixels, which deflate squeezes to almost nothing.
std::string BlackGreyPng(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> row(width, 0);
  return MakePng({width, height, PNG_COLOR_TYPE_GRAY}, [&](std::uint32_t) { return row.data(); });
}

class HostileImageTest : public RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    StartRenderSystem(8, 8);
  }
  std::uint64_t HeapBytesToSpare() { return kernel.GetMemoryManager()->GetLargestAllocatable() / 2; }
};

}  // namespace

TEST_F(HostileImageTest, AHeaderClaimingMoreThanTheDataOrTheHeapHoldsIsRefusedNamingTheFile) {
  constexpr std::uint64_t kHeapFiller = std::uint64_t{8192} * 8192 * 4;
  ASSERT_GT(kHeapFiller, HeapBytesToSpare()) << "the heap's refusals need a smaller heap";
  ASSERT_LT(std::uint64_t{2048} * 2048 * 4, HeapBytesToSpare()) << "the data's refusals need a larger heap";
  constexpr std::size_t kRunLengthBound = 2048 * 2048 / 128 * (1 + 4);
  std::string blackPng = BlackGreyPng(8192, 8192);
  ASSERT_LT(blackPng.size(), 1u << 20);
  std::string smallPng = BlackGreyPng(16, 16);
  struct Case {
    const char* name;
    std::string file;
    const char* reason;
  };
  const Case cases[] = {
      {"Sides.tga", TgaHeader(65535, 65535, 2, 32) + "12345", "65535 by 65535 pixels: more than 16384 a side"},
      {"Wide.tga", TgaHeader(16385, 1, 2, 32) + std::string(16385 * 4, '\0'), "16385 by 1 pixels: more than 16384 a side"},
      {"Tall.tga", TgaHeader(1, 16385, 3, 8) + std::string(16385, '\0'), "1 by 16385 pixels: more than 16384 a side"},
      {"Raw.tga", TgaHeader(2048, 2048, 2, 32) + "12345", "a TGA image cut short in its pixels"},
      {"RawByteShort.tga", TgaHeader(2048, 2048, 2, 32) + std::string(2048 * 2048 * 4 - 1, '\0'), "a TGA image cut short in its pixels"},
      {"Runs.tga", TgaHeader(2048, 2048, 10, 32) + std::string(kRunLengthBound - 1, '\0'), "a TGA image cut short in its pixels"},
      {"Heap.tga", RepeatedGreyTga(8192, 8192), "8192 by 8192 pixels need 256 MB, more than the engine heap can spare"},
      {"Sides.png", PngHeader(65535, 65535), "Image width exceeds user limit in IHDR"},
      {"Wide.png", PngHeader(16385, 1), "Image width exceeds user limit in IHDR"},
      {"Tall.png", PngHeader(1, 16385), "Image height exceeds user limit in IHDR"},
      {"Huge.png", PngHeader(0x7FFFFFFF, 0x7FFFFFFF), "Image width exceeds user limit in IHDR"},
      {"Empty.png", PngHeader(0, 1), "Image width is zero in IHDR"},
      {"Short.png", PngHeader(2048, 2048) + PngChunk("IDAT", std::string(8, '\0')), "a PNG image too short for the pixels it claims"},
      {"Heap.png", blackPng, "8192 by 8192 pixels need 256 MB, more than the engine heap can spare"},
      {"Cut.png", smallPng.substr(0, 33 + 8 + 3), "a PNG image cut short"},
  };
  for (const Case& c : cases) {
    std::string path = std::string("Dat/Textures/") + c.name;
    WriteFile(path, c.file);
    std::string error = ErrorOf([&] { Load(path.c_str(), 700); });
    EXPECT_EQ(error.rfind("Texture " + path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_FALSE(CMemoryManager::m_bFatalError) << c.name;
  }
  // The heap still serves what it can hold, the same file kinds included.
  WriteFile("Dat/Textures/Fine.png", smallPng);
  WriteFile("Dat/Textures/Fine.tga", RepeatedGreyTga(256, 256));
  const std::pair<const char*, ULong> fine[] = {{"Dat/Textures/Fine.png", 16 * 16 * 4}, {"Dat/Textures/Fine.tga", 256 * 256 * 4}};
  for (const auto& [path, size] : fine) {
    AutoPtr<Kelm::IResource> texture = Load(path, 700);
    ASSERT_NE(texture, nullptr) << path;
    EXPECT_EQ(texture->GetSize(), size) << path;
  }
}

// Files whose pixels take less than half the heap's largest block, but whose decoders need more
// than all of it at their peak: a GIF's screen with what lies behind each frame and a byte a pixel
// beside it, a progressive JPEG's coefficients. Each is refused naming the file, before the heap
// reaches its fatal error; the same kinds of file load where the heap holds their decoding.
TEST_F(HostileImageTest, AFileWhoseDecoderNeedsMoreThanTheHeapHoldsIsRefusedNamingTheFile) {
  const double largest = static_cast<double>(kernel.GetMemoryManager()->GetLargestAllocatable());
  const int side = static_cast<int>(std::sqrt(largest * 0.12));
  ASSERT_LE(side, 16384) << "a heap too large for these files";
  const std::pair<const char*, std::string> refused[] = {
      {"Screen.gif", LargeGifFile(side, side, std::size_t(side) * side / 4096 + 64)},
      {"Progressive.jpg", MakeJpeg({.width = side, .height = side, .components = 3, .progressive = true, .acScans = 6})},
  };
  for (const auto& [name, file] : refused) {
    std::string path = std::string("Dat/Textures/") + name;
    WriteFile(path, file);
    std::string error = ErrorOf([&] { Load(path.c_str(), 700); });
    EXPECT_EQ(error.rfind("Texture " + path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(" while they are decoded, more than the engine heap can hand out"), std::string::npos) << name << ": " << error;
    ASSERT_FALSE(CMemoryManager::m_bFatalError) << name;
  }
  const std::pair<const char*, std::string> loaded[] = {
      {"SmallScreen.gif", LargeGifFile(512, 512, 512 * 512 / 4096 + 64)},
      {"SmallProgressive.jpg", MakeJpeg({.width = 512, .height = 512, .components = 3, .progressive = true, .acScans = 6})},
  };
  for (const auto& [name, file] : loaded) {
    std::string path = std::string("Dat/Textures/") + name;
    WriteFile(path, file);
    AutoPtr<Kelm::IResource> texture = Load(path.c_str(), 700);
    ASSERT_NE(texture, nullptr) << path;
    EXPECT_EQ(texture->GetSize(), ULong{512 * 512 * 4}) << path;
  }
}

TEST_F(HostileImageTest, TheHeapHandsOutTheLargestBlockItOffersWithoutItsFatalError) {
  CMemoryManager& heap = *kernel.GetMemoryManager();
  ULong reserved = CMemoryManager::kDefaultReservedSize;  // the tests' kernel asks for no other
  // A freed block in the middle, and the top block beyond the one still held after it.
  void* freed = VarnothNew(reserved / 8);
  void* held = VarnothNew(4096);
  VarnothDelete(freed);
  for (bool aligned : {false, true}) {
    SCOPED_TRACE(aligned ? "operator new's form" : "VarnothNew");
    ULong largest = heap.GetLargestAllocatable();
    ASSERT_GT(largest, reserved / 2);
    ASSERT_LT(largest, reserved);
    void* block = aligned ? Varnoth::Core::PlatformAlignedNew(largest) : VarnothNew(largest);
    bool fatal = CMemoryManager::m_bFatalError;
    ULong left = heap.GetLargestAllocatable();
    if (aligned) {
      Varnoth::Core::PlatformAlignedDelete(block);
    } else {
      VarnothDelete(block);
    }
    EXPECT_NE(block, nullptr);
    EXPECT_FALSE(fatal);
    EXPECT_LT(left, reserved / 4);  // the freed block in the middle
  }
  VarnothDelete(held);
}
