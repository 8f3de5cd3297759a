#pragma once
// Loosen data objects made by class id in a kernel that loads the garment plug-in, with loose
// template files written and read as bytes in the writable data folder. The data folder is also
// mounted as the program's working folder, where templates are created.
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Mirevo/ILoosenMoldData.h"
#include "MoldFixture.h"
#include "loosen/LoosenMoldData.h"

namespace GarmentTesting {

constexpr ULong kLoosenMoldDataClass = 230713;
constexpr ULong kDataFolder = 500;

using PointList = Mirevo::ILoosenMoldData::PointList;

// Little-endian pieces of a template file.
inline std::string U16(unsigned value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }
inline std::string Float(float value) {
  const auto word = std::bit_cast<std::uint32_t>(value);
  std::string bytes;
  for (int k = 0; k < 4; ++k) bytes += static_cast<char>(word >> (8 * k));
  return bytes;
}
inline std::string Point(float x, float y, float z) { return Float(x) + Float(y) + Float(z); }
inline std::string U8(unsigned value) { return std::string(1, static_cast<char>(value)); }

class LoosenDataTest : public MoldTest {
protected:
  void SetUp() override {
    MoldTest::SetUp();
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(Data());
    vfs->MountFileSystem(kDataFolder, "./", "./");
    std::filesystem::current_path(previous);
    data = NewData();
  }
  void TearDown() override {
    data = nullptr;
    MoldTest::TearDown();
  }

  AutoPtr<Mirevo::ILoosenMoldData> NewData() { return Make<Mirevo::ILoosenMoldData>(kLoosenMoldDataClass); }
  static Mirevo::CLoosenMoldData& Concrete(Mirevo::ILoosenMoldData& of) {
    return *static_cast<Mirevo::CLoosenMoldData*>(&of);
  }

  void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(OnDisk(name), std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string ReadBytes(const std::string& name) {
    std::ifstream in(OnDisk(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // What a save of the object writes.
  std::string Saved(Mirevo::ILoosenMoldData& of, const std::string& name = "saved.pkt") {
    of.Save(name.c_str());
    return ReadBytes(name);
  }

  void ClearLog() {
    logger.lines.clear();
    logger.types.clear();
    logger.labels.clear();
  }

  // Every section's has-data bit and point list.
  struct Content {
    std::vector<bool> hasData;
    std::vector<PointList> points;
    bool operator==(const Content&) const = default;
  };
  static Content ContentOf(Mirevo::ILoosenMoldData& of) {
    Content content;
    for (std::uint16_t i = 0; i < of.GetNumSections(); ++i) {
      content.hasData.push_back(of.HasData(i));
      content.points.push_back(*of.GetSectionPoints(i));
    }
    return content;
  }

  AutoPtr<Mirevo::ILoosenMoldData> data;
};

}  // namespace GarmentTesting
