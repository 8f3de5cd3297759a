#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Process.h"

using namespace Varnoth;
namespace fs = std::filesystem;

namespace {

// A program that stays running after its starter has ended: it notes where its standard streams
// lead, then its process id, sleeps, and notes that it ends.
class StartProgramTest : public testing::Test {
protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() / ("start-program-" + std::to_string(getpid()));
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
    std::ofstream(m_folder / "lingers") << "#!/bin/sh\n"
                                        << "cd '" << m_folder.string() << "'\n"
                                        << "streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
                                        << "echo \"$streams\" > streams\n"
                                        << "echo $$ > pid.part && mv pid.part pid\n"
                                        << "sleep 30\n"
                                        << "touch ended\n";
    fs::permissions(m_folder / "lingers", fs::perms::owner_all);
  }

  void TearDown() override {
    // The program leads a process group of its own, its sleep included.
    if (m_program > 0 && kill(-m_program, SIGTERM) != 0) kill(m_program, SIGTERM);
    fs::remove_all(m_folder);
  }

  // Starts the program from a child process whose standard streams are the given handles; the
  // child ends as soon as the program is started.
  void StartFromChildWithStreams(int input, int output, int error) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(input, STDIN_FILENO);
      dup2(output, STDOUT_FILENO);
      dup2(error, STDERR_FILENO);
      _exit(Platform::StartProgram((m_folder / "lingers").c_str()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  // The program's process id and where its streams lead, once it has noted them.
  void WaitForProgram() {
    for (int attempt = 0; attempt < 500 && !fs::exists(m_folder / "pid"); ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(fs::exists(m_folder / "pid")) << "the program did not start";
    std::ifstream(m_folder / "pid") >> m_program;
    std::ifstream file(m_folder / "streams");
    for (std::string line; std::getline(file, line);) m_streams.push_back(line);
  }

  fs::path m_folder;
  pid_t m_program = 0;
  std::vector<std::string> m_streams;
};

// Whoever reads the caller's output (a test runner, a shell pipe) waits until every writer has
// closed it; a program left running must not be one of them.
TEST_F(StartProgramTest, AProgramLeftRunningHoldsNoneOfTheCallersPipes) {
  int pipeEnds[2];
  ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
  StartFromChildWithStreams(pipeEnds[0], pipeEnds[1], pipeEnds[1]);
  close(pipeEnds[1]);
  char byte;
  EXPECT_EQ(read(pipeEnds[0], &byte, 1), 0);  // the end of the output, or a wait for the program
  close(pipeEnds[0]);

  WaitForProgram();
  EXPECT_FALSE(fs::exists(m_folder / "ended")) << "the output ended only with the program";
  EXPECT_EQ(m_streams, (std::vector<std::string>{"/dev/null", "/dev/null", "/dev/null"}));
  // Nor does the caller's terminal session end it, should the caller have one.
  EXPECT_EQ(getsid(m_program), m_program);
}

// A person reads a terminal: there the program's output still shows.
TEST_F(StartProgramTest, AProgramKeepsTheCallersTerminalForItsOutput) {
  int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) GTEST_SKIP() << "no terminals here";
  const std::string name = ptsname(terminal);
  int side = open(name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(side, 0);
  StartFromChildWithStreams(side, side, side);
  close(side);

  WaitForProgram();
  EXPECT_EQ(m_streams, (std::vector<std::string>{"/dev/null", name, name}));
  close(terminal);
}

}  // namespace
