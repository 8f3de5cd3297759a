// The statistics display writes its bar effect at construction. A file that the virtual file system
// listed may be gone by then: the display writes it anew, or reports that it cannot, and never faults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Kelm/SimpleBarEffect.h"
#include "diagnostics/ShowProfilerStats.h"
#include "support/KernelWithFolder.h"

using namespace Varnoth;

namespace {

constexpr ULong kWritableFolder = 65583;

class BarEffectFileTest : public KernelWithFolder {
protected:
  std::filesystem::path EffectFile() const { return root / "data" / Kelm::kSimpleBarEffectPath; }
  std::string EffectText() const {
    std::ifstream in(EffectFile(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // What the display itself logged (the engine also logs every exception raised on the way).
  std::string DisplayReports() const {
    std::string reports;
    for (std::size_t i = 0; i < logger.lines.size(); ++i)
      if (logger.labels[i] == "ShowProfilerStats") reports += logger.lines[i];
    return reports;
  }
  // Builds a display as the window layer does.
  void MakeDisplay() {
    AutoPtr<Kelm::CShowProfilerStats> display(new Kelm::CShowProfilerStats);
    display->Release();
  }
};

TEST_F(BarEffectFileTest, AListedEffectFileThatIsGoneIsWrittenAnewOrReportedNeverAFault) {
  struct Case {
    const char* what;
    bool folderInItsPlace;  // then nothing can be written there
  };
  const Case cases[] = {{"gone", false}, {"gone, a folder of its name in its place", true}};
  MountData(kWritableFolder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directories(EffectFile().parent_path());
    std::ofstream(EffectFile()) << "technique Old { pass p0 { Lighting = false; } }";
    ASSERT_TRUE(vfs->ExistFile(Kelm::kSimpleBarEffectPath));  // listed
    std::filesystem::remove(EffectFile());
    if (c.folderInItsPlace) std::filesystem::create_directory(EffectFile());
    logger.lines.clear();
    logger.labels.clear();

    EXPECT_NO_THROW(MakeDisplay());
    if (c.folderInItsPlace) {
      EXPECT_EQ(DisplayReports(), "Dat/Shaders/SimpleBar.fx cannot be written: the statistics are shown without bars");
      std::filesystem::remove(EffectFile());
    } else {
      EXPECT_EQ(EffectText(), Kelm::kSimpleBarEffectText);
      EXPECT_EQ(DisplayReports(), "");
    }
  }
}

}  // namespace
