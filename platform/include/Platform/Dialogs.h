#pragma once
// Modal dialogs and message boxes. Every dialog of the engine goes through one provider, so that
// tests can answer them and a run without a person never blocks.
#include <string>

#include "VarnothTypes.h"

namespace Varnoth::Platform {

// What the assertion dialog shows.
struct AssertionDialogContent {
  const char* program = "";  // full path of the running program
  const char* file = "";
  const char* function = "";
  Long line = 0;
  const char* expression = "";
  const char* stackTrace = "";
};

// The assertion dialog's results: the button pressed, or kDialogClosed for the close box or a
// dialog that could not be shown.
enum AssertionAnswer : int {
  kAssertAbort = 0,
  kAssertBreak = 1,
  kAssertIgnore = 2,
  kAssertIgnoreAlways = 3,
};
constexpr int kDialogClosed = -1;

// The exception notice's results.
enum NoticeAnswer : int {
  kNoticeClose = 0,
  kNoticeSendReport = 1,
};

// The report dialog's result besides kDialogClosed (its close box, or a dialog that cannot be shown).
enum ReportAnswer : int {
  kReportSend = 0,
};

// The Yes/No question's results.
enum QuestionAnswer : int {
  kAnswerNo = 0,
  kAnswerYes = 1,
};

enum class MessageBoxIcon { Error, Warning, Information };

class IDialogProvider {
public:
  virtual ~IDialogProvider() = default;
  // `parent` is the window the dialog belongs to (a WindowHandle of Platform/Window.h), or null; a
  // handle of a window that no longer exists counts as null.
  virtual int ShowAssertionDialog(const AssertionDialogContent& content, void* parent) = 0;
  // A box with the error icon and an OK button.
  virtual void ShowMessageBox(const char* caption, const char* text, void* parent) = 0;
  // The same box with another icon; a provider that shows only one kind shows the error box.
  virtual void ShowMessageBoxWithIcon(const char* caption, const char* text, MessageBoxIcon icon, void* parent) {
    (void)icon;
    ShowMessageBox(caption, text, parent);
  }
  // The exception notice: the header, the description and an offer to send an error report
  // ("Send Error Report", "Close"); its default is Close.
  virtual int ShowExceptionNotice(const char* header, const char* description, void* parent) = 0;
  // The report dialog: asks what the user was doing before the crash in a multi-line box and ends
  // with kReportSend and the text typed (Windows-1252), or with kDialogClosed, which sends nothing
  // and is also its default. A provider that cannot show it answers kDialogClosed.
  virtual int ShowReportDialog(std::string& description, void* parent) {
    (void)description;
    (void)parent;
    return kDialogClosed;
  }
  // A question with a question icon and the buttons Yes (the default) and No; a box that is closed
  // or cannot be shown answers No.
  virtual int AskQuestion(const char* caption, const char* text, void* parent) = 0;
};

// The provider in use: the desktop's dialogs, or with VARNOTH_NONINTERACTIVE=1 a provider that
// prints to stderr and takes each dialog's default answer. The desktop's dialogs are modal GTK
// windows on the main thread wherever a display is present (no window manager needed), SDL's boxes
// where GTK cannot open the display or on other threads, and otherwise they are printed to stderr.
// While one is up the tool windows keep running; the program's window messages wait.
IDialogProvider& GetDialogProvider();
// Replaces the provider (tests answer dialogs this way); null restores the default one.
void SetDialogProvider(IDialogProvider* provider);

// The window that has the keyboard focus in this program (a WindowHandle), or null.
void* GetFocusWindow();

// The full path of the running program.
const char* GetProgramPath();

// True while a debugger is attached to this process.
bool IsDebuggerAttached();
// Stops in the attached debugger.
void DebugBreak();

}  // namespace Varnoth::Platform
