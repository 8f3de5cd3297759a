/*
 * Builds the engine's dialogs and shows them on the desktop, or prints them when nobody is there
 * to answer. Message boxes, exception notices and questions start as a MessageBoxRequest from the
 * same builders in both providers. The desktop provider hands it to Present, which tries GTK, then
 * SDL, then standard error, while the non-interactive one prints it and returns a fixed answer.
 * GetDialogProvider chooses between the two on each call, unless SetDialogProvider has put another
 * in their place.
 */
#include "Platform/Dialogs.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "GtkMessageBox.h"
#include "Platform/Environment.h"
#include "Platform/Window.h"
#include "ReportDialog.h"
#include "SdlMessageBox.h"

namespace Varnoth::Platform {

namespace {

// Everything the exception notice says, below its caption "Unhandled Varnoth Exception!".
std::string NoticeText(const char* header, const char* description) {
  return std::string(header) + "\n\nError Description\n" + description +
         "\n\nWe have created an error report that you cand send us. We will treat this report as confidential "
         "and anonymous";
}

// The last two values answer for a user who picks no button: kAssertIgnore is the returnAnswer and
// kDialogClosed the closeAnswer, so callers must handle kDialogClosed besides the four buttons.
MessageBoxRequest AssertionRequest(const AssertionDialogContent& content) {
  return {MessageBoxKind::Warning,
          "Varnoth Assertion Failed!",
          std::string("Program: ") + content.program + "\nFile: " + content.file + "\nFunction: " + content.function +
              "\nLine: " + std::to_string(content.line) + "\nExpression: " + content.expression + "\n\n" +
              content.stackTrace,
          {{"Abort", kAssertAbort},
           {"Break", kAssertBreak},
           {"Ignore", kAssertIgnore},
           {"Ignore Always", kAssertIgnoreAlways}},
          kAssertIgnore,
          kDialogClosed};
}

MessageBoxRequest MessageRequest(const char* caption, const char* text, MessageBoxIcon icon) {
  // An icon that is neither Warning nor Information gives an error box.
  const MessageBoxKind kind = icon == MessageBoxIcon::Warning       ? MessageBoxKind::Warning
                              : icon == MessageBoxIcon::Information ? MessageBoxKind::Information
                                                                    : MessageBoxKind::Error;
  // The button and both fallback answers are 0, so the result tells nothing and the callers drop
  // it.
  return {kind, caption, text, {{"OK", 0}}, 0, 0};
}

// Both fallback answers are kNoticeClose, so a report is agreed to only by pressing its button.
MessageBoxRequest NoticeRequest(const char* header, const char* description) {
  return {MessageBoxKind::Error,
          "Unhandled Varnoth Exception!",
          NoticeText(header, description),
          {{"Send Error Report", kNoticeSendReport}, {"Close", kNoticeClose}},
          kNoticeClose,
          kNoticeClose};
}

// The affirmative answer stands last, at the right.
MessageBoxRequest QuestionRequest(const char* caption, const char* text) {
  // The fallbacks differ: an unattended run returns returnAnswer, which is yes, while a desktop
  // box that is closed or cannot be shown gives closeAnswer, which is no.
  return {MessageBoxKind::Question, caption, text, {{"No", kAnswerNo}, {"Yes", kAnswerYes}}, kAnswerYes, kAnswerNo};
}

void PrintMessageBox(const MessageBoxRequest& request) {
  std::fprintf(stderr, "%s\n%s\n", request.title.c_str(), request.text.c_str());
}

// The desktop's own box where GTK runs, SDL's where GTK cannot open the display, standard error
// where there is no display; a box that cannot be shown answers as its close box does.
int Present(const MessageBoxRequest& request, void* parent) {
  int answer = request.closeAnswer;
  // Each call returns true once its box was shown, so SDL is tried only after GTK has failed.
  if (ShowGtkMessageBox(request, parent, answer) || ShowSdlMessageBox(request, parent, answer)) return answer;
  PrintMessageBox(request);
  // Taken from the request again, so that nothing a failed attempt left in `answer` can get out.
  return request.closeAnswer;
}

// Prints each dialog to stderr and answers with its default: nobody is there to choose.
class CNonInteractiveDialogs : public IDialogProvider {
public:
  int ShowAssertionDialog(const AssertionDialogContent& content, void*) override {
    std::fprintf(stderr, "Varnoth Assertion Failed!\nFile: %s\nFunction: %s\nLine: %d\nExpression: %s\n%s\n",
                 content.file, content.function, static_cast<int>(content.line), content.expression,
                 content.stackTrace);
    return kAssertIgnore;
  }
  void ShowMessageBox(const char* caption, const char* text, void*) override {
    PrintMessageBox(MessageRequest(caption, text, MessageBoxIcon::Error));
  }
  int ShowExceptionNotice(const char* header, const char* description, void*) override {
    MessageBoxRequest notice = NoticeRequest(header, description);
    PrintMessageBox(notice);
    return notice.returnAnswer;
  }
  int ShowReportDialog(std::string&, void*) override {
    std::fprintf(stderr, "%s\n", CReportDialog::kPrompt);
    // The description string stays as the caller passed it.
    return kDialogClosed;
  }
  int AskQuestion(const char* caption, const char* text, void*) override {
    MessageBoxRequest question = QuestionRequest(caption, text);
    PrintMessageBox(question);
    return question.returnAnswer;
  }
};

// The desktop's dialogs.
class CDesktopDialogs : public IDialogProvider {
public:
  int ShowAssertionDialog(const AssertionDialogContent& content, void* parent) override {
    return Present(AssertionRequest(content), parent);
  }
  void ShowMessageBox(const char* caption, const char* text, void* parent) override {
    ShowMessageBoxWithIcon(caption, text, MessageBoxIcon::Error, parent);
  }
  void ShowMessageBoxWithIcon(const char* caption, const char* text, MessageBoxIcon icon, void* parent) override {
    Present(MessageRequest(caption, text, icon), parent);
  }
  int ShowExceptionNotice(const char* header, const char* description, void* parent) override {
    return Present(NoticeRequest(header, description), parent);
  }
  // A tool window: a message box has no text box. It belongs to no window of the engine's.
  int ShowReportDialog(std::string& description, void*) override {
    CReportDialog dialog;
    return dialog.Run(description);
  }
  int AskQuestion(const char* caption, const char* text, void* parent) override {
    // Folds every result other than kAnswerYes into kAnswerNo, so callers see just two values.
    return Present(QuestionRequest(caption, text), parent) == kAnswerYes ? kAnswerYes : kAnswerNo;
  }
};

// Null means that GetDialogProvider chooses. The provider is not owned: whoever sets it must keep
// it alive until it is replaced or reset to null.
IDialogProvider* g_provider = nullptr;

}  // namespace

IDialogProvider& GetDialogProvider() {
  static CNonInteractiveDialogs nonInteractive;
  static CDesktopDialogs desktop;
  // A provider that was set wins even in a non-interactive run. The environment is read again on
  // each call, so the choice is not fixed at the first one.
  if (g_provider != nullptr) return *g_provider;
  if (IsNonInteractive()) return nonInteractive;
  return desktop;
}

void SetDialogProvider(IDialogProvider* provider) { g_provider = provider; }

void* GetFocusWindow() { return GetFocusedAppWindow(); }

const char* GetProgramPath() {
  static char path[4096];
  // readlink writes no terminator, hence the byte held back. On failure it returns -1 and the path
  // becomes the empty string.
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  path[length > 0 ? length : 0] = '\0';
  return path;
}

bool IsDebuggerAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The kernel writes the tracer's process id here, 0 for none. The prefix has 10 characters and
    // stoi skips the tab after it: "TracerPid:\t4211" gives 4211, so true.
    if (line.rfind("TracerPid:", 0) == 0) return std::stoi(line.substr(10)) != 0;
  }
  return false;
}

// Without a debugger or a handler, SIGTRAP ends the process.
void DebugBreak() { std::raise(SIGTRAP); }

}  // namespace Varnoth::Platform
