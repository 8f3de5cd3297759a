#include "Platform/Dialogs.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "Platform/Environment.h"
#include "Platform/Window.h"
#include "ReportDialog.h"

namespace Varnoth::Platform {

namespace {

// Everything the exception notice says, below its caption "Unhandled Varnoth Exception!".
std::string NoticeText(const char* header, const char* description) {
  return std::string(header) + "\n\nError Description\n" + description +
         "\n\nWe have created an error report that you cand send us. We will treat this report as confidential "
         "and anonymous";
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
    std::fprintf(stderr, "%s\n%s\n", caption, text);
  }
  int ShowExceptionNotice(const char* header, const char* description, void*) override {
    std::fprintf(stderr, "Unhandled Varnoth Exception!\n%s\n", NoticeText(header, description).c_str());
    return kNoticeClose;
  }
  int ShowReportDialog(std::string&, void*) override {
    std::fprintf(stderr, "%s\n", CReportDialog::kPrompt);
    return kDialogClosed;
  }
  int AskQuestion(const char* caption, const char* text, void*) override {
    std::fprintf(stderr, "%s\n%s\n", caption, text);
    return kAnswerYes;
  }
};

// The desktop's message boxes. A dialog that cannot be shown answers as its close box does.
class CDesktopDialogs : public IDialogProvider {
public:
  int ShowAssertionDialog(const AssertionDialogContent& content, void* parent) override {
    std::string text = std::string("Program: ") + content.program + "\nFile: " + content.file +
                       "\nFunction: " + content.function + "\nLine: " + std::to_string(content.line) +
                       "\nExpression: " + content.expression + "\n\n" + content.stackTrace;
    const SDL_MessageBoxButtonData buttons[] = {
        {0, kAssertAbort, "Abort"},
        {0, kAssertBreak, "Break"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kAssertIgnore, "Ignore"},
        {0, kAssertIgnoreAlways, "Ignore Always"},
    };
    return Show(SDL_MESSAGEBOX_WARNING, "Varnoth Assertion Failed!", text, buttons, 4, parent);
  }
  void ShowMessageBox(const char* caption, const char* text, void* parent) override {
    ShowMessageBoxWithIcon(caption, text, MessageBoxIcon::Error, parent);
  }
  void ShowMessageBoxWithIcon(const char* caption, const char* text, MessageBoxIcon icon, void* parent) override {
    const SDL_MessageBoxButtonData ok[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "OK"}};
    const Uint32 kind = icon == MessageBoxIcon::Warning       ? SDL_MESSAGEBOX_WARNING
                        : icon == MessageBoxIcon::Information ? SDL_MESSAGEBOX_INFORMATION
                                                              : SDL_MESSAGEBOX_ERROR;
    Show(kind, caption, text, ok, 1, parent);
  }
  int ShowExceptionNotice(const char* header, const char* description, void* parent) override {
    const SDL_MessageBoxButtonData buttons[] = {
        {0, kNoticeSendReport, "Send Error Report"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNoticeClose, "Close"},
    };
    return Show(SDL_MESSAGEBOX_ERROR, "Unhandled Varnoth Exception!", NoticeText(header, description), buttons, 2,
                parent);
  }
  // A tool window: a message box has no text box. It belongs to no window of the engine's.
  int ShowReportDialog(std::string& description, void*) override {
    CReportDialog dialog;
    return dialog.Run(description);
  }
  int AskQuestion(const char* caption, const char* text, void* parent) override {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kAnswerYes, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAnswerNo, "No"},
    };
    // SDL's boxes have no question icon; the information icon is the nearest.
    int pressed = Show(SDL_MESSAGEBOX_INFORMATION, caption, text, buttons, 2, parent);
    return pressed == kAnswerYes ? kAnswerYes : kAnswerNo;
  }

private:
  static int Show(Uint32 kind, const char* title, const std::string& text, const SDL_MessageBoxButtonData* buttons,
                  int count, void* parent) {
    SDL_MessageBoxData box{};
    box.flags = kind;
    box.window = static_cast<SDL_Window*>(GetNativeWindow(parent));
    box.title = title;
    box.message = text.c_str();
    box.numbuttons = count;
    box.buttons = buttons;
    int pressed = kDialogClosed;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return kDialogClosed;
    return pressed;
  }
};

IDialogProvider* g_provider = nullptr;

}  // namespace

IDialogProvider& GetDialogProvider() {
  static CNonInteractiveDialogs nonInteractive;
  static CDesktopDialogs desktop;
  if (g_provider != nullptr) return *g_provider;
  if (IsNonInteractive()) return nonInteractive;
  return desktop;
}

void SetDialogProvider(IDialogProvider* provider) { g_provider = provider; }

void* GetFocusWindow() { return GetFocusedAppWindow(); }

const char* GetProgramPath() {
  static char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  path[length > 0 ? length : 0] = '\0';
  return path;
}

bool IsDebuggerAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("TracerPid:", 0) == 0) return std::stoi(line.substr(10)) != 0;
  }
  return false;
}

void DebugBreak() { std::raise(SIGTRAP); }

}  // namespace Varnoth::Platform
