/*
 * Gives tests control over processes and a view of their own: it starts a program with a changed
 * environment and its output in a file, waits for it within a bound, and reads scheduling, loaded
 * modules and symbol origins. CStartedProgram owns its child from the fork until waitpid has
 * collected it, in HasEnded, WaitForEnd or the destructor. Some helpers change the whole test
 * process for good, so they belong in a process that can be spared.
 */
#include "Platform/TestSupport.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace Varnoth::Platform::Testing {

namespace {

// This process's environment as "name=value" entries, with `changes` made.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& changes) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    // Compares the part before '=': "PATH=/bin" is dropped when `changes` has "PATH", so the new
    // entry stands alone.
    if (changes.count(variable.substr(0, variable.find('='))) == 0) variables.push_back(variable);
  }
  for (const auto& [name, value] : changes) variables.push_back(name + "=" + value);
  return variables;
}

}  // namespace

// Null removes the variable, while an empty string leaves it set and empty.
void SetEnvironment(const char* name, const char* value) {
  if (value == nullptr) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
}

// True means the signal was sent, not that the process has ended.
bool TerminateProcess(std::uint32_t processId) { return kill(static_cast<pid_t>(processId), SIGTERM) == 0; }

// Signal 0 is checked but not delivered. A child that has ended still counts until it is waited
// for.
bool ProcessExists(std::uint32_t processId) { return kill(static_cast<pid_t>(processId), 0) == 0; }

CStartedProgram::CStartedProgram(const std::string& path, const std::string& folder,
                                 const std::map<std::string, std::string>& environment,
                                 const std::string& outputFile) {
  // Made before the fork: between fork and exec the child may only make system calls.
  std::vector<std::string> variables = EnvironmentWith(environment);
  std::vector<char*> variablePointers;
  for (std::string& variable : variables) variablePointers.push_back(variable.data());
  variablePointers.push_back(nullptr);
  char* const arguments[] = {const_cast<char*>(path.c_str()), nullptr};
  const pid_t child = fork();
  if (child == 0) {
    // Comes before the open and the exec, so relative paths for the output and the program are
    // taken from `folder`. The child leaves by _exit, which does not flush the stdio buffers it
    // copied from the parent.
    if (chdir(folder.c_str()) != 0) _exit(126);
    const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (output < 0 || dup2(output, STDOUT_FILENO) < 0) _exit(126);
    execve(path.c_str(), arguments, variablePointers.data());
    _exit(127);
  }
  m_processId = child;
}

CStartedProgram::~CStartedProgram() {
  int ignored = 0;
  // HasEnded also collects a child that ended by itself; otherwise it is killed and waited for, so
  // no zombie remains.
  if (!IsStarted() || HasEnded(ignored)) return;
  kill(m_processId, SIGKILL);
  waitpid(m_processId, nullptr, 0);
}

// waitpid gives a child's status once, so the result is stored and later calls answer from it. An
// end by a signal counts as -1.
bool CStartedProgram::HasEnded(int& exitCode) {
  if (!m_ended && IsStarted()) {
    int status = 0;
    if (waitpid(m_processId, &status, WNOHANG) == m_processId) {
      m_ended = true;
      m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  }
  exitCode = m_exitCode;
  return m_ended;
}

int CStartedProgram::WaitForEnd(int seconds) {
  int exitCode = -1;
  if (!IsStarted() || HasEnded(exitCode)) return exitCode;
  // The process's descriptor becomes readable at its end: the wait is for that event, and the
  // bound only ends a run that hangs.
  const int process = static_cast<int>(syscall(SYS_pidfd_open, m_processId, 0));
  pollfd ended{process, POLLIN, 0};
  int ready = -1;
  // A signal that interrupts poll starts the wait again with the full bound; 600 seconds are
  // passed as 600000 ms.
  while (process >= 0 && (ready = poll(&ended, 1, seconds * 1000)) < 0 && errno == EINTR) {
  }
  const bool inTime = ready == 1;
  if (process >= 0) close(process);
  if (!inTime) kill(m_processId, SIGKILL);
  int status = 0;
  waitpid(m_processId, &status, 0);
  m_ended = true;
  // The code counts when the child ended by itself in time; a killed or crashed one gives -1.
  m_exitCode = inTime && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return m_exitCode;
}

ThreadScheduling CurrentThreadScheduling() {
  ThreadScheduling scheduling;
  sched_param parameters{};
  pthread_getschedparam(pthread_self(), &scheduling.policy, &parameters);
  scheduling.priority = parameters.sched_priority;
  cpu_set_t set;
  CPU_ZERO(&set);
  pthread_getaffinity_np(pthread_self(), sizeof set, &set);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) scheduling.processors.push_back(cpu);
  }
  return scheduling;
}

bool IsRealTimePolicy(int policy) { return policy == SCHED_FIFO || policy == SCHED_RR; }

bool CanActAsAnotherUser() { return geteuid() == 0; }

bool DropPrivileges() {
  constexpr uid_t kNobody = 65534;
  // The group goes first: once the user is changed, the process may no longer change its group.
  if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return false;
  sched_param realTime{};
  realTime.sched_priority = 1;
  // The check that counts: the privilege to go real-time is gone.
  if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &realTime) == 0) return false;
  return true;
}

// Finds the first definition in the global search order, so it tells which module wins when
// several define the name.
std::string ModuleOfGlobalSymbol(const char* name) {
  void* symbol = dlsym(RTLD_DEFAULT, name);
  Dl_info info{};
  if (symbol == nullptr || dladdr(symbol, &info) == 0 || info.dli_fname == nullptr) return "";
  return info.dli_fname;
}

std::vector<std::string> LoadedModules() {
  std::vector<std::string> modules;
  dl_iterate_phdr(
      [](dl_phdr_info* module, size_t, void* list) {
        static_cast<std::vector<std::string>*>(list)->emplace_back(module->dlpi_name != nullptr ? module->dlpi_name : "");
        // Zero lets the iteration go on to the next module.
        return 0;
      },
      &modules);
  return modules;
}

void LimitFileSize(std::uint64_t bytes) {
  signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of ending the process
  // The hard limit drops too, so an unprivileged process cannot raise it again, and programs it
  // starts inherit it.
  rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace Varnoth::Platform::Testing
