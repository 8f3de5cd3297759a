#pragma once
// The GUI as the program starts it: the window manager loaded from its shipped file (which makes
// the GUI world and its event manager) over the real render system, resources and grob manager,
// with the shipped data and the data the build generates (the GUI's textures) both mounted.
#include <filesystem>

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
  Voxadel::IGrobContainer& WindowManagerContainer() { return *ContainerOf(windowManagerGrob); }
  Wexel::IGUIContainer& WindowManagerGUI() {
    return *static_cast<Wexel::IGUIContainer*>(windowManagerGrob->GetInterface(Wexel::IGUIContainer::iid));
  }

  AutoPtr<Voxadel::IGrob> windowManagerGrob;
};

}  // namespace WexelTesting
