#include "Platform/Process.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <string>

extern char** environ;

namespace Varnoth::Platform {

namespace {

// The caller's output streams that the program shares: only terminals, where a person reads them.
// A pipe or file stays with the caller alone, so that whoever waits for its end (a test runner, a
// shell pipeline) does not wait for the program too.
struct SharedStreams {
  bool output;
  bool error;
};

// Runs in the forked child, where only async-signal-safe calls are allowed.
[[noreturn]] void BecomeProgram(const char* path, SharedStreams shared) {
  // A session of its own: the caller's terminal signals (an interrupt, a hang-up) are not its own.
  setsid();
  int nowhere = open("/dev/null", O_RDWR);
  if (nowhere < 0) _exit(127);  // a missing stream would be taken by the program's next open file
  dup2(nowhere, STDIN_FILENO);
  if (!shared.output) dup2(nowhere, STDOUT_FILENO);
  if (!shared.error) dup2(nowhere, STDERR_FILENO);
  close_range(3, UINT_MAX, 0);  // no handles of ours but the standard streams
  char* const arguments[] = {const_cast<char*>(path), nullptr};
  execve(path, arguments, environ);
  _exit(127);
}

}  // namespace

bool StartProgram(const char* path) {
  if (access(path, X_OK) != 0) return false;
  const SharedStreams shared{isatty(STDOUT_FILENO) != 0, isatty(STDERR_FILENO) != 0};
  // Started from a short-lived intermediate child, the program is adopted by init: it never
  // lingers as a zombie of ours, and we wait only for the intermediate child.
  pid_t intermediate = fork();
  if (intermediate < 0) return false;
  if (intermediate == 0) {
    pid_t program = fork();
    if (program == 0) BecomeProgram(path, shared);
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

bool SetCurrentThreadName(const char* name) {
  // A name over the limit is refused as a whole: keep what fits.
  std::string kept = std::string(name != nullptr ? name : "").substr(0, kThreadNameLength);
  return pthread_setname_np(pthread_self(), kept.c_str()) == 0;
}

std::string CurrentThreadName() {
  char name[kThreadNameLength + 1] = "";
  if (pthread_getname_np(pthread_self(), name, sizeof name) != 0) return std::string();
  return name;
}

}  // namespace Varnoth::Platform
