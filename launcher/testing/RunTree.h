#pragma once
// A run tree of the test's own in a temporary folder: a copy of the built launcher (which works in the
// folder of its own file, links resolved), the built engine, the stand-ins and built product plug-ins
// the test chooses in Mirevo++/, and data files. The launcher is started there as a user starts it,
// with the test's environment, and its exit code, error output and the stand-ins' log are kept.
// Shared by the end-to-end tests of every library that the real program runs.
#include <filesystem>
#include <functional>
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
  // `standIns` are module names of the stand-in folder ("StandInRoot"); the engine libraries named in
  // `withoutEngine` ("RenderSystem.so") are left out of VarnothEngine/. Dat/ holds the run tree's cursor.
  explicit CRunTree(const std::vector<std::string>& standIns, const std::vector<std::string>& withoutEngine = {});
  ~CRunTree();
  CRunTree(const CRunTree&) = delete;
  CRunTree& operator=(const CRunTree&) = delete;

  // Adds stand-ins built into another folder than the launcher's ("StandInGUI" of the GUI's tests).
  // A stand-in whose name ends in "Root" stands in for the root process (class 184754).
  void AddStandIns(const std::filesystem::path& folder, const std::vector<std::string>& standIns);
  // Adds product plug-ins of the built run tree's Mirevo++/ by module name ("Viewport"); one that was
  // not built is an error here rather than a library the kernel cannot load.
  void AddProductPlugins(const std::vector<std::string>& modules);
  // Replaces the kernel loader by the module at `loader`.
  void UseLoader(const std::filesystem::path& loader);
  void WriteFile(const std::string& relativePath, const std::string& text);
  // Copies a file or a whole folder of the built run tree ("Dat/Grobs") to the same place in this
  // one: the program's file systems do not follow links out of the run tree.
  void CopyFromBuiltRunTree(const std::string& relativePath);
  // "Dat/Shaders/SimpleBar.fx" as the statistics display writes it, for the stand-in root's bars.
  void WriteBarEffect();
  const std::filesystem::path& Folder() const { return m_folder; }

  // Starts the launcher as "./mirevo++" in the run tree and waits for it; `environment` is added to
  // this process's own.
  LauncherRun Start(const std::map<std::string, std::string>& environment, int timeoutSeconds = 60);
  // The same with `program` started in `workingFolder`, as a desktop or a terminal elsewhere does.
  LauncherRun StartFrom(const std::filesystem::path& workingFolder, const std::filesystem::path& program,
                        const std::map<std::string, std::string>& environment);
  // Start in two steps, for a test that works with the running program in between.
  int Launch(const std::map<std::string, std::string>& environment);
  LauncherRun Finish(int processId, int timeoutSeconds = 60);
  // What the stand-ins logged so far.
  std::vector<std::string> Log() const;

private:
  // The kernel keeps the first class it is given under an id and drops the rest without a word, so
  // the root plug-in beside a stand-in root would run one of the two by chance: an error here.
  void RefuseTwoRoots(const std::vector<std::string>& standIns, const std::vector<std::string>& modules) const;

  int LaunchFrom(const std::filesystem::path& workingFolder, const std::filesystem::path& program,
                 const std::map<std::string, std::string>& environment);

  std::filesystem::path m_folder;
  std::vector<int> m_unfinished;  // launched, not yet waited for
  std::string m_standInRoot;      // the stand-in root added, if any
  bool m_hasRootPlugin = false;   // "Mirevo++.Root" added
};

// A PNG the program saved (VARNOTH_SCREENSHOT): RGB of a pixel, top row first.
class CScreenshot {
public:
  // Empty (width 0) when the file cannot be read.
  explicit CScreenshot(const std::filesystem::path& file);
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  std::vector<int> At(int x, int y) const;

private:
  int m_width = 0;
  int m_height = 0;
  std::vector<unsigned char> m_rgba;
};

// Lines of `log` that begin with `prefix`.
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& log, const std::string& prefix);

// Waits, a few seconds at most, until the stand-ins of a running program logged `line`, looking at
// the log now and then: what a desktop test waits on instead of sleeping.
bool WaitForLine(const CRunTree& tree, const std::string& line);
// The same for the first line that begins with `prefix`, from the line numbered `fromLine` (from 0)
// on, so that a line logged before an action is not taken for one that the action brings; empty
// when none came.
std::string WaitForLineStartingWith(const CRunTree& tree, const std::string& prefix, std::size_t fromLine = 0);
// The same until the whole log is `settled`: for a state the program logs over several frames.
bool WaitForLog(const CRunTree& tree, const std::function<bool(const std::vector<std::string>&)>& settled);

}  // namespace LauncherTesting
