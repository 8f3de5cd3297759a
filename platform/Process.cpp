#include "Platform/Process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>

extern char** environ;

namespace Varnoth::Platform {

namespace {

// Runs in the forked child, where only async-signal-safe calls are allowed.
[[noreturn]] void BecomeProgram(const char* path) {
  close_range(3, UINT_MAX, 0);  // no handles of ours but the standard streams
  char* const arguments[] = {const_cast<char*>(path), nullptr};
  execve(path, arguments, environ);
  _exit(127);
}

}  // namespace

bool StartProgram(const char* path) {
  if (access(path, X_OK) != 0) return false;
  // Started from a short-lived intermediate child, the program is adopted by init: it never
  // lingers as a zombie of ours, and we wait only for the intermediate child.
  pid_t intermediate = fork();
  if (intermediate < 0) return false;
  if (intermediate == 0) {
    pid_t program = fork();
    if (program == 0) BecomeProgram(path);
    _exit(program < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::uint32_t CurrentProcessId() { return static_cast<std::uint32_t>(getpid()); }

void SleepMilliseconds(std::uint32_t milliseconds) {
  timespec remaining{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

}  // namespace Varnoth::Platform
