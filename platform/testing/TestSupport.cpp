#include "Platform/TestSupport.h"

#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

namespace Varnoth::Platform::Testing {

void SetEnvironment(const char* name, const char* value) {
  if (value == nullptr) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
}

bool TerminateProcess(std::uint32_t processId) { return kill(static_cast<pid_t>(processId), SIGTERM) == 0; }

bool ProcessExists(std::uint32_t processId) { return kill(static_cast<pid_t>(processId), 0) == 0; }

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
  if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return false;
  sched_param realTime{};
  realTime.sched_priority = 1;
  // The check that counts: the privilege to go real-time is gone.
  if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &realTime) == 0) return false;
  return true;
}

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
        return 0;
      },
      &modules);
  return modules;
}

void LimitFileSize(std::uint64_t bytes) {
  signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of ending the process
  rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace Varnoth::Platform::Testing
