// The smoke test of the shipped grob files with the GUI registered: every template builds, every
// component applies and every instance file loads, with the window manager from its own file, the
// render system, the resources and the grob manager running. Files that later parts of the GUI
// ship are taken in as they come.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ShippedGUITest.h"

using namespace WexelTesting;

namespace {

namespace fs = std::filesystem;

bool IsGrobFile(const fs::directory_entry& entry) {
  std::string extension = entry.path().extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return entry.is_regular_file() && extension == ".qxx";
}

}  // namespace

class ShippedGUIFiles : public ShippedGUITest {
protected:
  // A template by its name alone, a component through a grob that uses it, an instance file by its
  // path under the default parent.
  void LoadShipped(const fs::path& relative) {
    const std::string folder = relative.parent_path().generic_string();
    const std::string name = relative.filename().string();
    if (folder == "Dat/Grobs/Templates") {
      AutoPtr<Voxadel::IGrob> grob;
      manager->CreateFromTemplate(grob, 0, name.c_str(), "");
      EXPECT_NE(grob, nullptr);
    } else if (folder == "Dat/Grobs/Components") {
      Write("Dat/Uses.Grob.qxx", "<Grob><Use component=\"" + name + "\"/></Grob>");
      Load("Dat/Uses.Grob.qxx");
    } else {
      EXPECT_NE(Load(relative.generic_string().c_str()), nullptr);
    }
  }
};

TEST_F(ShippedGUIFiles, EveryShippedTemplateComponentAndInstanceFileLoadsWithTheGUIRegistered) {
  LoadWindowManager();
  const fs::path shipped = SHIPPED_DATA_DIR;
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(shipped / "Dat")) {
    if (!IsGrobFile(entry)) continue;
    const fs::path relative = fs::relative(entry.path(), shipped);
    files.push_back(relative.generic_string());
    if (relative == kWindowManagerFile) continue;  // loaded already: there is one window manager
    EXPECT_EQ(ErrorOf([&] { LoadShipped(relative); }), "<no error>") << relative;
  }
  // The GUI's own files are among them.
  EXPECT_THAT(files, ::testing::IsSupersetOf({std::string(kWindowManagerFile), std::string("Dat/GUI/Grobs/Instances/Tooltip.grob.qxx"),
                                              std::string("Dat/Grobs/Templates/DefaultText.grobtemplate.qxx")}));
}
