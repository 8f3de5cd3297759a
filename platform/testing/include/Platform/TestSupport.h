#pragma once
// What tests need of the operating system beyond the platform layer itself: the environment,
// processes they started, and the calling thread's scheduling.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Varnoth::Platform::Testing {

// Null unsets the variable.
void SetEnvironment(const char* name, const char* value);

// Makes every write of this process past `bytes` into a file fail, as a full disk would.
void LimitFileSize(std::uint64_t bytes);

// Asks the process to end (SIGTERM); false when it does not exist.
bool TerminateProcess(std::uint32_t processId);
bool ProcessExists(std::uint32_t processId);

// A program the test starts in a folder of its choice, with variables added to this process's
// environment and its standard output going to a file. It is killed if it still runs when the object
// goes.
class CStartedProgram {
public:
  CStartedProgram(const std::string& path, const std::string& folder,
                  const std::map<std::string, std::string>& environment, const std::string& outputFile);
  ~CStartedProgram();
  CStartedProgram(const CStartedProgram&) = delete;
  CStartedProgram& operator=(const CStartedProgram&) = delete;

  bool IsStarted() const { return m_processId > 0; }
  std::uint32_t ProcessId() const { return static_cast<std::uint32_t>(m_processId); }
  // True once the program has ended; `exitCode` is -1 when a signal ended it.
  bool HasEnded(int& exitCode);
  // Waits for the end, at most `seconds` (a generous bound, never a measure): the exit code, or -1
  // when a signal ended it or it had to be killed.
  int WaitForEnd(int seconds);

private:
  int m_processId = -1;
  bool m_ended = false;
  int m_exitCode = -1;
};

struct ThreadScheduling {
  int policy = 0;
  int priority = 0;
  std::vector<int> processors;
  bool operator==(const ThreadScheduling&) const = default;
};
ThreadScheduling CurrentThreadScheduling();
bool IsRealTimePolicy(int policy);

// Only root can act as a second user.
bool CanActAsAnotherUser();

// Runs the rest of the process as an unprivileged user when it runs as root; false when it still
// holds privileges afterwards.
bool DropPrivileges();

// The file of the module whose definition the process's global symbol lookup finds for `name`;
// empty when there is none.
std::string ModuleOfGlobalSymbol(const char* name);
// The files of the modules loaded in this process, in the order of the global lookup scope.
std::vector<std::string> LoadedModules();

}  // namespace Varnoth::Platform::Testing
