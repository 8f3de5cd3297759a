// The scripts and the script image the program ships, as the run tree holds them: every console
// script runs through the console without a failing line, the start-up script gives the settings
// the program reads, and the image loads with its stubs in the engine's strict mode.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "ConfigSystem.h"
#include "IScript.h"
#include "console/ConsoleFixture.h"

using namespace Varnoth;

namespace {

class ShippedScripts : public ConsoleTest {
protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    vfs->MountFileSystem(500, RUN_DIR, "./");
  }

  // Every console script under the run tree's data, by its path from the run tree.
  static std::vector<std::string> ShippedScriptFiles() {
    std::vector<std::string> scripts;
    const std::filesystem::path run(RUN_DIR);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(run / "Dat")) {
      if (entry.is_regular_file() && entry.path().extension() == ".qxs")
        scripts.push_back(entry.path().lexically_relative(run).generic_string());
    }
    std::sort(scripts.begin(), scripts.end());
    return scripts;
  }
  // What a script logged as errors (in red): its failing lines and their descriptions.
  std::vector<std::string> Failures(const std::string& script) {
    NewLines();
    Type("ExecScript(" + script + ")");
    std::vector<std::string> failures;
    for (const LoggedLine& line : NewLines())
      if (line.color == kRed) failures.push_back(line.text);
    return failures;
  }
};

}  // namespace

TEST_F(ShippedScripts, EveryShippedConsoleScriptRunsWithoutAFailingLine) {
  const std::vector<std::string> scripts = ShippedScriptFiles();
  EXPECT_THAT(scripts, ::testing::Contains("Dat/Scripts/StartUp.qxs"));
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script);
    EXPECT_EQ(Failures(script), std::vector<std::string>{});
  }
}

TEST_F(ShippedScripts, TheStartUpScriptGivesTheImageTheWindowAndItsSize) {
  ASSERT_EQ(Failures("Dat/Scripts/StartUp.qxs"), std::vector<std::string>{});
  struct Setting {
    const char* key;
    std::string value;
  };
  const Setting strings[] = {{"Script.stImage", "Dat/Scripts/App/Tessamor.image.xml"},
                             {"Script.stubsInfoDir", "Dat/Scripts/App/"},
                             {"Script.stStubsInfoFile", "Stubs.xml"},
                             {"Kelm.sWindowName", "Mirevo++"}};
  for (const Setting& setting : strings) {
    SCOPED_TRACE(setting.key);
    ASSERT_TRUE(config->ExistProperty(setting.key));
    EXPECT_EQ(config->GetPropertyString(setting.key), setting.value);
  }
  EXPECT_EQ(config->GetPropertyInt32("RenderSystem.iWidth"), 1024);
  EXPECT_EQ(config->GetPropertyInt32("RenderSystem.iHeight"), 768);
  EXPECT_TRUE(config->GetPropertyBool("RenderSystem.bWindowed"));
  EXPECT_FALSE(config->ExistProperty("Script.options")) << "the image loads with the default, strict options";
}

// The image names the plug-in's classes by their registered names and the stubs bind the action
// manager's facade: strict loading reports any name it cannot find.
TEST_F(ShippedScripts, TheImageAndItsStubsLoadStrictlyWithThePluginsClasses) {
  kernel.RegisterDirectory(PRODUCT_DIR);
  AutoPtr<IScript> engine = kernel.CreateObject(2000);
  ASSERT_NE(engine.Get(), nullptr);
  const auto* errors = engine->LoadImage("Dat/Scripts/App/Tessamor.image.xml", "Dat/Scripts/App/", "Stubs.xml",
                                         Core::scriptLoadStrict);
  for (const auto& error : *errors) ADD_FAILURE() << error.file << ":" << error.line << ": " << error.text;
  EXPECT_TRUE(errors->empty());
}
