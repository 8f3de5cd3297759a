// The console's script tab on a real X display, with the engine made by class id 2000 and published
// as "Script.script" as the root process publishes it: code typed on the keyboard, the buttons
// clicked with the pointer, and what the desktop shows read back from its own widgets. Run apart from
// the unit tests, on a virtual X server.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "Platform/DesktopTestSupport.h"
#include "Platform/ToolWindows.h"
#include "Platform/XTestClient.h"
#include "Reflection.h"
#include "ScriptEngine.h"
#include "console/ConsoleFixture.h"

using namespace Varnoth;
using namespace Varnoth::Platform::Testing;
using Varnoth::Platform::CToolWindow;
using Varnoth::Platform::ToolRect;

namespace {

constexpr char kConsoleTitle[] = "Varnoth Control Center";
constexpr char kBrowserTitle[] = "Class Browser";

// The lines of the part of `text` that starts at the line `heading` and ends before the next line
// indented as little as the heading; empty when the heading is missing.
std::vector<std::string> SectionOf(const std::string& text, const std::string& heading) {
  std::vector<std::string> lines;
  std::size_t start = text.find("\n" + heading + "\n");
  if (start == std::string::npos) return lines;
  const std::size_t indentation = heading.find_first_not_of(' ');
  std::size_t position = start + heading.size() + 2;
  while (position < text.size()) {
    std::size_t end = text.find('\n', position);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(position, end - position);
    if (line.find_first_not_of(' ') <= indentation) break;
    lines.push_back(line.substr(line.find_first_not_of(' ')));
    position = end + 1;
  }
  return lines;
}

bool HasLineContaining(const std::vector<std::string>& lines, const std::string& piece) {
  for (const std::string& line : lines)
    if (line.find(piece) != std::string::npos) return true;
  return false;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& wanted) {
  for (const std::string& line : lines)
    if (line == wanted) return true;
  return false;
}

class ScriptConsoleDesktopTest : public ConsoleTest {
protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    engine = kernel.CreateObject(2000);
    ASSERT_NE(engine.Get(), nullptr);
    config->AddPropertyObject("Script.script", engine.Get());
    shown = config->GetProperty("ControlCenter.hWnd").GetValue<CToolWindow*>();
    ASSERT_EQ(shown, window);
    shown->Show();
    if (!shown->HasPeer()) {
      if (DesktopIsRequired()) FAIL() << "no X display for the desktop tests";
      GTEST_SKIP() << "no X display";
    }
    ASSERT_TRUE(PumpUntil([&] { return CScreenshot(shown->GetFrame()).IsTaken(); }));
    Pump(20);
    ClickInto(TabLabelPlace(kConsoleTitle, 1));
    ASSERT_TRUE(PumpUntil(
        [&] { return shown->GetSelectedTab(controls.tabs) == 1 && shown->IsVisible(controls.execute); }));
    Pump(20);
  }
  void TearDown() override {
    if (config != nullptr && config->ExistProperty("Script.script")) config->RemoveProperty("Script.script");
    engine = nullptr;
    ConsoleTest::TearDown();
  }

  void ClickInto(ToolRect place) {
    const ToolRect frame = shown->GetFrame();
    ClickAt(frame.x + place.x + place.width / 2, frame.y + place.y + place.height / 2);
  }
  // Replaces the script input's text with `code`, typed on the keyboard, and selects all of it as a
  // user would with Ctrl+A.
  void TypeCode(const std::string& code) {
    ClickInto(shown->GetPlace(controls.scriptInput));
    Pump(10);
    SelectAll();
    TypeOnKeyboard(code);
    ASSERT_TRUE(PumpUntil([&] { return shown->GetText(controls.scriptInput) == code; }))
        << shown->GetText(controls.scriptInput);
    SelectAll();
    ASSERT_TRUE(PumpUntil([&] { return shown->GetSelectedText(controls.scriptInput) == code; }));
  }
  void SelectAll() {
    keyboard.PressKey("Control_L");
    keyboard.TapKey("a");
    keyboard.ReleaseKey("Control_L");
    keyboard.Sync();
    Pump(10);
  }
  // Clicks the button and answers every text the error display showed, in order.
  std::vector<std::string> Press(int button) {
    const ToolRect errors = shown->GetPlace(controls.scriptErrors);
    CShownTextRecorder shownTexts(kConsoleTitle, errors.x + 10, errors.y + 10);
    ClickInto(shown->GetPlace(button));
    PumpUntil([&] { return !shownTexts.Texts().empty(); });
    Pump(10);
    // The desktop shows what the console holds.
    EXPECT_EQ(TextShownAt(kConsoleTitle, errors.x + 10, errors.y + 10), shown->GetText(controls.scriptErrors));
    return shownTexts.Texts();
  }

  AutoPtr<IScript> engine;
  CToolWindow* shown = nullptr;
  CXTestClient keyboard;
};

}  // namespace

TEST_F(ScriptConsoleDesktopTest, CodeTypedInTheScriptTabRunsAndCompilesWithTheMessagesInOrder) {
  TypeCode("CKernel getInstance exec: 'Log'");
  EXPECT_EQ(Press(controls.execute), std::vector<std::string>{"--> Execution Ok <--"});

  // The description replaces the heading and stays in view.
  TypeCode("CKernel getInstance exec: 'Error boom'");
  std::vector<std::string> failed = Press(controls.execute);
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(failed[0], "--> Execution error <--");
  EXPECT_NE(failed[1].find("boom"), std::string::npos) << failed[1];
  EXPECT_EQ(shown->GetText(controls.scriptErrors), failed[1]);
  Pump(20);
  ASSERT_TRUE(CScreenshot(shown->GetFrame()).Save("output/ScriptConsoleExecutionError.png"));

  TypeCode("(CKernel getInstance");
  EXPECT_EQ(Press(controls.compile),
            (std::vector<std::string>{"--> Code compilation failed <--", "1:21: expected ')'"}));
  EXPECT_EQ(shown->GetText(controls.scriptErrors), "1:21: expected ')'");

  TypeCode("CKernel getInstance exec: 'Log'");
  EXPECT_EQ(Press(controls.compile), std::vector<std::string>{"--> Code compiled successfully <--"});

  Pump(20);
  ASSERT_TRUE(CScreenshot(shown->GetFrame()).Save("output/ScriptConsoleDesktop.png"));
}

TEST_F(ScriptConsoleDesktopTest, TheClassBrowserButtonShowsEveryReflectedClassEnumerationAndInterface) {
  ClickInto(shown->GetPlace(controls.classBrowser));
  Script::CClassBrowser* browser = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    browser = static_cast<Script::CScriptEngine*>(engine.Get())->GetClassBrowser();
    return browser != nullptr && browser->Window().IsVisible() && browser->Window().HasPeer();
  }));
  ASSERT_NE(keyboard.WaitForWindow(kBrowserTitle, [] { Pump(1); }), 0u);
  Pump(20);
  const std::string text = TextShownAt(kBrowserTitle, 20, 20);
  EXPECT_EQ(text, browser->Window().GetText(browser->TextView()));

  const std::vector<std::string> kernelLines = SectionOf(text, "  CKernel");
  for (const char* method : {" getInstance(", " getVirtualFileSystem(", " exec("})
    EXPECT_TRUE(HasLineContaining(kernelLines, method)) << method;
  EXPECT_TRUE(HasLine(SectionOf(text, "  CSerializationManager"), "enum SerializeMode: eModeXML 0 eModeBinary 1"));

  // Every record of the merged reflection information, Core's, Kelm's and the input library's among
  // them, each class with its enumerations and their values, each interface with its id.
  CReflectionInfo& records = kernel.GetReflectionInfo();
  for (const char* library : {"CKernel", "CPMExecEnv", "LogicEvent"}) {
    bool described = false;
    for (const ClassDesc& record : records.classes) described = described || record.name == library;
    EXPECT_TRUE(described) << library;
  }
  for (const ClassDesc& record : records.classes) {
    EXPECT_NE(text.find("\n  " + record.name + "\n"), std::string::npos) << record.name;
    const std::vector<std::string> lines = SectionOf(text, "  " + record.name);
    for (const EnumDesc& enumeration : record.enums) {
      std::string line = "enum " + enumeration.name + ":";
      for (const EnumValueDesc& value : enumeration.values)
        line += " " + value.name + " " + std::to_string(value.value);
      EXPECT_TRUE(HasLine(lines, line)) << line;
    }
    for (const MethodDesc& method : record.methods)
      EXPECT_TRUE(HasLineContaining(lines, " " + method.name + "(")) << record.name << " " << method.name;
  }
  for (const InterfaceDesc& record : records.interfaces) {
    const std::string heading = "  " + record.name + " (" + std::to_string(record.iid) + ")";
    EXPECT_NE(text.find("\n" + heading + "\n"), std::string::npos) << heading;
  }

  // Pictures of the browser scrolled to the kernel and to the serialization manager's enumerations.
  const std::pair<const char*, const char*> pictures[] = {
      {"  CKernel\n", "output/ClassBrowserKernel.png"},
      {"enum SerializeMode:", "output/ClassBrowserSerializeMode.png"}};
  for (const auto& [line, file] : pictures) {
    const std::string before = text.substr(0, text.find(line));
    const int number = static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    browser->Window().ScrollToLine(browser->TextView(), std::max(0, number - 3));
    Pump(20);
    ASSERT_TRUE(CScreenshot(browser->Window().GetFrame()).Save(file));
  }
  ASSERT_TRUE(CScreenshot(CToolWindow::GetWorkArea()).Save("output/ScriptConsoleScreen.png"));
}
