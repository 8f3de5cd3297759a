#pragma once
// The console: a small tool window with a coloured log, a command line with completion and a
// history, and a code editor for the script engine. It is also the system's command interpreter:
// it runs typed lines, script files (".qxs") and the lines other libraries hand to "ExecLine".
// Without a display the window is a model only, and everything a user can do is reached through it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BaseObject.h"
#include "ICommand.h"
#include "IScript.h"

namespace Varnoth {
class CSimpleParser;
}

namespace Varnoth::Platform {
class CToolWindow;
enum class ToolKey;
}

namespace Varnoth::Core {

class CCommandHistory;
class CException;
class CProperty;
class CPropertyDomain;

class CControlCenter : public CObject<CBaseObject, ICommand> {
public:
  static constexpr ULong implID = 3;
  static constexpr const char* category = "Logger";
  static constexpr const char* className = "Core::CControlCenter";

  // The kind of a logged line; it chooses the colour.
  enum MsgType : std::int32_t {
    eMsgBlue = 0,
    eMsgNormal = 1,  // results, headings
    eMsgGreen = 2,
    eMsgError = 3,  // errors and usage messages
    eMsgBlue2 = 500,
    eMsgNormal2 = 501,
    eMsgGreen2 = 502,
    eMsgError2 = 503,
    eMsgEcho = 1000,            // a command line as it was run
    eMsgObjectProperty = 1001,  // a listed property holding an object pointer
    eMsgProperty = 1002,        // any other listed property
    eMsgSubDomain = 1003,       // a listed sub-domain
  };

  // The window's controls, as ids of its model.
  struct Controls {
    int tabs = 0;
    int output = 0;
    int input = 0;
    int scriptInput = 0;
    int scriptErrors = 0;
    int compile = 0;
    int execute = 0;
    int classBrowser = 0;
  };

  // Scripts that run scripts stop at this depth; a running script is never started again inside
  // itself, so that the work of a script is bounded as well as its depth.
  static constexpr Long kMaxScriptNesting = 32;

  CControlCenter();
  ~CControlCenter() override;
  CControlCenter(const CControlCenter&) = delete;
  CControlCenter& operator=(const CControlCenter&) = delete;

  const char* GetName() override { return "CControlCenter"; }
  ULong GetImplID() override { return implID; }

  // ICommand: "ls", "rm", "ExecScript", "ExecLine", "Toggle", "Iterate", "CreateProperty" and
  // "RegisterDirectory", each with its parameters.
  void Exec(const char* line) override;
  // Runs every non-empty line of a file of the virtual file system.
  void ExecScript(const char* file);
  void Toggle(const char* key);
  // Steps a number to the value after its current one in `values`.
  void Iterate(const char* key, const float* values, Long count);
  // Publishes and removes the console's command properties.
  void RegisterFunctions();
  void UnregisterFunctions();

  // Writes one line into the log; a text longer than 1022 characters is cut.
  void Log(MsgType type, const char* source, const char* format, ...) __attribute__((format(printf, 4, 5)));

  Platform::CToolWindow& GetWindow() { return *m_window; }
  const Controls& GetControls() const { return m_controls; }

private:
  class CWindowEvents;
  friend class CWindowEvents;

  // The window.
  void CreateMainWindow();
  void CreateControls();
  void InitializeFont();
  void AdjustLayout(int width, int height);
  void TabControlVisibility(int tab);
  void ShowSmallTalk(bool show);
  void PublishWindowHandle();
  void WithdrawWindowHandle();
  bool OnKey(int control, Platform::ToolKey key);
  void OnButton(int button);
  bool OnClose();

  // The command line.
  void RunTypedLine(const std::string& line);
  void BrowseHistory(const char* entry);
  void CompleteInput();

  // The script tab.
  bool FetchScriptEngine();
  void CompileSelection();
  void ExecuteSelection();

  // The line interpreter.
  void ParseCmd(const char* line);
  void EchoLine(const char* line);
  void Assign(const char* key, const char* rest);
  // `after` is the line after the key: nothing, or the arguments in parentheses.
  void Execute(const char* key, const char* after);
  bool CompleteCmd(const char* line, std::string& completion, bool list);
  void ListCandidates(CPropertyDomain& domain, const std::string& prefix);
  static bool SmallestMatch(std::string& common, const std::string& candidate);
  static const char* FindLast(const char* text, const char* sought, Long& position);
  static bool Property2String(std::string& text, CProperty& property);
  static bool String2Property(CProperty& property, const std::string& text);

  // The console's commands.
  void ListDomain(const char* name);
  void RemoveProperty(const char* key);
  void ExecLine(const CSimpleParser& parameters);
  void ToggleCommand(const CSimpleParser& parameters);
  void IterateCommand(const CSimpleParser& parameters);
  void CreateProperty(const CSimpleParser& parameters);
  void RegisterDirectory(const char* directory);
  void ToggleBool(const char* key, CProperty& property);
  static MsgType ListedType(const CProperty& property);
  // Logs a command's failure; a critical failure goes on up.
  void ReportFailure(const char* what, const CException& failure);

  AutoPtr<IScript> m_script;
  std::unique_ptr<CWindowEvents> m_events;
  std::unique_ptr<Platform::CToolWindow> m_window;
  Platform::CToolWindow* m_mainWindow = nullptr;  // published as "ControlCenter.hWnd"
  bool m_publishedHandle = false;
  Controls m_controls;
  bool m_echo = true;
  char m_message[1024];
  char m_source[1024];
  char m_indentation[256];
  Long m_indentationDepth = 0;
  int m_currentTab = 0;
  std::unique_ptr<CCommandHistory> m_history;
  std::vector<std::string> m_runningScripts;  // the files of the running scripts, outermost first
};

}  // namespace Varnoth::Core
