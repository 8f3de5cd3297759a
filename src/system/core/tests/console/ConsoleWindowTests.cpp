// The console's window as a model: the log, the command line's keys, the tabs and their layout,
// the script tab's buttons and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "ControlCenter.h"
#include "IScript.h"
#include "Kernel.h"
#include "Platform/Dialogs.h"
#include "Platform/ToolWindows.h"
#include "console/ConsoleFixture.h"

using namespace Varnoth;
using Varnoth::Core::CControlCenter;
using Varnoth::Core::CProperty;
using Varnoth::Platform::ToolRect;
using Lines = std::vector<std::string>;

namespace {

// A script engine that answers as it is told and remembers what it was given.
class CFakeScript : public CObject<CBaseObject, Core::IScript> {
public:
  const char* GetName() override { return "FakeScript"; }
  // The returned pointer is to the fake's own member, so a test sets the next outcome by assigning
  // `errors` between clicks. An empty list stands for a successful compile.
  const std::vector<std::string>* Compile(const char* name, const char* code) override {
    compiled.emplace_back(std::string(name) + ": " + code);
    return &errors;
  }
  // Success follows from `executeError` alone: while it is empty the call returns true, and any
  // text in it makes the call fail with that text. The error is written out in both cases, so a
  // message from an earlier run can't linger in the caller's string.
  bool Execute(const char* code, void* context, std::string& error) override {
    executed.emplace_back(code);
    // An expectation outside a test body still counts against the running test, so a console that
    // passed a context would fail whichever test clicked Execute.
    EXPECT_EQ(context, nullptr);
    error = executeError;
    return executeError.empty();
  }
  void ShowClassBrowser() override { ++browsers; }
  // The console uses none of the engine's image, global and proxy operations.
  const std::vector<Core::ScriptLoadError>* LoadImage(const char*, const char*, const char*, Long) override {
    return nullptr;
  }
  void Start() override {}
  bool ExistsGlobal(const char*) override { return false; }
  bool AddGlobal(const char*, ICommon*) override { return false; }
  bool SetGlobal(const char*, ICommon*) override { return false; }
  bool RemoveGlobal(const char*) override { return false; }
  bool RegisterProxy(ULong, ULong*, ULong*, Core::IScriptProxy*) override { return false; }
  void UnregisterProxy(ULong*, ULong) override {}
  // The one stub that answers with a named code instead of false, null or nothing: it reports the
  // ids as unknown.
  Long Invoke(ULong, ULong, void*, ULong, ULong*) override { return Core::eInvokeUnknownIds; }
  void PopValue(void**, Long, void*) override {}
  void PushValue(void**, Long, std::intptr_t) override {}
  // Makes the count readable to a test, which can then tell who still holds the engine.
  Long References() const { return GetRefCount(); }

  std::vector<std::string> errors;
  std::string executeError;
  // One entry per call, as "name: code", so comparing the whole vector checks the number of
  // compiles as well as their arguments.
  std::vector<std::string> compiled;
  std::vector<std::string> executed;
  int browsers = 0;
};

// Answers the close question as a test says, and remembers it.
class CAnsweringDialogs : public Platform::IDialogProvider {
public:
  explicit CAnsweringDialogs(int answer) : m_answer(answer) {}
  int ShowAssertionDialog(const Platform::AssertionDialogContent&, void*) override { return Platform::kDialogClosed; }
  void ShowMessageBox(const char*, const char*, void*) override {}
  int ShowExceptionNotice(const char*, const char*, void*) override { return Platform::kNoticeClose; }
  // Gives the same answer however often it is asked. The question is recorded before the answer
  // goes back, so a test can also see that it was put exactly once.
  int AskQuestion(const char* caption, const char* text, void* parent) override {
    asked.emplace_back(std::string(caption) + ": " + text);
    EXPECT_EQ(parent, nullptr);
    return m_answer;
  }
  std::vector<std::string> asked;

private:
  int m_answer;
};

class ConsoleWindowTest : public ConsoleTest {
protected:
  // Goes through the window's model like a real click. The tests select the script tab first,
  // because these buttons are hidden while the log's tab is shown.
  void ClickScriptButton(int button) { window->ClickButton(button); }
  std::string ScriptErrors() const { return window->GetText(controls.scriptErrors); }
};

}  // namespace

// The frame sits against the right edge of the work area: with an area from 0 to 1920 its x is
// 1420. The controls are checked against the client size, because their places are relative to the
// client area and not to the frame.
TEST_F(ConsoleWindowTest, TheWindowIsHiddenTitledAndLaidOutByItsTable) {
  EXPECT_FALSE(window->IsVisible());
  ToolRect area = Platform::CToolWindow::GetWorkArea();
  ToolRect frame = window->GetFrame();
  EXPECT_EQ(frame.x, area.x + area.width - 500);
  EXPECT_EQ(frame.y, 0);
  EXPECT_EQ(frame.width, 500);
  EXPECT_EQ(frame.height, 300);
  const int w = window->GetClientWidth();
  const int h = window->GetClientHeight();
  // Each row follows from the ones around it. The log starts at 24 and ends at 24 + h - 52 = h -
  // 28, which leaves 4 above the input at h - 24; the input ends at h - 4. On the script tab the
  // code ends at h - 88, where the buttons begin; they end at h - 68, 4 above the error box. A
  // change to one height therefore moves its neighbours' numbers too.
  struct Place {
    int control;
    ToolRect rect;
  } places[] = {{controls.tabs, {0, 0, w, h}},
                {controls.output, {4, 24, w - 8, h - 52}},
                {controls.input, {4, h - 24, w - 8, 20}},
                {controls.scriptInput, {4, 24, w - 8, h - 112}},
                {controls.scriptErrors, {4, h - 64, w - 8, 60}},
                {controls.compile, {4, h - 88, 100, 20}},
                {controls.execute, {104, h - 88, 100, 20}},
                {controls.classBrowser, {w - 104, h - 88, 100, 20}}};
  for (const Place& p : places) EXPECT_EQ(window->GetPlace(p.control), p.rect) << p.control;
  EXPECT_EQ(window->GetSelectedTab(controls.tabs), 0);
  EXPECT_TRUE(window->IsVisible(controls.output));
  EXPECT_TRUE(window->IsVisible(controls.input));
  for (int hidden : {controls.scriptInput, controls.scriptErrors, controls.compile, controls.execute,
                     controls.classBrowser}) {
    EXPECT_FALSE(window->IsVisible(hidden));
  }
}

TEST_F(ConsoleWindowTest, TheScriptTabTakesItsSizeFromTheSettingsAndKeepsIt) {
  // Added after the console was made, so the new width can only come from a read at the tab
  // change. No height is set, which is why 300 stays.
  config->AddProperty("ControlCenter.iWindowWidth", Long{800}, CProperty::eNone);
  window->SelectTab(controls.tabs, 1);
  EXPECT_EQ(window->GetFrame().width, 800);
  EXPECT_EQ(window->GetFrame().height, 300);
  EXPECT_FALSE(window->IsVisible(controls.output));
  EXPECT_TRUE(window->IsVisible(controls.compile));
  // This button hangs on the right edge, so its place shows that the controls were laid out again
  // for the new width.
  EXPECT_EQ(window->GetPlace(controls.classBrowser).x, window->GetClientWidth() - 104);
  window->SelectTab(controls.tabs, 0);
  EXPECT_EQ(window->GetFrame().width, 800);
  EXPECT_TRUE(window->IsVisible(controls.input));
  EXPECT_FALSE(window->IsVisible(controls.execute));
}

TEST_F(ConsoleWindowTest, ALoggedLineHasItsSourceColourAndIndentation) {
  // Drops the greeting and whatever else the start logged, so that the indexes below count only
  // this test's lines.
  NewLines();
  console->Log(CControlCenter::eMsgError, "X", "%s %d%%", "value", 5);
  // Logged text has a limit: of the 5000 characters 1022 remain, and the line still ends in its
  // newline, or the next one would run into it.
  console->Log(CControlCenter::eMsgNormal, "", "%s", std::string(5000, 'y').c_str());
  // Text that arrives through an argument must not be formatted a second time, or its percent sign
  // would be taken for a conversion.
  console->Log(CControlCenter::eMsgNormal, "", "%s", "100% literal");
  std::vector<LoggedLine> logged = NewLines();
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_EQ(logged[0].text, "[X] value 5%");
  EXPECT_EQ(logged[0].color, kRed);
  EXPECT_EQ(logged[1].text, std::string(1022, 'y'));
  EXPECT_EQ(logged[2].text, "100% literal");
  EXPECT_EQ(window->GetRuns(controls.output).back().bold, true);
}

TEST_F(ConsoleWindowTest, TheLogFollowsItsEndOnlyWhileItShowsIt) {
  // Far more lines than a window 300 high can show, so there is something to scroll.
  for (int i = 0; i < 200; ++i) console->Log(CControlCenter::eMsgNormal, "", "line %d", i);
  EXPECT_TRUE(window->IsScrolledToEnd(controls.output));
  window->ScrollToLine(controls.output, 3);
  console->Log(CControlCenter::eMsgNormal, "", "%s", "while scrolled up");
  // A reader who has scrolled up keeps their place: the new line is added below without moving the
  // view. Scrolling back to the end turns the following on again.
  EXPECT_EQ(window->GetFirstVisibleLine(controls.output), 3);
  window->ScrollToEnd(controls.output);
  console->Log(CControlCenter::eMsgNormal, "", "%s", "at the end");
  EXPECT_TRUE(window->IsScrolledToEnd(controls.output));
}

TEST_F(ConsoleWindowTest, TabCompletesAndASecondTabListsTheCandidates) {
  window->TypeText(controls.input, "Kernel.sVer");
  Press(ToolKey::Tab);
  EXPECT_EQ(Input(), "Kernel.sVersion");
  // Forgets anything logged up to the first Tab, so the list below belongs to the second one
  // alone.
  NewLines();
  Press(ToolKey::Tab);
  std::vector<LoggedLine> listed = NewLines();
  // Both headings are logged even when nothing stands under them: one property matches and no
  // subdomain does. The property's bar is counted in `bars` and is not part of its text.
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].text, "Properties");
  EXPECT_EQ(listed[1].text, "sVersion");
  EXPECT_EQ(listed[1].bars, 1);
  EXPECT_EQ(listed[2].text, "SubDomains");
  EXPECT_EQ(Input(), "Kernel.sVersion");
}

TEST_F(ConsoleWindowTest, CompletionTakesTheBeginningAllCandidatesShare) {
  // The names are chosen to share beginnings: sAlpha and sAlps agree up to "sAlp", while Ideal and
  // the domain Inner agree only on "I". iBeta and Other are the single matches for their cases,
  // and "Toggle(" shows that the text before the name is kept.
  config->AddProperty("Comp.sAlpha", std::string(), CProperty::eNone);
  config->AddProperty("Comp.sAlps", std::string(), CProperty::eNone);
  config->AddProperty("Comp.iBeta", Long{0}, CProperty::eNone);
  config->AddProperty("Comp.Ideal", Long{0}, CProperty::eNone);
  config->AddProperty("Comp.Inner.iValue", Long{0}, CProperty::eNone);
  config->AddProperty("Comp.Other.iValue", Long{0}, CProperty::eNone);
  struct Case {
    const char* typed;
    const char* completed;
  } cases[] = {{"Comp.sA", "Comp.sAlp"},          {"Toggle(Comp.iB", "Toggle(Comp.iBeta"},
               {"Comp.O", "Comp.Other"},          {"Comp.I", "Comp.I"},  // a property and a domain match
               {"Comp.", "Comp."},                 {"Nowhere.x", "Nowhere.x"},
               {"Com", "Comp"},                    {"", ""}};
  for (const Case& c : cases) {
    window->SetText(controls.input, c.typed);
    // Setting the text is no key press. Another key has to come between the Tabs of two cases,
    // since a Tab straight after a Tab asks for the list of candidates.
    Press(ToolKey::Other);
    Press(ToolKey::Tab);
    EXPECT_EQ(Input(), c.completed) << c.typed;
  }
}

TEST_F(ConsoleWindowTest, UpAndDownBrowseTheTypedLines) {
  Press(ToolKey::Up);
  EXPECT_EQ(Input(), "");
  // Two lines more than the history holds. It keeps the last ten, so #L1 and #L2 are gone.
  for (int i = 1; i <= 12; ++i) Type("#L" + std::to_string(i));
  std::string walked;
  // Eleven steps over ten entries: the last step finds nothing older and stays on #L3, neither
  // wrapping round nor emptying the input. Down then goes one entry newer, to #L4.
  for (int i = 0; i < 11; ++i) {
    Press(ToolKey::Up);
    walked += Input() + " ";
  }
  EXPECT_EQ(walked, "#L12 #L11 #L10 #L9 #L8 #L7 #L6 #L5 #L4 #L3 #L3 ");
  Press(ToolKey::Down);
  EXPECT_EQ(Input(), "#L4");
  // The caret belongs behind the recalled line, so that typing goes on at its end.
  EXPECT_EQ(window->GetCaret(controls.input), Input().size());
}

TEST_F(ConsoleWindowTest, TheScriptButtonsDoNothingWithoutAnEngine) {
  window->SelectTab(controls.tabs, 1);
  for (int button : {controls.compile, controls.execute, controls.classBrowser}) ClickScriptButton(button);
  EXPECT_EQ(ScriptErrors(), "");
}

TEST_F(ConsoleWindowTest, TheScriptButtonsHandTheSelectionToTheEngine) {
  // The test keeps the reference that comes with `new` and gives it back at the end, so `engine`
  // can be read throughout, even after its key is removed.
  CFakeScript* engine = new CFakeScript;
  config->AddPropertyObject("Script.script", static_cast<Core::IScript*>(engine));
  window->SelectTab(controls.tabs, 1);
  window->SetText(controls.scriptInput, "before selected after");
  // The end is exclusive: "before " takes positions 0 to 6 and "selected" 7 to 14, so 7 and 15
  // mark just that word.
  window->Select(controls.scriptInput, 7, 15);

  ClickScriptButton(controls.compile);
  EXPECT_EQ(engine->compiled, Lines{"SelectedCode: selected"});
  EXPECT_EQ(ScriptErrors(), "--> Code compiled successfully <--");
  engine->errors = {"first error", "last error"};
  ClickScriptButton(controls.compile);
  // Of several errors the box shows only the last, and it replaces the earlier success message
  // instead of adding to it.
  EXPECT_EQ(ScriptErrors(), "last error");

  ClickScriptButton(controls.execute);
  EXPECT_EQ(engine->executed, Lines{"selected"});
  EXPECT_EQ(ScriptErrors(), "--> Execution Ok <--");
  engine->executeError = "it went wrong";
  ClickScriptButton(controls.execute);
  EXPECT_EQ(ScriptErrors(), "it went wrong");

  ClickScriptButton(controls.classBrowser);
  EXPECT_EQ(engine->browsers, 1);

  // The console holds the engine: taking the key away leaves it usable.
  config->RemoveProperty("Script.script");
  // One reference is the test's own and the other the console's; the property's went with the key.
  EXPECT_EQ(engine->References(), 2);
  ClickScriptButton(controls.classBrowser);
  EXPECT_EQ(engine->browsers, 2);
  engine->Release();
}

TEST_F(ConsoleWindowTest, ClosingAsksAndOnlyYesDestroysTheWindow) {
  CAnsweringDialogs no(Platform::kAnswerNo);
  // The provider is set for the whole process and is a plain pointer to a local object. It has to
  // be taken back before `no` and `yes` go out of scope, or later questions would reach a dead
  // object.
  Platform::SetDialogProvider(&no);
  window->RequestClose();
  EXPECT_EQ(no.asked, Lines{"Close Control Center: Really want to close Control Center window?"});
  EXPECT_FALSE(window->IsDestroyed());

  CAnsweringDialogs yes(Platform::kAnswerYes);
  Platform::SetDialogProvider(&yes);
  window->RequestClose();
  Platform::SetDialogProvider(nullptr);
  EXPECT_TRUE(window->IsDestroyed());
  // The console lives on without its window.
  config->AddProperty("Test.iValue", Long{0}, CProperty::eNone);
  // Goes straight to the command interface, because typing needs the window that is now gone. The
  // line to run is passed in quotes as the argument of ExecLine.
  static_cast<ICommand*>(console)->Exec("ExecLine \"Test.iValue = 3\"");
  EXPECT_EQ(config->GetPropertyInt32("Test.iValue"), 3);
}

TEST_F(ConsoleWindowTest, TheKernelsConsoleHasHiddenCommandsAndAPrivateHandle) {
  for (const char* key : {"ExecScript", "ExecLine", "Toggle", "Iterate", "ls", "rm", "CreateProperty",
                          "RegisterDirectory"}) {
    CProperty& command = config->GetProperty(key);
    EXPECT_EQ(command.GetAttributes(), CProperty::eHidden) << key;
    // One object stands behind all eight commands, and the fixture relies on it when it finds the
    // console through ExecScript. The cast goes through ICommand so that the compared pointer is
    // the same base of the console that the property hands out.
    EXPECT_EQ(command.GetInterface(ICommand::iid), static_cast<ICommon*>(static_cast<ICommand*>(console))) << key;
  }
  CProperty& handle = config->GetProperty("ControlCenter.hWnd");
  EXPECT_EQ(handle.GetAttributes(), 11);
  EXPECT_EQ(handle.GetValue<Platform::CToolWindow*>(), window);
  // Run drops older output first, so the refusal must be the only reply to the line.
  EXPECT_EQ(Run("ControlCenter.hWnd"), Lines{"Command <ControlCenter.hWnd> is private and cannot be executed"});
  EXPECT_EQ(Run("rm(ControlCenter.hWnd)"), Lines{"Property <ControlCenter.hWnd> cannot be removed"});
  EXPECT_EQ(console->GetImplID(), 3u);
  EXPECT_STREQ(console->GetName(), "CControlCenter");
}

TEST_F(ConsoleWindowTest, TheConsoleStartsWithAGreeting) {
  // Nothing is read before this call, so it returns the log from its very first character.
  std::vector<LoggedLine> logged = NewLines();
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged[0].text, "Varnoth Engine Console started.");
  EXPECT_EQ(logged[0].color, kBlack);
}

TEST_F(ConsoleWindowTest, AConsoleMadeByItsCategoryLeavesTheKernelsOneInPlace) {
  // A witness for the domain: if the second console cleared ControlCenter on its way out, as the
  // kernel's does at shutdown, this key would vanish with it.
  config->AddProperty("ControlCenter.iWindowWidth", Long{640}, CProperty::eNone);
  {
    // The inner block ends the second console's life before the last two checks, which are about
    // what its destruction leaves behind.
    AutoPtr<ICommon> second = kernel.CreateObjectByCategory("Logger");
    ASSERT_NE(second.Get(), nullptr);
    EXPECT_EQ(second->GetImplID(), CControlCenter::implID);
    EXPECT_EQ(config->GetProperty("ControlCenter.hWnd").GetValue<Platform::CToolWindow*>(), window);
  }
  EXPECT_EQ(config->GetProperty("ControlCenter.hWnd").GetValue<Platform::CToolWindow*>(), window);
  EXPECT_TRUE(config->ExistProperty("ControlCenter.iWindowWidth"));
}

TEST(ConsoleLifeCycle, ShutdownRemovesTheCommandsAndTheConsolesDomain) {
  // Works without the fixture, because the test itself must decide when the kernel starts and
  // shuts down.
  Core::CKernel& kernel = Core::CKernel::GetInstance();
  kernel.Init();
  Core::CConfigSystem* config = kernel.GetConfigSystem();
  // Keeps the config system alive past the shutdown, so that it can still be asked what was
  // removed. The matching Release has to come after the last check.
  config->AddReference();
  // A key the console didn't add itself, which shows that the domain goes with everything in it.
  config->AddProperty("ControlCenter.iWindowHeight", Long{400}, CProperty::eNone);
  kernel.Shutdown();
  for (const char* key : {"ExecScript", "ExecLine", "Toggle", "Iterate", "ls", "rm", "CreateProperty",
                          "RegisterDirectory"}) {
    EXPECT_FALSE(config->ExistProperty(key)) << key;
  }
  EXPECT_EQ(config->FindSubDomain("ControlCenter"), nullptr);
  config->Release();
}

TEST_F(ConsoleWindowTest, AMissingFontFaceIsReportedWithTheFaceUsedInstead) {
  // Which faces exist depends on the machine, so a probe window asks for the same ones and learns
  // what it really gets. The test then expects no report, one or two.
  Platform::CToolWindow probe("probe", {0, 0, 100, 100}, nullptr);
  std::string controlFace = probe.SetFont(probe.AddButton("b"), "Tahoma", 13, 400);
  std::string textFace = probe.SetTextFont(probe.AddTextView({}), "Lucida Console", 8);
  AutoPtr<ICommon> second = kernel.CreateObjectByCategory("Logger");
  Lines expected;
  if (controlFace != "Tahoma") expected.push_back("Font <Tahoma> isn't available, <" + controlFace + "> is used instead");
  if (textFace != "Lucida Console") {
    expected.push_back("Font <Lucida Console> isn't available, <" + textFace + "> is used instead");
  }
  Lines reported;
  for (const std::string& line : logger.lines) {
    // Other lines in the log are passed over. The comparison below still minds order and number:
    // the control font's report comes first, and each appears once.
    if (line.rfind("Font <", 0) == 0) reported.push_back(line);
  }
  EXPECT_EQ(reported, expected);
}
