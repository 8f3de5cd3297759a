#pragma once
// The failure path: every unrecoverable condition is raised through CErrorHandler::VarnothError,
// which builds a CException with the message and its source position, logs it and throws it.
#include <cstddef>
#include <source_location>

#include "BaseObject.h"

// printf-style formatting into a buffer that the next call overwrites. An argument may be the
// text the previous call returned.
extern "C" const char* Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Windows-1252 text to UTF-16 and back, into buffers that the next call overwrites; at most 1023 units.
extern "C" const char16_t* ToChar16(const char* text);
extern "C" const char* ToChar8(const char16_t* text);

namespace Varnoth {

namespace Core {

// Copies a text into a field of `capacity` (at least 16) characters. A text that does not fit keeps
// its first capacity-6 characters followed by "[...]".
void BoundedCopy(char* field, std::size_t capacity, const char* text);
// Appends to a field of `capacity` characters holding L of them, with room R = capacity-1-L.
// A longer text keeps its first R-6 characters and "[...]" when R > 15, else its first R.
void BoundedAppend(char* field, std::size_t capacity, const char* text);

class CException;
// Stores "[StackTrace unavailable: <why>]" when the stack walker could not start.
void StoreUnavailableTrace(char* field, std::size_t capacity, const CException& failure);

class CException : public CBaseObject {
public:
  CException(const char* description, bool withStackTrace, const char* stackTrace, const char* file,
             ULong line);
  CException(const CException& other);
  CException& operator=(const CException& other);
  ~CException() override;

  const char* GetName() override { return "Exception"; }
  const char* GetDescription() const { return m_description; }
  const char* GetStackTrace() const { return m_stackTrace; }
  const char* GetMiniDumpFile() const { return m_miniDumpFile; }
  bool GetCriticalFlag() const { return m_critical; }
  void SetMiniDumpFile(const char* path);
  void SetCriticalFlag(bool critical) { m_critical = critical; }
  // Puts a more general context line in front of the description.
  void RefineDescription(const char* text);

private:
  static constexpr ULong DescSize = 1024;
  static constexpr ULong StackTraceSize = 4096;
  static constexpr ULong MiniDumpFileSize = 128;

  void CopyTexts(const CException& other);

  bool m_critical = false;
  char m_description[DescSize];
  char m_stackTrace[StackTraceSize];
  char m_miniDumpFile[MiniDumpFileSize];
};

}  // namespace Core

class CErrorHandler {
public:
  CErrorHandler& operator=(const CErrorHandler&) { return *this; }
  // Logs and throws a CException. The message is taken as it stands, never formatted again.
  [[noreturn]] static void VarnothError(const char* message, const char* file, ULong line);
  // Logs the assertion and asks what to do: 1 after "Ignore Always", else 0. With nobody at the
  // screen ("Kernel.bInteractive" false) it throws "Assert Error" instead.
  static Long VarnothAssert(const char* expression, const char* file, const char* function, Long line);
  static Long VarnothAssertMessage(const char* expression, const char* file, const char* function, Long line,
                                   const char* message);
  static void ShowMessageBox(const char* caption, const char* text);
  // Shows the exception notice; the exception must live until this returns.
  static void ShowExceptionInfo(const Core::CException& exception);
};

// Raises an error with the position of the code that calls it. Always inlined, so that a stack
// trace starts at the raising function even in an unoptimised build.
[[noreturn, gnu::always_inline]] inline void Raise(const char* message,
                                                   std::source_location where = std::source_location::current()) {
  CErrorHandler::VarnothError(message, where.file_name(), where.line());
}

}  // namespace Varnoth
