#pragma once
// A blocking IPv4 stream connection to a server, for the mail reports. Every call that can fail
// returns the system's error code, 0 on success; the caller words the error.
#include <cstddef>
#include <cstdint>

namespace Varnoth::Platform {

// The port of a service in the system's services database, in host order; 0 when it is not listed.
std::uint16_t LookUpServicePort(const char* service);

// The first IPv4 address of a host, in network order. Returns the resolver's error code (a
// negative number) when the host has none.
int ResolveHost(const char* host, std::uint32_t& address);

class CTcpClient {
public:
  CTcpClient() = default;
  ~CTcpClient();
  CTcpClient(const CTcpClient&) = delete;
  CTcpClient& operator=(const CTcpClient&) = delete;

  // Makes the socket.
  int Open();
  // Connects to `address` (network order) at `port` (host order). Connecting, and every later send
  // and receive, gives up after `timeoutMs` of waiting.
  int Connect(std::uint32_t address, std::uint16_t port, int timeoutMs);
  // Sends every byte. A peer that has gone gives an error, never SIGPIPE.
  int Send(const void* data, std::size_t size);
  // Receives what has arrived, at most `size` bytes; `received` is 0 when the peer has closed.
  int Receive(void* buffer, std::size_t size, std::size_t& received);
  // The same, waiting at most `waitMs` (0: not at all) for the first byte; EAGAIN when none came.
  int Receive(void* buffer, std::size_t size, std::size_t& received, int waitMs);
  void Close();
  bool IsOpen() const { return m_handle >= 0; }

private:
  int m_handle = -1;
};

}  // namespace Varnoth::Platform
