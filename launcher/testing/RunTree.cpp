/*
 * Builds a throwaway folder laid out like the built run tree, runs the launcher in it as a child
 * process and gathers what it leaves behind. The constructor and the Add calls fill the folder
 * with links and copies before a launch; launching forks the program with its log and error output
 * directed to two files there, and finishing waits for its end and reads both. While the program
 * runs, the waiting functions poll by reading the log file anew, so the file is the only channel
 * between test and program. The destructor ends what still runs and then deletes the folder.
 */
#include "RunTree.h"

#include "Kelm/SimpleBarEffect.h"

#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <sstream>
#include <thread>

namespace LauncherTesting {

namespace fs = std::filesystem;

namespace {

// Whole lines only: every line is written with its newline, so a last line without one is still
// being written by the running program and is left for the next read.
std::vector<std::string> ReadLines(const fs::path& file) {
  std::vector<std::string> lines;
  // A log that does not exist yet reads as no lines, so a test may poll before the program has
  // written anything.
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // getline meets the end of the file only when it found no newline first: of "a\nb" the b is
    // dropped here, while "a\n" still yields a.
    if (in.eof()) break;
    lines.push_back(line);
  }
  return lines;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Waits for the child; kills it when it outlives the bound, so that a hung run fails the test.
int WaitFor(pid_t child, int timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      // The blocking wait after the kill reaps the child, so that no zombie stays behind.
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A child ended by a signal has no exit code and yields -1, as one that ran out of time does.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

CRunTree::CRunTree(const std::vector<std::string>& standIns, const std::vector<std::string>& withoutEngine) {
  static int serial = 0;
  // The process id keeps test programs running side by side apart, the serial the trees within one
  // of them.
  m_folder = fs::temp_directory_path() / ("mirevo-run-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
  fs::remove_all(m_folder);
  fs::create_directories(m_folder / "Mirevo++");
  fs::create_directories(m_folder / "Dat");
  const fs::path run = RUN_DIR;
  fs::copy_file(run / "mirevo++", m_folder / "mirevo++");
  fs::create_symlink(run / "VarnothEngine.so", m_folder / "VarnothEngine.so");
  if (withoutEngine.empty()) {
    fs::create_directory_symlink(run / "VarnothEngine", m_folder / "VarnothEngine");
  } else {
    // A real folder with one link per file: a link to the whole folder could leave nothing out.
    fs::create_directories(m_folder / "VarnothEngine");
    for (const fs::directory_entry& entry : fs::directory_iterator(run / "VarnothEngine")) {
      const std::string name = entry.path().filename().string();
      if (std::find(withoutEngine.begin(), withoutEngine.end(), name) == withoutEngine.end())
        fs::create_symlink(entry.path(), m_folder / "VarnothEngine" / name);
    }
  }
  fs::create_directories(m_folder / "Dat" / "Textures");
  // A copy: the program's file systems do not follow links out of the run tree.
  fs::copy_file(run / "Dat" / "Textures" / "Cursor.tga", m_folder / "Dat" / "Textures" / "Cursor.tga");
  AddStandIns(STANDIN_DIR, standIns);
}

namespace {

constexpr char kRootPlugin[] = "Mirevo++.Root";

bool IsStandInRoot(const std::string& standIn) { return standIn.ends_with("Root"); }

}  // namespace

// Judges the tree as it would be after the addition: the roots already recorded together with
// those in the two lists. Both Add functions call it before they make a link, so a refused call
// leaves the folder as it was. With "StandInRoot" in the tree, adding "Mirevo++.Root" throws, and
// so does the reverse order.
void CRunTree::RefuseTwoRoots(const std::vector<std::string>& standIns, const std::vector<std::string>& modules) const {
  std::string standInRoot = m_standInRoot;
  for (const std::string& standIn : standIns) {
    if (IsStandInRoot(standIn)) standInRoot = standIn;
  }
  const bool rootPlugin = m_hasRootPlugin || std::find(modules.begin(), modules.end(), kRootPlugin) != modules.end();
  if (rootPlugin && !standInRoot.empty()) {
    throw std::runtime_error(std::string("A run tree takes one root process: the root plug-in ") + kRootPlugin +
                             " beside the stand-in root " + standInRoot);
  }
}

void CRunTree::AddStandIns(const fs::path& folder, const std::vector<std::string>& standIns) {
  RefuseTwoRoots(standIns, {});
  for (const std::string& standIn : standIns) {
    if (IsStandInRoot(standIn)) m_standInRoot = standIn;
    fs::create_symlink(folder / (standIn + ".so"), m_folder / "Mirevo++" / (standIn + ".so"));
  }
}

void CRunTree::AddProductPlugins(const std::vector<std::string>& modules) {
  RefuseTwoRoots({}, modules);
  const fs::path built = fs::path(RUN_DIR) / "Mirevo++";
  for (const std::string& module : modules) {
    const fs::path file = built / (module + ".so");
    // create_symlink does not mind a target that is missing, so without this check a dangling link
    // would be made.
    if (!fs::exists(file)) throw std::runtime_error("No built product plug-in " + file.string());
    fs::create_symlink(file, m_folder / "Mirevo++" / file.filename());
    if (module == kRootPlugin) m_hasRootPlugin = true;
  }
}

// A program a failed test never finished is ended with its tree, so that it outlives neither the
// test nor the folder it works in.
CRunTree::~CRunTree() {
  for (int child : m_unfinished) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  std::error_code ignored;
  // remove_all deletes links themselves and not what they point to, so the built engine and
  // plug-ins stay. The error code keeps a failure from throwing out of the destructor.
  fs::remove_all(m_folder, ignored);
}

void CRunTree::UseLoader(const fs::path& loader) {
  // The constructor left a link here, and copy_file by default refuses a target that exists.
  fs::remove(m_folder / "VarnothEngine.so");
  fs::copy_file(loader, m_folder / "VarnothEngine.so");
}

void CRunTree::WriteFile(const std::string& relativePath, const std::string& text) {
  const fs::path file = m_folder / relativePath;
  fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of the statement, so the text is in the file before a
  // launch can follow.
  std::ofstream(file, std::ios::binary) << text;
}

void CRunTree::CopyFromBuiltRunTree(const std::string& relativePath) {
  const fs::path target = m_folder / relativePath;
  fs::create_directories(target.parent_path());
  // Overwriting is needed where the constructor has already put a file: copying "Dat/Textures"
  // meets its Cursor.tga.
  fs::copy(fs::path(RUN_DIR) / relativePath, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void CRunTree::WriteBarEffect() { WriteFile(Varnoth::Kelm::kSimpleBarEffectPath, Varnoth::Kelm::kSimpleBarEffectText); }

LauncherRun CRunTree::Start(const std::map<std::string, std::string>& environment, int timeoutSeconds) {
  return Finish(Launch(environment), timeoutSeconds);
}

LauncherRun CRunTree::StartFrom(const fs::path& workingFolder, const fs::path& program,
                                const std::map<std::string, std::string>& environment) {
  return Finish(LaunchFrom(workingFolder, program, environment));
}

int CRunTree::Launch(const std::map<std::string, std::string>& environment) {
  return LaunchFrom(m_folder, "./mirevo++", environment);
}

int CRunTree::LaunchFrom(const fs::path& workingFolder, const fs::path& program,
                         const std::map<std::string, std::string>& environment) {
  const fs::path log = m_folder / "standin.log";
  const fs::path errors = m_folder / "stderr.txt";
  // Removed before the fork, so that a second launch in the same tree cannot satisfy a wait with
  // lines of the first.
  fs::remove(log);
  const pid_t child = fork();
  if (child == 0) {
    // _exit rather than exit: the child is a copy of the test program and must not run its exit
    // handlers or flush its buffers.
    if (chdir(workingFolder.c_str()) != 0) _exit(126);
    setenv("STANDIN_LOG", log.c_str(), 1);
    setenv("VARNOTH_NONINTERACTIVE", "1", 1);
    // Set last and with overwriting, so a test's value wins over the two defaults above.
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    FILE* errorFile = std::fopen(errors.c_str(), "w");
    if (errorFile == nullptr) _exit(126);
    dup2(fileno(errorFile), STDERR_FILENO);
    // Returns only when the program could not be started.
    execl(program.c_str(), "mirevo++", static_cast<char*>(nullptr));
    _exit(127);
  }
  // A failed fork gives -1, which must stay out of the list: kill(-1) in the destructor would
  // reach far more than one process.
  if (child > 0) m_unfinished.push_back(child);
  return child;
}

LauncherRun CRunTree::Finish(int processId, int timeoutSeconds) {
  LauncherRun result;
  result.exitCode = WaitFor(processId, timeoutSeconds);
  // Once reaped, the id may be given to another process, which the destructor must not kill.
  std::erase(m_unfinished, processId);
  result.errorOutput = ReadAll(m_folder / "stderr.txt");
  result.log = Log();
  return result;
}

std::vector<std::string> CRunTree::Log() const { return ReadLines(m_folder / "standin.log"); }

CScreenshot::CScreenshot(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return;
  image.format = PNG_FORMAT_RGBA;
  m_rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, m_rgba.data(), 0, nullptr)) {
    // Width and height are still 0 here, so a half-read picture counts as empty.
    m_rgba.clear();
    return;
  }
  m_width = static_cast<int>(image.width);
  m_height = static_cast<int>(image.height);
}

std::vector<int> CScreenshot::At(int x, int y) const {
  // Rows lie without padding, four bytes a pixel: at width 1024, pixel (2, 1) starts at byte (1024
  // + 2) * 4 = 4104. The point must lie inside the picture; alpha is left out.
  const unsigned char* pixel = &m_rgba[(static_cast<std::size_t>(y) * m_width + x) * 4];
  return {pixel[0], pixel[1], pixel[2]};
}

std::vector<std::string> LinesStartingWith(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : log) {
    // Searching backwards from position 0 can match only at the start; an empty prefix takes every
    // line.
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

namespace {

// The first line of the log from line `from` on that `matches`.
std::optional<std::string> WaitForMatch(const CRunTree& tree, const std::function<bool(const std::string&)>& matches,
                                        std::size_t from = 0) {
  std::optional<std::string> found;
  WaitForLog(tree, [&](const std::vector<std::string>& log) {
    // A log still shorter than `from` simply has nothing to look at, and the next poll tries
    // again.
    for (std::size_t line = from; line < log.size() && !found; ++line) {
      if (matches(log[line])) found = log[line];
    }
    return found.has_value();
  });
  return found;
}

}  // namespace

// A minute at most: a loaded machine (a sanitized build beside other test programs) may take many
// seconds to start the program, and a log that settles ends the wait at once.
bool WaitForLog(const CRunTree& tree, const std::function<bool(const std::vector<std::string>&)>& settled) {
  // 3000 looks 20 ms apart make 60 s, plus the time the reads take.
  for (int attempt = 0; attempt < 3000; ++attempt) {
    if (settled(tree.Log())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool WaitForLine(const CRunTree& tree, const std::string& line) {
  // Compares whole lines from the log's start, so a line logged before the call ends the wait at
  // once.
  return WaitForMatch(tree, [&](const std::string& logged) { return logged == line; }).has_value();
}

std::string WaitForLineStartingWith(const CRunTree& tree, const std::string& prefix, std::size_t fromLine) {
  return WaitForMatch(tree, [&](const std::string& logged) { return logged.rfind(prefix, 0) == 0; }, fromLine).value_or("");
}

}  // namespace LauncherTesting
