#include "ErrorHandler.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Kernel.h"
#include "Logger.h"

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
// its first capacity-6 characters and the marker.
void CopyBounded(char* field, std::size_t capacity, const char* text, std::size_t length) {
  if (length < capacity) {
    std::memcpy(field, text, length);
    field[length] = '\0';
  } else {
    WriteCut(field, text, capacity - 6);
  }
}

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

namespace Varnoth {
namespace Core {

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

CException::CException(const char* description, bool withStackTrace, const char* stackTrace,
                       const char* file, ULong line) {
  BoundedCopy(m_description, DescSize, description);
  if (withStackTrace) {
    // The stack walker fills this in once it is part of Core.
    BoundedCopy(m_stackTrace, StackTraceSize, "[StackTrace unavailable: no stack walker]");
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

void CErrorHandler::VarnothError(const char* message, const char* file, ULong line) {
  throw Core::CException(message, true, nullptr, file, line);
}

}  // namespace Varnoth
