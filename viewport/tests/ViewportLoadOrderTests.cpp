// The viewport's notification records take their class ids from Core's one counter when the library
// loads, in one fixed order: this program does not link the library; it loads the libraries the viewport library needs
// (their records take their ids then), hands out ids of its own, and has a kernel load the library
// from a folder that holds only it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Kernel.h"
#include "Notifier.h"
#include "support/RecordingLogger.h"

namespace {

using namespace Varnoth;

// Mirevo::CViewportNotificationInfo::CID as the library exports it.
constexpr const char kCIDSymbol[] = "_ZN6Mirevo25CViewportNotificationInfo3CIDE";
// The tools' records' CID statics, in the order they take their ids after the viewport's.
constexpr const char* kToolRecordCIDSymbols[] = {
    "_ZN6Mirevo27CLinesToolsNotificationInfo3CIDE",        "_ZN6Mirevo34CLinesEditionToolsNotificationInfo3CIDE",
    "_ZN6Mirevo27CLooseToolsNotificationInfo3CIDE",        "_ZN6Mirevo33CLooseToolsUpdateNotificationInfo3CIDE",
    "_ZN6Mirevo26CMoldToolsNotificationInfo3CIDE"};

class ViewportLoadOrder : public ::testing::Test {
protected:
  void SetUp() override {
    kernel.Init();
    kernel.SetLogger(&logger);
    folder = std::filesystem::path(::testing::TempDir()) / "ViewportLoadOrder";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink(VIEWPORT_LIBRARY, folder / "Viewport.so");
  }
  void TearDown() override {
    kernel.SetLogger(nullptr);
    kernel.Shutdown();
    std::filesystem::remove_all(folder);
  }

  Core::CKernel& kernel = Core::CKernel::GetInstance();
  RecordingLogger logger;
  std::filesystem::path folder;
};

TEST_F(ViewportLoadOrder, TheNotificationRecordsTakeTheIdsAfterTheOnesHandedOutBefore) {
  ASSERT_EQ(dlopen(VIEWPORT_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library must load in the test";
  void* gui = dlopen(GUI_LIBRARY, RTLD_NOW);  // and with it the window layer and the grob library
  ASSERT_NE(gui, nullptr) << dlerror();
  void* script = dlopen(SCRIPT_LIBRARY, RTLD_NOW);
  ASSERT_NE(script, nullptr) << dlerror();
  // Ids handed out by this program on top of those of the libraries it links; the counter hands
  // out its starting value 1 first.
  for (int i = 0; i < 3; ++i) Core::CNotificationCIDDispatcher::GetCID();
  const ULong handedOut = Core::CNotificationCIDDispatcher::m_uiNextCID - 1;

  kernel.RegisterDirectory(folder.c_str());

  void* library = dlopen((folder / "Viewport.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr) << "the kernel did not load the library: "
                           << ::testing::PrintToString(logger.lines);
  const auto* cid = static_cast<const ULong*>(dlsym(library, kCIDSymbol));
  ASSERT_NE(cid, nullptr) << dlerror();
  EXPECT_EQ(*cid, handedOut + 1);
  ULong expected = handedOut + 2;
  for (const char* symbol : kToolRecordCIDSymbols) {
    const auto* recordCID = static_cast<const ULong*>(dlsym(library, symbol));
    ASSERT_NE(recordCID, nullptr) << dlerror();
    EXPECT_EQ(*recordCID, expected++) << symbol;
  }
  dlclose(library);  // only the references taken here
  dlclose(script);
  dlclose(gui);
}

}  // namespace
