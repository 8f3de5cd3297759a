// The console's window: a tab strip with the log and the command line on one tab and the script
// editor on the other. Everything it shows lives in the window's model; a desktop peer mirrors it
// when there is a display.
#include "ControlCenter.h"

#include <cstdarg>
#include <string>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Logger.h"
#include "Platform/Dialogs.h"
#include "Platform/ToolWindows.h"
#include "console/CommandHistory.h"
#include "console/ConsoleAccess.h"
#include "console/LogLine.h"

namespace Varnoth::Core {

using Platform::CToolWindow;
using Platform::ToolColor;
using Platform::ToolKey;
using Platform::ToolRect;
using Platform::ToolTextViewStyle;

namespace {

constexpr char kTitle[] = "Varnoth Control Center";
constexpr int kWindowWidth = 500;
constexpr int kWindowHeight = 300;
// Longer input is cut to this length before it is run or completed.
constexpr std::size_t kMaxInputLength = 1023;
constexpr ToolColor kTextBackground{240, 240, 255};
constexpr char kControlFace[] = "Tahoma";
constexpr int kControlFontHeight = 13;
constexpr int kControlFontWeight = 400;
constexpr char kTextFace[] = "Lucida Console";
constexpr int kTextFontPoints = 8;
// The part before the dot is the sub-domain that WithdrawWindowHandle removes by name, so a change
// here must be made there too.
constexpr char kHandleKey[] = "ControlCenter.hWnd";
constexpr char kWidthKey[] = "ControlCenter.iWindowWidth";
constexpr char kHeightKey[] = "ControlCenter.iWindowHeight";
// The handle is read-only, private and hidden: the bits 1, 2 and 8.
constexpr auto kHandleAttributes = static_cast<CProperty::AttributeType>(CProperty::eReadOnly | CProperty::ePrivate |
                                                                         CProperty::eHidden);

ToolTextViewStyle LogStyle() {
  ToolTextViewStyle style;
  style.multiLine = true;
  style.readOnly = true;
  style.scrollBars = true;
  style.background = kTextBackground;
  return style;
}

// Only this style asks for key reports, which matches OnKey: it turns away keys from every other
// control.
ToolTextViewStyle CommandLineStyle() {
  ToolTextViewStyle style;
  style.reportsKeys = true;
  style.background = kTextBackground;
  return style;
}

ToolTextViewStyle EditorStyle() {
  ToolTextViewStyle style;
  style.multiLine = true;
  style.scrollBars = true;
  style.background = kTextBackground;
  return style;
}

// A size setting, or `fallback` while it is not set.
int SizeSetting(const char* key, int fallback) {
  // Asks the kernel directly because Config() would raise; without a configuration system the tab
  // can still change, using the fallback size.
  CConfigSystem* config = CKernel::GetInstance().GetConfigSystem();
  if (config == nullptr || !config->ExistProperty(key)) return fallback;
  return config->GetPropertyInt32(key);
}

// Whoever reads the log learns when the desktop lacks a face and which one stands in for it.
void ReportFontFallback(const char* asked, const std::string& answered) {
  if (answered == asked) return;
  // The report goes to the kernel's logger, not to this window, and is dropped when there is none.
  if (ILogger* logger = CKernel::GetInstance().GetLogger()) {
    logger->Log(ILogger::eMsgInfo, "", "Font <%s> isn't available, <%s> is used instead", asked, answered.c_str());
  }
}

}  // namespace

// Hands the window's events to the console.
class CControlCenter::CWindowEvents : public Platform::IToolWindowOwner {
public:
  // The window gets this object as a plain pointer, and it holds only a reference to the console,
  // so it must live as long as the window can send events.
  explicit CWindowEvents(CControlCenter& console) : m_console(console) {}
  bool OnToolKey(Platform::ToolControlId control, ToolKey key) override { return m_console.OnKey(control, key); }
  void OnToolButton(Platform::ToolControlId button) override { m_console.OnButton(button); }
  void OnToolTabChanged(Platform::ToolControlId, int index) override { m_console.TabControlVisibility(index); }
  bool OnToolClose() override { return m_console.OnClose(); }
  void OnToolResize(int width, int height) override { m_console.AdjustLayout(width, height); }

private:
  CControlCenter& m_console;
};

// The order matters: the events object must exist before the window that receives it, and the
// controls before layout, fonts and the first Log, which writes to the output view. AdjustLayout
// is called here because selecting tab 0 doesn't place anything. PublishWindowHandle goes through
// Config(), so construction raises when the kernel has no configuration system.
CControlCenter::CControlCenter()
    : m_events(std::make_unique<CWindowEvents>(*this)), m_history(std::make_unique<CCommandHistory>()) {
  m_message[0] = '\0';
  m_source[0] = '\0';
  m_indentation[0] = '\0';
  CreateMainWindow();
  PublishWindowHandle();
  TabControlVisibility(0);
  AdjustLayout(m_window->GetClientWidth(), m_window->GetClientHeight());
  InitializeFont();
  Log(eMsgNormal, "", "Varnoth Engine Console started.");
}

// The published property refers to the member m_mainWindow, so it is withdrawn before the window
// is destroyed and the member disappears.
CControlCenter::~CControlCenter() {
  WithdrawWindowHandle();
  m_window->Destroy();
}

void CControlCenter::CreateMainWindow() {
  ToolRect area = CToolWindow::GetWorkArea();
  // Aligned with the right edge of the work area: with x = 0 and a width of 1920 the window starts
  // at 1420.
  ToolRect frame{area.x + area.width - kWindowWidth, 0, kWindowWidth, kWindowHeight};
  m_window = std::make_unique<CToolWindow>(kTitle, frame, m_events.get());
  m_mainWindow = m_window.get();
  CreateControls();
}

void CControlCenter::CreateControls() {
  CToolWindow& window = *m_window;
  // The position of a name is the index that TabControlVisibility receives: 0 is the console, 1
  // the script tab.
  m_controls.tabs = window.AddTabStrip({"Console", "SmallTalk"});
  m_controls.output = window.AddTextView(LogStyle());
  m_controls.input = window.AddTextView(CommandLineStyle());
  m_controls.scriptInput = window.AddTextView(EditorStyle());
  m_controls.scriptErrors = window.AddTextView(LogStyle());
  m_controls.compile = window.AddButton("Compile");
  m_controls.execute = window.AddButton("Execute");
  m_controls.classBrowser = window.AddButton("Class Browser");
}

// A second console (one made by its category) leaves the first one's handle in place.
void CControlCenter::PublishWindowHandle() {
  CConfigSystem& config = Config();
  if (config.ExistProperty(kHandleKey)) return;
  // Publishes the address of the member and not a copy of the pointer. m_publishedHandle then
  // marks this console as the one that must withdraw it.
  config.AddPropertyPointer(kHandleKey, &m_mainWindow, kHandleAttributes);
  m_publishedHandle = true;
}

// Runs from the destructor, where the kernel may already be shut down. Config() would raise then,
// and an exception leaving a destructor ends the program, so a missing configuration system just
// returns. A console that found the handle already taken leaves it alone.
void CControlCenter::WithdrawWindowHandle() {
  CConfigSystem* config = CKernel::GetInstance().GetConfigSystem();
  if (!m_publishedHandle || config == nullptr) return;
  if (config->ExistProperty(kHandleKey)) config->RemoveProperty(kHandleKey);
  config->RemoveSubDomain("ControlCenter");
}

// Every control of a kind gets the same face, so a missing one is reported once.
void CControlCenter::InitializeFont() {
  const Controls& c = m_controls;
  std::string controlFace;
  for (int control : {c.tabs, c.compile, c.execute, c.classBrowser}) {
    controlFace = m_window->SetFont(control, kControlFace, kControlFontHeight, kControlFontWeight);
  }
  std::string textFace;
  for (int view : {c.output, c.input, c.scriptInput, c.scriptErrors}) {
    textFace = m_window->SetTextFont(view, kTextFace, kTextFontPoints);
  }
  ReportFontFallback(kControlFace, controlFace);
  ReportFontFallback(kTextFace, textFace);
}

void CControlCenter::AdjustLayout(int w, int h) {
  CToolWindow& window = *m_window;
  const Controls& c = m_controls;
  window.Place(c.tabs, {0, 0, w, h});
  window.Place(c.output, {4, 24, w - 8, h - 52});
  window.Place(c.input, {4, h - 24, w - 8, 20});
  window.Place(c.scriptInput, {4, 24, w - 8, h - 112});
  window.Place(c.scriptErrors, {4, h - 64, w - 8, 60});
  window.Place(c.compile, {4, h - 88, 100, 20});
  window.Place(c.execute, {104, h - 88, 100, 20});
  window.Place(c.classBrowser, {w - 104, h - 88, 100, 20});
}

// The script tab brings its own size; going back to the log keeps it.
void CControlCenter::TabControlVisibility(int tab) {
  m_currentTab = tab;
  const bool console = tab == 0;
  if (!console) {
    // Resize takes the window's size, while the layout needs the client area, so that is read back
    // afterwards.
    m_window->Resize(SizeSetting(kWidthKey, kWindowWidth), SizeSetting(kHeightKey, kWindowHeight));
    AdjustLayout(m_window->GetClientWidth(), m_window->GetClientHeight());
  }
  m_window->SetVisible(m_controls.output, console);
  m_window->SetVisible(m_controls.input, console);
  ShowSmallTalk(!console);
}

// The tab strip is not in the list because it stays visible on both tabs.
void CControlCenter::ShowSmallTalk(bool show) {
  const Controls& c = m_controls;
  for (int control : {c.scriptInput, c.scriptErrors, c.compile, c.execute, c.classBrowser}) {
    m_window->SetVisible(control, show);
  }
}

// Only a yes agrees to closing; any other answer returns false.
bool CControlCenter::OnClose() {
  int answer = Platform::GetDialogProvider().AskQuestion("Close Control Center",
                                                         "Really want to close Control Center window?", nullptr);
  return answer == Platform::kAnswerYes;
}

// Formats into the console's own buffers and then appends indentation, source and message in that
// order. Only the message ends with a newline, so it has to come last to complete the line.
void CControlCenter::Log(MsgType type, const char* source, const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatMessageText(m_message, format, args);
  va_end(args);
  FormatSourceText(m_source, source);
  FormatIndentation(m_indentation, m_indentationDepth);

  CToolWindow& window = *m_window;
  const int output = m_controls.output;
  // Must be read before anything is appended, since new text moves the end. A reader who has
  // scrolled up keeps the position; one at the end follows the log.
  const bool followEnd = window.IsScrolledToEnd(output);
  const ToolColor color = ColorOfType(type);
  if (m_indentation[0] != '\0') window.AppendRichText(output, m_indentation, ToolColor{0, 0, 0}, true);
  if (m_source[0] != '\0') window.AppendRun(output, {m_source, color, true});
  window.AppendRun(output, {m_message, color, true});
  if (followEnd) window.ScrollToEnd(output);
}

// ---- The command line ----

bool CControlCenter::OnKey(int control, ToolKey key) {
  // The result says whether the key was used up here; false leaves it to the control.
  if (control != m_controls.input) return false;
  switch (key) {
    case ToolKey::Return: {
      m_history->NoteOtherKey();
      std::string line = m_window->GetText(control).substr(0, kMaxInputLength);
      // The input is cleared before the line runs, so it is empty even when a critical failure
      // leaves RunTypedLine as an exception.
      m_window->SetText(control, "");
      RunTypedLine(line);
      return true;
    }
    case ToolKey::Tab:
      CompleteInput();
      return true;
    case ToolKey::Up:
      BrowseHistory(m_history->Back());
      return true;
    case ToolKey::Down:
      // A null entry leaves the typed text as it is, but the key still counts as handled.
      if (const char* entry = m_history->Forward()) BrowseHistory(entry);
      return true;
    case ToolKey::Other:
      m_history->NoteOtherKey();
      return false;
  }
  return false;
}

// Ordinary failures end here as log lines; critical ones are thrown on by ReportFailure to whoever
// delivered the key.
void CControlCenter::RunTypedLine(const std::string& line) {
  try {
    ParseCmd(line.c_str());
  } catch (const CException& failure) {
    ReportFailure(("Can't execute line <" + line + ">").c_str(), failure);
  }
}

void CControlCenter::BrowseHistory(const char* entry) { m_window->SetText(m_controls.input, entry); }

void CControlCenter::CompleteInput() {
  std::string text = m_window->GetText(m_controls.input).substr(0, kMaxInputLength);
  std::string completion;
  try {
    // TabWasLast is asked before NoteTab below records the present key, so the answer concerns the
    // key before it.
    if (CompleteCmd(text.c_str(), completion, m_history->TabWasLast())) {
      m_window->TypeText(m_controls.input, completion);
    }
  } catch (const CException& failure) {
    ReportFailure(("Can't complete <" + text + ">").c_str(), failure);
  }
  // Stands after the try block, so the tab is noted even when completion failed with a failure
  // that isn't critical.
  m_history->NoteTab();
}

// ---- The script tab ----

void CControlCenter::OnButton(int button) {
  // The handlers below use m_script without a check and rely on this call having filled it.
  if (!FetchScriptEngine()) return;
  if (button == m_controls.compile) {
    CompileSelection();
  } else if (button == m_controls.execute) {
    ExecuteSelection();
  } else if (button == m_controls.classBrowser) {
    m_script->ShowClassBrowser();
  }
}

// The engine is published by the application; until it is, the buttons do nothing.
bool CControlCenter::FetchScriptEngine() {
  // Once found, the engine is kept and the configuration is not searched again.
  if (m_script.Get() != nullptr) return true;
  CConfigSystem* config = CKernel::GetInstance().GetConfigSystem();
  if (config == nullptr || !config->ExistProperty("Script.script")) return false;
  m_script = static_cast<IScript*>(config->GetProperty("Script.script").GetInterface(IScript::iid));
  // The property may exist without offering the interface; the buttons then stay without effect
  // and the next click tries again.
  return m_script.Get() != nullptr;
}

// Each error replaces the one before, so that the last stays visible.
void CControlCenter::CompileSelection() {
  std::string code = m_window->GetSelectedText(m_controls.scriptInput);
  const std::vector<std::string>* errors = m_script->Compile("SelectedCode", code.c_str());
  const int display = m_controls.scriptErrors;
  // Both a null list and an empty one mean success. The list is only read here, never freed.
  if (errors == nullptr || errors->empty()) {
    m_window->SetText(display, "--> Code compiled successfully <--");
    return;
  }
  m_window->SetText(display, "--> Code compilation failed <--");
  for (const std::string& error : *errors) m_window->SetText(display, error);
}

// Runs just the selected text, like CompileSelection. `error` is filled by the engine and shown
// only when Execute returns false.
void CControlCenter::ExecuteSelection() {
  std::string code = m_window->GetSelectedText(m_controls.scriptInput);
  std::string error;
  const int display = m_controls.scriptErrors;
  if (m_script->Execute(code.c_str(), nullptr, error)) {
    m_window->SetText(display, "--> Execution Ok <--");
    return;
  }
  m_window->SetText(display, "--> Execution error <--");
  m_window->SetText(display, error);
}

}  // namespace Varnoth::Core
