#pragma once
// What the stand-ins of a run tree tell the test that started the launcher: one line per event,
// appended to the file named by STANDIN_LOG, written through at once so that nothing is lost
// however the process ends.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace StandIn {

inline void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void Log(const char* format, ...) {
  const char* path = std::getenv("STANDIN_LOG");
  if (path == nullptr) return;
  FILE* file = std::fopen(path, "a");
  if (file == nullptr) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(file, format, args);
  va_end(args);
  std::fputc('\n', file);
  std::fclose(file);
}

// A whole number from the environment, or `fallback`.
inline long Setting(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::strtol(value, nullptr, 10) : fallback;
}

// Logs "unloaded <name>" when the kernel lets go of the module.
struct UnloadReport {
  const char* name;
  ~UnloadReport() { Log("unloaded %s", name); }
};

}  // namespace StandIn
