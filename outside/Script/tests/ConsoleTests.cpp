// The console's script tab with the real engine, published as "Script.script" as the root does.
#include "ScriptEngine.h"
#include "console/ConsoleFixture.h"

using namespace Varnoth;

namespace {

class ScriptConsoleTest : public ConsoleTest {
protected:
  // The engine is published as a property before tab 1 is selected, so it can already be found
  // when the tab opens. The base set-up has to run first because it provides the kernel, config
  // and window used here.
  void SetUp() override {
    ConsoleTest::SetUp();
    engine = kernel.CreateObject(2000);
    ASSERT_NE(engine.Get(), nullptr);
    config->AddPropertyObject("Script.script", engine.Get());
    window->SelectTab(controls.tabs, 1);
  }
  void TearDown() override {
    // Undoes SetUp backwards: the property goes first, then the test's own reference, and only
    // then the fixture that owns the config.
    config->RemoveProperty("Script.script");
    engine = nullptr;
    ConsoleTest::TearDown();
  }
  // Selects the whole code, clicks the button and answers the console's message.
  std::string Click(const std::string& code, int button) {
    window->SetText(controls.scriptInput, code);
    window->Select(controls.scriptInput, 0, code.size());
    window->ClickButton(button);
    return window->GetText(controls.scriptErrors);
  }

  AutoPtr<IScript> engine;
};

}  // namespace

TEST_F(ScriptConsoleTest, TheScriptTabRunsCompilesAndBrowsesThroughTheEngine) {
  EXPECT_EQ(Click("CKernel getInstance exec: 'Log'", controls.execute), "--> Execution Ok <--");
  std::string failed = Click("CKernel getInstance exec: 'Error boom'", controls.execute);
  EXPECT_NE(failed.find("boom"), std::string::npos) << failed;
  // The text is 20 characters long, so column 21 is the place just past its end, where the
  // parenthesis is still open.
  EXPECT_EQ(Click("(CKernel getInstance", controls.compile), "1:21: expected ')'");
  EXPECT_EQ(Click("CKernel getInstance", controls.compile), "--> Code compiled successfully <--");

  Click("", controls.classBrowser);
  Script::CClassBrowser* browser = static_cast<Script::CScriptEngine*>(engine.Get())->GetClassBrowser();
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->Window().IsVisible());
  // The two leading spaces and the line end make this match a whole indented line, not a longer
  // class name that merely contains CKernel.
  EXPECT_NE(browser->Window().GetText(browser->TextView()).find("  CKernel\n"), std::string::npos);
}
