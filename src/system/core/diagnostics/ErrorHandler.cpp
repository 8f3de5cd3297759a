#include "ErrorHandler.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "ConfigSystem.h"
#include "Kernel.h"
#include "Logger.h"
#include "Platform/CodePage.h"
#include "Platform/Dialogs.h"
#include "StackWalker.h"
#include "diagnostics/ErrorReport.h"

namespace {

constexpr std::size_t kFormatSize = 16384;
constexpr const char kCutMarker[] = "[...]";
constexpr std::size_t kCutMarkerLength = sizeof(kCutMarker) - 1;

// Static so that formatting works on the failure path without the memory manager. The scratch
// buffer is separate so that an argument may be the previous result.
char g_formatScratch[kFormatSize];
char g_formatted[kFormatSize];

// Writes the first `keep` characters of `text` at `end`, followed by the cut marker.
void WriteCut(char* end, const char* text, std::size_t keep) {
  std::memcpy(end, text, keep);
  std::memcpy(end + keep, kCutMarker, kCutMarkerLength + 1);
}

// Copies a text of `length` characters into a field of `capacity`; a text that does not fit keeps
// its first capacity-6 characters and the marker (a field too small for the marker just cuts).
void CopyBounded(char* field, std::size_t capacity, const char* text, std::size_t length) {
  if (capacity == 0) return;
  if (length < capacity) {
    std::memcpy(field, text, length);
    field[length] = '\0';
  } else if (capacity > kCutMarkerLength) {
    WriteCut(field, text, capacity - 1 - kCutMarkerLength);
  } else {
    std::memcpy(field, text, capacity - 1);
    field[capacity - 1] = '\0';
  }
}

// Windows-1252 to UTF-16 and back, each into a static buffer of 1024 units.
char16_t g_wideText[1024];
char g_narrowText[1024];

}  // namespace

extern "C" const char* Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(g_formatScratch, kFormatSize, format, args);
  va_end(args);
  // The scratch holds at most kFormatSize-1 characters; the full length decides whether to cut.
  CopyBounded(g_formatted, kFormatSize, g_formatScratch, length > 0 ? static_cast<std::size_t>(length) : 0);
  return g_formatted;
}

extern "C" const char16_t* ToChar16(const char* text) {
  std::size_t length = 0;
  for (; text != nullptr && text[length] != '\0' && length < 1023; ++length) {
    // Every Windows-1252 character is one UTF-16 unit.
    g_wideText[length] = static_cast<char16_t>(Varnoth::Platform::CodePageToUnicode(static_cast<unsigned char>(text[length])));
  }
  g_wideText[length] = u'\0';
  return g_wideText;
}

extern "C" const char* ToChar8(const char16_t* text) {
  std::size_t length = 0;
  for (; text != nullptr && text[length] != u'\0' && length < 1023; ++length) {
    unsigned char byte = '?';
    Varnoth::Platform::UnicodeToCodePage(text[length], byte);
    g_narrowText[length] = static_cast<char>(byte);
  }
  g_narrowText[length] = '\0';
  return g_narrowText;
}

namespace Varnoth {
namespace Core {

void StoreUnavailableTrace(char* field, std::size_t capacity, const CException& failure) {
  BoundedCopy(field, capacity, "[StackTrace unavailable: ");
  BoundedAppend(field, capacity, failure.GetDescription());
  BoundedAppend(field, capacity, "]");
}

void BoundedCopy(char* field, std::size_t capacity, const char* text) {
  if (text == nullptr) text = "";
  CopyBounded(field, capacity, text, std::strlen(text));
}

void BoundedAppend(char* field, std::size_t capacity, const char* text) {
  if (text == nullptr) return;
  std::size_t used = std::strlen(field);
  std::size_t room = capacity - 1 - used;
  std::size_t length = std::strlen(text);
  char* end = field + used;
  if (length <= room) {
    std::memcpy(end, text, length + 1);
  } else if (room > 15) {
    WriteCut(end, text, room - 6);
  } else {
    std::memcpy(end, text, room);
    end[room] = '\0';
  }
}

__attribute__((noinline)) CException::CException(const char* description, bool withStackTrace,
                                                  const char* stackTrace, const char* file, ULong line) {
  BoundedCopy(m_description, DescSize, description);
  if (withStackTrace) {
    // The walk may raise and format texts of its own, which would overwrite a description that
    // lives in Format's buffer: the notice is made from a copy taken first.
    static char passedIn[kFormatSize];
    CopyBounded(passedIn, kFormatSize, description != nullptr ? description : "", std::strlen(description != nullptr ? description : ""));
    description = passedIn;
    // The trace starts at the function that called the one constructing this exception. A walker
    // that cannot start must not replace the error being built.
    try {
      BoundedCopy(m_stackTrace, StackTraceSize, CStackWalker::GetInstance().GetStack(1));
    } catch (const CException& failure) {
      StoreUnavailableTrace(m_stackTrace, StackTraceSize, failure);
    }
  } else if (stackTrace != nullptr) {
    BoundedCopy(m_stackTrace, StackTraceSize, stackTrace);
  } else {
    BoundedCopy(m_stackTrace, StackTraceSize, "[StackTrace disabled in this error]");
  }
  m_miniDumpFile[0] = '\0';

  ILogger* logger = CKernel::GetInstance().GetLogger();
  if (logger != nullptr) {
    const char* text = description != nullptr ? description : "";
    const char* notice = file != nullptr
                             ? Format("Exception Thrown [File: %s, Line: %d\n   - %s", file, static_cast<int>(line), text)
                             : Format("Exception Thrown\n   - %s", text);
    logger->Log(ILogger::eMsgError, "", "%s", notice);
  }
}

CException::CException(const CException& other) : CBaseObject(other) { CopyTexts(other); }

CException& CException::operator=(const CException& other) {
  CBaseObject::operator=(other);
  if (this != &other) CopyTexts(other);
  return *this;
}

CException::~CException() = default;

void CException::CopyTexts(const CException& other) {
  m_critical = other.m_critical;
  std::memcpy(m_description, other.m_description, DescSize);
  std::memcpy(m_stackTrace, other.m_stackTrace, StackTraceSize);
  std::memcpy(m_miniDumpFile, other.m_miniDumpFile, MiniDumpFileSize);
}

void CException::SetMiniDumpFile(const char* path) { BoundedCopy(m_miniDumpFile, MiniDumpFileSize, path); }

void CException::RefineDescription(const char* text) {
  char old[DescSize];
  BoundedCopy(old, DescSize, m_description);
  BoundedCopy(m_description, DescSize, text);
  BoundedAppend(m_description, DescSize, "\n");
  BoundedAppend(m_description, DescSize, old);
}

}  // namespace Core

namespace {

// The assertion being reported; its texts belong to the caller.
struct CurrentAssertion {
  const char* expression = "";
  const char* file = "";
  const char* function = "";
  Long line = 0;
  const char* stackTrace = "";
} g_assertion;

const Core::CException* g_currentException = nullptr;

Core::CConfigSystem* Config() { return Core::CKernel::GetInstance().GetConfigSystem(); }

// False only when "Kernel.bInteractive" exists and says so.
bool IsInteractive() {
  Core::CConfigSystem* config = Config();
  if (config == nullptr || !config->ExistProperty("Kernel.bInteractive")) return true;
  Core::CProperty& property = config->GetProperty("Kernel.bInteractive");
  return property.GetType() != typeid(bool) || property.GetValue<bool>();
}

// The application's main window when the window layer has published it, else the focus window.
void* DialogParent() {
  Core::CConfigSystem* config = Config();
  if (config != nullptr && config->ExistProperty("Kelm.hWnd")) {
    Core::CProperty& property = config->GetProperty("Kelm.hWnd");
    if (property.GetType() == typeid(void*)) return property.GetValue<void*>();
  }
  return Platform::GetFocusWindow();
}

void LogAssertion(const char* userMessage) {
  ILogger* logger = Core::CKernel::GetInstance().GetLogger();
  if (logger == nullptr) return;
  logger->CreateSection("Varnoth Assert", ILogger::eMsgError);
  logger->Log(ILogger::eMsgError, "", "%s", "");
  if (userMessage != nullptr) logger->Log(ILogger::eMsgError, "", "%s", Format("User message: %s", userMessage));
  logger->Log(ILogger::eMsgError, "", "Assert: %s", g_assertion.expression);
  logger->Log(ILogger::eMsgError, "", "FileName: %s", g_assertion.file);
  logger->Log(ILogger::eMsgError, "", "Line: %d", static_cast<int>(g_assertion.line));
  logger->Log(ILogger::eMsgError, "", "FuncName: %s", g_assertion.function);
  logger->Log(ILogger::eMsgError, "", "%s", g_assertion.stackTrace);
  logger->EndSection(ILogger::eMsgError);
}

// A breakpoint with no debugger attached would end the process: then it is only logged.
void BreakIntoDebugger() {
  if (Platform::IsDebuggerAttached()) {
    Platform::DebugBreak();
    return;
  }
  if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
    logger->Log(ILogger::eMsgError, "", "%s", "Break requested with no debugger attached; ignored");
  }
}

// Logs the current assertion, then asks the person at the screen what to do.
Long ReportAssertion(const char* expression, const char* file, const char* function, Long line,
                     const char* stackTrace, const char* userMessage) {
  g_assertion = CurrentAssertion{expression, file, function, line, stackTrace};
  LogAssertion(userMessage);
  if (!IsInteractive()) Raise("Assert Error");

  Platform::AssertionDialogContent content;
  content.program = Platform::GetProgramPath();
  content.file = file;
  content.function = function;
  content.line = line;
  content.expression = expression;
  content.stackTrace = stackTrace;
  switch (Platform::GetDialogProvider().ShowAssertionDialog(content, DialogParent())) {
    case Platform::kAssertAbort:
      Raise("Assert Abort");
    case Platform::kAssertBreak:
      BreakIntoDebugger();
      return 0;
    case Platform::kAssertIgnoreAlways:
      return 1;
    default:
      return 0;
  }
}

const char* UnavailableTrace(const Core::CException& failure) {
  static char trace[1024];
  Core::StoreUnavailableTrace(trace, sizeof trace, failure);
  return trace;
}

// The trace of the code that called the assertion operation calling this.
__attribute__((noinline)) const char* AssertionTrace() {
  try {
    return Core::CStackWalker::GetInstance().GetStack(1);
  } catch (const Core::CException& failure) {
    return UnavailableTrace(failure);
  }
}

}  // namespace

__attribute__((noinline)) Long CErrorHandler::VarnothAssert(const char* expression, const char* file,
                                                            const char* function, Long line) {
  return ReportAssertion(expression, file, function, line, AssertionTrace(), nullptr);
}

__attribute__((noinline)) Long CErrorHandler::VarnothAssertMessage(const char* expression, const char* file,
                                                                   const char* function, Long line,
                                                                   const char* message) {
  char kept[1024];
  Core::BoundedCopy(kept, sizeof kept, message);
  return ReportAssertion(expression, file, function, line, AssertionTrace(), kept);
}

void CErrorHandler::ShowMessageBox(const char* caption, const char* text) {
  if (!IsInteractive()) return;
  Platform::GetDialogProvider().ShowMessageBox(caption, text, DialogParent());
}

void CErrorHandler::ShowExceptionInfo(const Core::CException& exception) {
  if (!IsInteractive()) return;
  g_currentException = &exception;
  const char* dump = exception.GetMiniDumpFile();
  const char* header = dump[0] == '\0'
                           ? "Unhandled Varnoth Exception catched"
                           : Format("Unhandled Varnoth Exception catched. A minidump was created in %s", dump);
  Platform::IDialogProvider& dialogs = Platform::GetDialogProvider();
  void* parent = DialogParent();
  if (dialogs.ShowExceptionNotice(header, exception.GetDescription(), parent) != Platform::kNoticeSendReport) return;
  // The report dialog's close box sends nothing.
  std::string userText;
  if (dialogs.ShowReportDialog(userText, parent) != Platform::kReportSend) return;
  if (!Core::SendErrorReport(*g_currentException, userText.c_str())) {
    ShowMessageBox("Error report", "The error report could not be sent.");
  }
}

__attribute__((noinline)) void CErrorHandler::VarnothError(const char* message, const char* file, ULong line) {
  throw Core::CException(message, true, nullptr, file, line);
}

}  // namespace Varnoth
