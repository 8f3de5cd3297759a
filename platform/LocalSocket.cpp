/*
 * Carries byte streams between processes of one user over Unix domain sockets, and makes the
 * folder their socket files can live in. One side listens on a path and accepts channels, the
 * other connects to the same path, and both compare the peer's user id with their own before
 * handing a channel out. A channel owns its handle and closes it at the first transfer that fails
 * or times out, after which Send and Receive answer false.
 */
#include "Platform/LocalSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Varnoth::Platform {

namespace {

// How long a peer may keep a send or a receive waiting.
constexpr int kSilenceLimitMs = 3000;

// An existing folder passes mkdir's test, so the checks after it decide. lstat does not follow a
// symbolic link, which therefore fails as not being a directory.
bool MakePrivateFolder(const std::string& folder) {
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) return false;
  // A folder someone else made, or one that others may open, could hold a socket of theirs.
  return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

// A path must leave room for its terminating zero: with the 108 bytes Linux gives sun_path, 107
// characters fit and 108 are refused rather than cut to another name.
bool FillAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool PeerIsSameUser(int handle) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(handle, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

// Each single send or recv gets this limit, not a whole message. 3000 ms becomes 3 s and 0 µs;
// 3500 would become 3 s and 500000 µs.
void LimitSilence(int handle) {
  timeval limit{kSilenceLimitMs / 1000, (kSilenceLimitMs % 1000) * 1000};
  setsockopt(handle, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(handle, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

int NewSocket() { return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

}  // namespace

// A runtime folder that is unset or not absolute is passed over for one in /tmp, whose user id
// keeps users apart.
bool GetPrivateSocketFolder(std::string& folder) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    folder = std::string(runtime) + "/varnoth";
  } else {
    folder = "/tmp/varnoth-" + std::to_string(getuid());
  }
  return MakePrivateFolder(folder);
}

std::unique_ptr<CLocalChannel> CLocalChannel::Connect(const std::string& path) {
  sockaddr_un address;
  if (!FillAddress(path, address)) return nullptr;
  int handle = NewSocket();
  if (handle < 0) return nullptr;
  // The channel owns the handle from here, so the early returns below close it, and its send limit
  // is already set when connect waits.
  auto channel = std::make_unique<CLocalChannel>(handle);
  if (connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return nullptr;
  if (!PeerIsSameUser(handle)) return nullptr;
  return channel;
}

CLocalChannel::CLocalChannel(int handle) : m_handle(handle) { LimitSilence(handle); }

CLocalChannel::~CLocalChannel() { Close(); }

void CLocalChannel::Close() {
  if (m_handle >= 0) close(m_handle);
  m_handle = -1;
}

// Loops because send may take only part of the data. After a failure the peer may hold half a
// message, so the channel cannot be used further.
bool CLocalChannel::Send(const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0 && m_handle >= 0) {
    // MSG_NOSIGNAL: a peer that has gone must not end this process with SIGPIPE.
    ssize_t sent = send(m_handle, bytes, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) {
      Close();
      return false;
    }
    bytes += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return m_handle >= 0;
}

bool CLocalChannel::Receive(void* data, std::size_t size) {
  char* bytes = static_cast<char*>(data);
  while (size > 0 && m_handle >= 0) {
    ssize_t received = recv(m_handle, bytes, size, 0);
    if (received < 0 && errno == EINTR) continue;
    // Zero means the peer closed its end, so a message cut short counts as a failure, as a timeout
    // does.
    if (received <= 0) {
      Close();
      return false;
    }
    bytes += received;
    size -= static_cast<std::size_t>(received);
  }
  return m_handle >= 0;
}

std::unique_ptr<CLocalListener> CLocalListener::Listen(const std::string& path) {
  sockaddr_un address;
  if (!FillAddress(path, address)) return nullptr;
  // A listener found this way sees a connection that ends at once.
  if (CLocalChannel::Connect(path) != nullptr) return nullptr;  // a listener answers there
  // bind refuses a path that exists, even a socket file left by a process that has ended.
  unlink(path.c_str());
  int handle = NewSocket();
  if (handle < 0) return nullptr;
  if (bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(handle, 16) != 0) {
    close(handle);
    return nullptr;
  }
  return std::make_unique<CLocalListener>(handle, path);
}

CLocalListener::CLocalListener(int handle, std::string path) : m_handle(handle), m_path(std::move(path)) {}

CLocalListener::~CLocalListener() {
  close(m_handle);
  unlink(m_path.c_str());
}

// Null may also mean that another user's connection was turned away, so it does not mean the
// listener is finished.
std::unique_ptr<CLocalChannel> CLocalListener::Accept() {
  int handle = accept4(m_handle, nullptr, nullptr, SOCK_CLOEXEC);
  if (handle < 0) return nullptr;
  auto channel = std::make_unique<CLocalChannel>(handle);
  if (!PeerIsSameUser(handle)) return nullptr;
  return channel;
}

// Answers positions in `handles`, not the handles: input on 7 in {5, -1, 7} gives {2}, since poll
// ignores negative ones. A hang-up or an error counts as ready too, so that the next read finds
// it. A timeout or a failed poll gives an empty list.
std::vector<std::size_t> WaitForInput(const std::vector<int>& handles, int timeoutMs) {
  std::vector<pollfd> watched;
  for (int handle : handles) watched.push_back(pollfd{handle, POLLIN, 0});
  std::vector<std::size_t> ready;
  if (poll(watched.data(), watched.size(), timeoutMs) <= 0) return ready;
  for (std::size_t i = 0; i < watched.size(); ++i) {
    if (watched[i].revents != 0) ready.push_back(i);
  }
  return ready;
}

}  // namespace Varnoth::Platform
