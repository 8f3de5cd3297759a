#pragma once
// Local stream sockets between the programs of one user. They live in a folder that only the user
// can open, and both ends check that the peer runs as the same user.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Varnoth::Platform {

// The user's private folder for local sockets: $XDG_RUNTIME_DIR/varnoth, else /tmp/varnoth-<uid>,
// made with mode 0700 when missing. False when it cannot be made, or when it is not a folder of
// this user that only the user may open.
bool GetPrivateSocketFolder(std::string& folder);

// One connected stream. Every send and receive gives up after a few seconds of silence.
class CLocalChannel {
public:
  // Null when nothing listens at the path, or the listener runs as another user.
  static std::unique_ptr<CLocalChannel> Connect(const std::string& path);

  explicit CLocalChannel(int handle);
  ~CLocalChannel();
  CLocalChannel(const CLocalChannel&) = delete;
  CLocalChannel& operator=(const CLocalChannel&) = delete;

  // False when the peer has gone or does not take the bytes in time. After a failure the channel
  // is closed and every later call fails at once.
  bool Send(const void* data, std::size_t size);
  // Receives exactly `size` bytes; false when the peer has gone or stays silent too long.
  bool Receive(void* data, std::size_t size);
  int Handle() const { return m_handle; }

private:
  void Close();

  int m_handle;
};

class CLocalListener {
public:
  // Null when another listener answers at the path. A socket file left by a listener that has
  // ended is replaced.
  static std::unique_ptr<CLocalListener> Listen(const std::string& path);

  CLocalListener(int handle, std::string path);
  // Stops listening and removes the socket file.
  ~CLocalListener();
  CLocalListener(const CLocalListener&) = delete;
  CLocalListener& operator=(const CLocalListener&) = delete;

  // The next waiting connection. A peer that runs as another user is closed at once: null.
  std::unique_ptr<CLocalChannel> Accept();
  int Handle() const { return m_handle; }

private:
  int m_handle;
  std::string m_path;
};

// Waits up to `timeoutMs` for input (or a hang-up) on any of the handles; the indexes of the ready ones.
std::vector<std::size_t> WaitForInput(const std::vector<int>& handles, int timeoutMs);

}  // namespace Varnoth::Platform
