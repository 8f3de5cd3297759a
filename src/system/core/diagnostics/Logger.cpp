#include "Logger.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "ErrorHandler.h"
#include "diagnostics/LoggerProtocol.h"
#include "Platform/LocalSocket.h"
#include "Platform/Process.h"

namespace Varnoth::Core {

using namespace LoggerProtocol;

namespace {

// Relative to the working directory: the run tree holds the tool there.
constexpr const char kToolProgram[] = "VarnothEngine//Tools//Loggers//Skrivel//skrivel";
constexpr int kConnectAttempts = 10;
constexpr ULong kAttemptWaitMs = 100;

// A formatted line is cut to 1022 characters; the newline makes it at most 1023.
constexpr std::size_t kFormatArea = kTextSize - 1;
// A section name keeps at most 1022 characters, a longer one 1017 and "[...]".
constexpr std::size_t kSectionNameCapacity = kTextSize - 1;

void FormatLine(char (&text)[kTextSize], const char* format, va_list args) {
  int length = std::vsnprintf(text, kFormatArea, format, args);
  std::size_t used = length < 0 ? 0 : std::min(static_cast<std::size_t>(length), kFormatArea - 1);
  text[used] = '\n';
  text[used + 1] = '\0';
}

}  // namespace

CLogger::CLogger() { OpenLoggerWindow(); }

CLogger::CLogger(const CLogger& other)
    : CObject(other), m_toolWindow(other.m_toolWindow), m_sectionDepth(other.m_sectionDepth) {}

CLogger& CLogger::operator=(const CLogger& other) {
  CObject::operator=(other);
  m_toolWindow = other.m_toolWindow;
  m_sectionDepth = other.m_sectionDepth;
  return *this;
}

CLogger::~CLogger() {
  if (m_toolWindow) SendRequest(*m_toolWindow, eAttach, kDetach);
}

std::shared_ptr<Platform::CLocalChannel> CLogger::GetLoggerHWND() {
  std::string address;
  if (!GetToolAddress(address)) return nullptr;
  std::shared_ptr<Platform::CLocalChannel> tool = Platform::CLocalChannel::Connect(address);
  if (!tool) return nullptr;
  if (SendRequest(*tool, eIdentify, 0) != kIdentification) return nullptr;
  if (SendRequest(*tool, eAttach, Platform::CurrentProcessId()) != kAcknowledge) return nullptr;
  return tool;
}

// The tool prints into a terminal and has no window to bring forward.
void CLogger::OpenLoggerWindow() {
  m_toolWindow = GetLoggerHWND();
  if (m_toolWindow) return;
  Platform::StartProgram(kToolProgram);  // a failure shows as ten unanswered attempts
  for (int attempt = 0; attempt < kConnectAttempts && !m_toolWindow; ++attempt) {
    Platform::SleepMilliseconds(kAttemptWaitMs);
    m_toolWindow = GetLoggerHWND();
  }
}

void CLogger::CheckReply(ULong reply) {
  if (reply != kAcknowledge) m_toolWindow.reset();
}

void CLogger::CreateSection(const char* name, MsgType type) {
  if (m_toolWindow) {
    LoggerRecord record;
    record.depth = m_sectionDepth;
    record.type = type;
    BoundedCopy(record.text, kSectionNameCapacity, name);
    CheckReply(SendRecord(*m_toolWindow, eOpenSection, record));
  }
  ++m_sectionDepth;
}

// The depth is a plain counter: an unmatched end sends and keeps a negative depth.
void CLogger::EndSection(MsgType type) {
  --m_sectionDepth;
  if (!m_toolWindow) return;
  LoggerRecord record;
  record.depth = m_sectionDepth;
  record.type = type;
  CheckReply(SendRecord(*m_toolWindow, eCloseSection, record));
}

void CLogger::Log(const char* firstLabel, MsgType type, const char* secondLabel, const char* format, ...) {
  char text[kTextSize];
  va_list args;
  va_start(args, format);
  FormatLine(text, format, args);
  va_end(args);
  DoLog(firstLabel, type, secondLabel, text);
}

void CLogger::Log(MsgType type, const char* secondLabel, const char* format, ...) {
  char text[kTextSize];
  va_list args;
  va_start(args, format);
  FormatLine(text, format, args);
  va_end(args);
  DoLog("", type, secondLabel, text);
}

// A log line is never checked: a tool that has gone loses it, and the next section finds out.
void CLogger::DoLog(const char* firstLabel, MsgType type, const char* secondLabel, const char* text) {
  if (!m_toolWindow) return;
  LoggerRecord record;
  record.depth = m_sectionDepth;
  record.type = type;
  BoundedCopy(record.firstLabel, kLabelSize, firstLabel);
  BoundedCopy(record.secondLabel, kLabelSize, secondLabel);
  BoundedCopy(record.text, kTextSize, text);
  SendRecord(*m_toolWindow, eLogLine, record);
}

void CLogger::Clear() {
  if (m_toolWindow) CheckReply(SendRequest(*m_toolWindow, eClear, 0));
}

void CLogger::ToForeground(void* window) {
  if (m_toolWindow) SendRequest(*m_toolWindow, eToForeground, reinterpret_cast<std::uintptr_t>(window));
}

}  // namespace Varnoth::Core
