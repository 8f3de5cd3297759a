#pragma once
// Molds made by class id in a kernel that loads the garment plug-in, read from mold folders that a
// test writes through the mold files' writer into its writable data folder (mounted at the root of
// the virtual tree), and what the mold logged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GarmentKernel.h"
#include "MoldFiles.h"
#include "Mirevo/IMold.h"
#include "Mirevo/IStrip.h"
#include "Mirevo/StripGeometry.h"
#include "mold/Mold.h"

namespace GarmentTesting {

constexpr ULong kMoldClass = 309723;

// Four torso rings of four points (sections 0 to 3), two rings of three points for each arm (4
// and 5 the left arm, 6 and 7 the right), and the pair group "Arms" (2, 4, 6): 3 + 1 + 1 strips.
inline MoldFiles::Mold SmallTorso() { return MoldFiles::MakeTorsoMold({4, 4, 2, 3}); }

class MoldTest : public GarmentKernel {
protected:
  void SetUp() override {
    GarmentKernel::SetUp();
    mold = NewMold();
  }
  void TearDown() override {
    mold = nullptr;
    GarmentKernel::TearDown();
  }

  AutoPtr<Mirevo::IMold> NewMold() { return Make<Mirevo::IMold>(kMoldClass); }
  Mirevo::CMold& Concrete() { return *static_cast<Mirevo::CMold*>(mold.Get()); }

  // The folder's files written under the data folder: "Molds/<name>/<name>".
  std::string Write(const MoldFiles::Mold& files, const std::string& name = "Small") {
    const std::string prefix = "Molds/" + name + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(Data()) / "Molds" / name);
    EXPECT_TRUE(MoldFiles::WriteMoldFolder(OnDisk(prefix), files));
    return prefix;
  }
  // One file of a folder replaced by the text.
  void Overwrite(const std::string& file, const std::string& text) {
    std::ofstream(OnDisk(file), std::ios::binary | std::ios::trunc) << text;
  }
  void Remove(const std::string& file) { std::filesystem::remove(OnDisk(file)); }
  std::string OnDisk(const std::string& path) const { return Data() + "/" + path; }

  bool Load(const std::string& prefix) { return mold->Load(prefix.c_str()); }

  // The error lines the plug-in logged.
  std::vector<std::string> MoldErrors() const {
    std::vector<std::string> errors;
    for (std::size_t i = 0; i < logger.lines.size(); ++i) {
      if (logger.types[i] == ILogger::eMsgError && logger.labels[i] == "Mirevo") errors.push_back(logger.lines[i]);
    }
    return errors;
  }

  // Every strip's vertices, or texture vertices, as (code, position).
  std::vector<Mirevo::StripVertex> StripVertices(Mirevo::IMold& of, std::uint16_t strip) {
    Mirevo::IStrip& s = *of.GetStrip(strip);
    std::vector<Mirevo::StripVertex> vertices;
    for (std::uint16_t i = 0; i < s.GetNumVertices(); ++i) vertices.push_back({s.GetVertexCode(i), s.GetVertexPosition(i)});
    return vertices;
  }
  std::vector<Mirevo::StripVertex> StripTextureVertices(Mirevo::IMold& of, std::uint16_t strip) {
    Mirevo::IStrip& s = *of.GetStrip(strip);
    std::vector<Mirevo::StripVertex> vertices;
    for (std::uint16_t i = 0; i < s.GetNumTextureVertices(); ++i) {
      vertices.push_back({s.GetTextureVertexCode(i), s.GetTextureVertexPosition(i)});
    }
    return vertices;
  }
  std::vector<std::uint16_t> SectionStrips(std::uint16_t section) {
    std::vector<std::uint16_t> strips;
    for (ULong j = 0; j < mold->GetNumSectionStrips(section); ++j) strips.push_back(mold->GetSectionStrip(section, j));
    return strips;
  }

  AutoPtr<Mirevo::IMold> mold;
};

inline Math::CPoint3f ToPoint(const MoldFiles::Vec3& v) { return {v.x, v.y, v.z}; }

}  // namespace GarmentTesting
