#pragma once
// The GUI as the program starts it: the window manager loaded from its shipped file (which makes
// the GUI world and its event manager) over the real render system, resources and grob manager,
// with the shipped data and the data the build generates (the GUI's textures) both mounted.
#include <cctype>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "WexelTestSupport.h"
#include "Voxadel/IGrobContainer.h"
#include "Wexel/IGUIContainer.h"

namespace WexelTesting {

class ShippedGUITest : public WexelTest {
protected:
  static constexpr const char* kWindowManagerFile = "Dat/Grobs/Instances/GUI/WindowManager.Grob.qxx";

  void SetUp() override {
    WexelTest::SetUp();
    MountAfterTestFolder(std::filesystem::path(ENGINE_DIR).parent_path(), "run");
  }
  // The GUI world ends with the window manager, while the grob manager and the render system run.
  void TearDown() override {
    windowManagerGrob = nullptr;
    if (manager != nullptr) manager->GetRootGrobContainer()->ClearSubGrobs();
    WexelTest::TearDown();
  }

  // Loaded under the grob manager's default parent, as the GUI process loads it.
  void LoadWindowManager() {
    windowManagerGrob = Load(kWindowManagerFile, "WindowManager");
    ASSERT_NE(windowManagerGrob, nullptr);
  }
  // A shipped grob file by its path under the data folder: a template by its name alone, a component
  // through a grob that uses it, an instance file by its path under the default parent.
  static bool IsGrobFile(const std::filesystem::directory_entry& entry) {
    std::string extension = entry.path().extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return entry.is_regular_file() && extension == ".qxx";
  }
  void LoadShipped(const std::filesystem::path& relative) {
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

  Voxadel::IGrobContainer& WindowManagerContainer() { return *ContainerOf(windowManagerGrob); }
  Wexel::IGUIContainer& WindowManagerGUI() {
    return *static_cast<Wexel::IGUIContainer*>(windowManagerGrob->GetInterface(Wexel::IGUIContainer::iid));
  }

  AutoPtr<Voxadel::IGrob> windowManagerGrob;
};

}  // namespace WexelTesting
