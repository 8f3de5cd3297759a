/*
 * Turns each logged message into finished text and stores it with its type and label, while
 * section events go to a list of their own. Both Log overloads pass their variable arguments to
 * Record, the one place that appends lines. An index therefore finds the same message in lines,
 * types and labels until a test clears one of them. Clear leaves the recorded data as it is.
 */
#pragma once
// A logger for tests: keeps every line and section it is given.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Kernel.h"
#include "Logger.h"

class RecordingLogger : public Varnoth::CObject<Varnoth::CBaseObject, Varnoth::ILogger> {
public:
  const char* GetName() override { return "RecordingLogger"; }
  void CreateSection(const char* name, MsgType) override { sections.push_back(name); }
  void EndSection(MsgType) override { sections.push_back("<end>"); }
  void Log(const char*, MsgType type, const char* label, const char* format, ...) override {
    va_list args;
    va_start(args, format);
    Record(type, label, format, args);
    va_end(args);
  }
  void Log(MsgType type, const char* label, const char* format, ...) override {
    va_list args;
    va_start(args, format);
    Record(type, label, format, args);
    va_end(args);
  }
  void Clear() override {}
  void ToForeground(void*) override {}
  Varnoth::Long Count() const { return GetRefCount(); }

  std::vector<std::string> lines;
  std::vector<MsgType> types;
  std::vector<std::string> labels;  // the second label of each line
  std::vector<std::string> sections;

private:
  void Record(MsgType type, const char* label, const char* format, va_list args) {
    char text[4096];
    // Longer messages are cut to 4095 characters plus the terminating zero.
    std::vsnprintf(text, sizeof text, format, args);
    lines.emplace_back(text);
    types.push_back(type);
    // A std::string cannot be built from a null pointer, so a missing label is stored as an empty
    // one.
    labels.emplace_back(label != nullptr ? label : "");
  }
};

// Makes a logger the kernel's logger for the length of a scope.
class KernelLoggerScope {
public:
  explicit KernelLoggerScope(Varnoth::ILogger* logger) { Varnoth::Core::CKernel::GetInstance().SetLogger(logger); }
  // Leaves the kernel with no logger, not with the one set before this scope.
  ~KernelLoggerScope() { Varnoth::Core::CKernel::GetInstance().SetLogger(nullptr); }
};
