/*
 * Runs a Python mail server as a child process and lets a test read back what it received. Start
 * hands the script two file paths in the folder: the child reports its port through one and stores
 * its mail through the other. Start then polls until that port sends a greeting. The accessors
 * read the files afresh on each call, and the destructor ends the child.
 */
#include "mail/AiosmtpdServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Python and aiosmtpd take a few seconds to start on a loaded machine.
constexpr auto kStartLimit = std::chrono::seconds(60);

}  // namespace

AiosmtpdServer::AiosmtpdServer(std::filesystem::path folder, const char* mode)
    : m_folder(std::move(folder)), m_mode(mode) {}

AiosmtpdServer::~AiosmtpdServer() {
  // -1 stands for no child: nothing was started, or it has been reaped. Passing it to kill would
  // signal every process the user may signal.
  if (m_process <= 0) return;
  kill(m_process, SIGTERM);
  // Reaps the child, so that no zombie outlives the test.
  waitpid(m_process, nullptr, 0);
}

bool AiosmtpdServer::Start(std::string& why) {
  std::filesystem::create_directories(m_folder);
  std::string script = SMTP_SINK_SCRIPT;
  std::string portFile = (m_folder / "port").string();
  std::string messageFile = (m_folder / "message").string();
  // The pointers lead into the local strings and m_mode, which must stay alive until the spawn
  // returns.
  std::vector<char*> arguments = {const_cast<char*>(DEBIAN_PYTHON3), script.data(), portFile.data(),
                                  messageFile.data(), m_mode.data(), nullptr};
  if (posix_spawn(&m_process, DEBIAN_PYTHON3, nullptr, nullptr, arguments.data(), environ) != 0) {
    m_process = -1;
    why = "cannot start " DEBIAN_PYTHON3;
    return false;
  }
  auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    // WNOHANG gives 0 while the child runs. Its own id means it has ended and is reaped, so the id
    // is forgotten before the destructor can signal it.
    if (waitpid(m_process, nullptr, WNOHANG) == m_process) {
      m_process = -1;
      why = "smtp_sink.py ended at its start (is python3-aiosmtpd installed?)";
      return false;
    }
    std::string port = Read("port");
    // A file that does not exist yet reads as empty too.
    if (!port.empty()) {
      m_port = static_cast<std::uint16_t>(std::stoi(port));
      if (Answers()) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  why = "the mail server did not answer in time";
  return false;
}

std::string AiosmtpdServer::Read(const std::string& name) const {
  std::ifstream file(m_folder / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Connects and reads the greeting's first bytes.
bool AiosmtpdServer::Answers() const {
  int handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(m_port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  char greeting[3] = {};
  // MSG_WAITALL gathers the three bytes even when they arrive apart.
  bool answers = handle >= 0 && connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 recv(handle, greeting, sizeof greeting, MSG_WAITALL) == 3 && std::string(greeting, 3) == "220";
  if (handle >= 0) close(handle);
  return answers;
}

std::uint16_t ClosedPort() {
  int handle = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // Port 0 makes the kernel choose a free port, which getsockname then reads.
  bind(handle, reinterpret_cast<sockaddr*>(&address), size);
  getsockname(handle, reinterpret_cast<sockaddr*>(&address), &size);
  close(handle);
  return ntohs(address.sin_port);
}
