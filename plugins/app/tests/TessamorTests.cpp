// The class side of "Tessamor" in the real engine with the shipped image: "current" builds the
// application through the kernel once, whatever its start did.
#include <string>

#include "ConfigSystem.h"
#include "IScript.h"
#include "application/Application.h"
#include "support/KernelWithFolder.h"

using namespace Varnoth;
using Mirevo::App::CApplication;

namespace {

// The engine started with the shipped image, in a kernel without a window layer or a root process:
// the application's start fails part of the way.
class TessamorTest : public KernelWithFolder {
protected:
  void SetUp() override {
    KernelWithFolder::SetUp();
    kernel.RegisterDirectory(PRODUCT_DIR);
    vfs->MountFileSystem(500, RUN_DIR, "./");
    engine = kernel.CreateObject(2000);
    ASSERT_NE(engine.Get(), nullptr);
    ASSERT_TRUE(engine->LoadImage("Dat/Scripts/App/Tessamor.image.xml", "Dat/Scripts/App/", "Stubs.xml",
                                  Core::scriptLoadStrict)->empty());
    Config().AddPropertyObject("Script.script", engine.Get());
    engine->Start();
  }
  void TearDown() override {
    for (const char* key : {"Mirevo.ActionManager", "Script.script"})
      if (Config().ExistProperty(key)) Config().RemoveProperty(key);
    engine = nullptr;
    KernelWithFolder::TearDown();
  }
  Core::CConfigSystem& Config() { return *kernel.GetConfigSystem(); }
  // "ran", or what went wrong.
  std::string Evaluate(const char* code) {
    std::string error;
    return engine->Execute(code, nullptr, error) ? "ran" : error;
  }

  AutoPtr<IScript> engine;
};

}  // namespace

// A second application would publish the action manager again over the first one's.
TEST_F(TessamorTest, CurrentNeverBuildsASecondApplicationAfterAStartThatFailed) {
  EXPECT_EQ(CApplication::Current(), nullptr);
  EXPECT_NE(Evaluate("Tessamor current."), "ran");
  CApplication* built = CApplication::Current();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(Evaluate("Tessamor current."), "ran");
  EXPECT_EQ(Evaluate("(Tessamor current)."), "ran");
  EXPECT_EQ(CApplication::Current(), built);
}
