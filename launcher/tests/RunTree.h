#pragma once
// A run tree of the test's own in a temporary folder: the built launcher and engine, the stand-ins
// the test chooses in Mirevo++/, and data files. The launcher is started there as a user starts it,
// with the test's environment, and its exit code, error output and the stand-ins' log are kept.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace LauncherTesting {

struct LauncherRun {
  int exitCode = -1;        // -1 when it did not end by itself in time (it is then killed)
  std::string errorOutput;  // what went to stderr: the message boxes without a person
  std::vector<std::string> log;
};

class CRunTree {
public:
  // `standIns` are module names of the stand-in folder ("StandInRoot").
  explicit CRunTree(const std::vector<std::string>& standIns);
  ~CRunTree();
  CRunTree(const CRunTree&) = delete;
  CRunTree& operator=(const CRunTree&) = delete;

  // Replaces the launcher by a copy of it and the kernel loader by the module at `loader`.
  void UseLoader(const std::filesystem::path& loader);
  void WriteFile(const std::string& relativePath, const std::string& text);
  const std::filesystem::path& Folder() const { return m_folder; }

  // Starts the launcher and waits for it; `environment` is added to this process's own.
  LauncherRun Start(const std::map<std::string, std::string>& environment, int timeoutSeconds = 60);
  // The same in two steps, for a test that works with the running program in between.
  int Launch(const std::map<std::string, std::string>& environment);
  LauncherRun Finish(int processId, int timeoutSeconds = 60);
  // What the stand-ins logged so far.
  std::vector<std::string> Log() const;

private:
  std::filesystem::path m_folder;
};

// Lines of `log` that begin with `prefix`.
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& log, const std::string& prefix);

}  // namespace LauncherTesting
