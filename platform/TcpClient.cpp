/*
 * Runs a blocking IPv4 TCP connection with limits on how long it waits. LookUpServicePort and
 * ResolveHost supply the port and address; then Open creates the socket, Connect uses it, and Send
 * and Receive move data until Close. The client's calls return 0 or an errno value, while
 * ResolveHost returns a getaddrinfo code, which is a different set of numbers.
 */
#include "Platform/TcpClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Varnoth::Platform {

namespace {

int SetBlocking(int handle, bool blocking) {
  int flags = fcntl(handle, F_GETFL);
  if (flags < 0) return errno;
  flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return fcntl(handle, F_SETFL, flags) == 0 ? 0 : errno;
}

// A send or receive that waits longer fails with EAGAIN.
int LimitWaiting(int handle, int timeoutMs) {
  // Splits milliseconds into seconds and microseconds: 2500 becomes 2 s and 500000 us.
  timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  if (setsockopt(handle, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0) return errno;
  if (setsockopt(handle, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0) return errno;
  return 0;
}

// Waits for a connect started without blocking; its outcome, or ETIMEDOUT.
int FinishConnect(int handle, int timeoutMs) {
  pollfd watched{handle, POLLOUT, 0};
  int ready;
  do {
    ready = poll(&watched, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return errno;
  if (ready == 0) return ETIMEDOUT;
  int outcome = 0;
  socklen_t size = sizeof outcome;
  // The socket turns writable when a connect fails as well as when it succeeds, so only SO_ERROR
  // tells which it was.
  if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &outcome, &size) != 0) return errno;
  return outcome;
}

}  // namespace

// Gives the port in host byte order, as Connect expects it, or 0 for an unknown service. The null
// protocol accepts an entry of any protocol.
std::uint16_t LookUpServicePort(const char* service) {
  servent entry{};
  servent* found = nullptr;
  char buffer[1024];
  if (getservbyname_r(service, nullptr, &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr) return 0;
  return ntohs(static_cast<std::uint16_t>(found->s_port));
}

int ResolveHost(const char* host, std::uint32_t& address) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* results = nullptr;
  int error = getaddrinfo(host, nullptr, &hints, &results);
  if (error != 0) return error;
  // Takes the first result and leaves the address in network byte order; Connect stores it without
  // converting.
  address = reinterpret_cast<sockaddr_in*>(results->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(results);
  return 0;
}

CTcpClient::~CTcpClient() { Close(); }

int CTcpClient::Open() {
  // Releases an earlier socket first, so a client can be opened again without leaking a handle.
  Close();
  m_handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  return m_handle >= 0 ? 0 : errno;
}

int CTcpClient::Connect(std::uint32_t address, std::uint16_t port, int timeoutMs) {
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(port);
  server.sin_addr.s_addr = address;
  // Only a non-blocking connect lets poll apply `timeoutMs`. Blocking mode returns after success,
  // because Send and Receive rely on the socket's own time limits. A failed attempt leaves the
  // socket open until Close or the next Open.
  if (int error = SetBlocking(m_handle, false)) return error;
  int error = 0;
  if (connect(m_handle, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
    error = errno == EINPROGRESS ? FinishConnect(m_handle, timeoutMs) : errno;
  }
  if (error != 0) return error;
  if (int blocking = SetBlocking(m_handle, true)) return blocking;
  return LimitWaiting(m_handle, timeoutMs);
}

int CTcpClient::Send(const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // send may take only part of the data, so the loop continues with the rest. MSG_NOSIGNAL turns
    // a connection closed by the other side into EPIPE instead of a signal that ends the process.
    ssize_t sent = send(m_handle, bytes, size, MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return 0;
}

// Returns what one recv delivers, which may be less than `size`. For a nonzero `size`, success
// with `received` at 0 means the other side has finished sending.
int CTcpClient::Receive(void* buffer, std::size_t size, std::size_t& received) {
  received = 0;
  ssize_t count;
  do {
    count = recv(m_handle, buffer, size, 0);
  } while (count < 0 && errno == EINTR);
  if (count < 0) return errno;
  received = static_cast<std::size_t>(count);
  return 0;
}

int CTcpClient::Receive(void* buffer, std::size_t size, std::size_t& received, int waitMs) {
  received = 0;
  pollfd watched{m_handle, POLLIN, 0};
  int ready;
  do {
    ready = poll(&watched, 1, waitMs);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return errno;
  // The same code that a recv past its time limit gives, so callers handle both timeouts alike.
  if (ready == 0) return EAGAIN;
  return Receive(buffer, size, received);
}

void CTcpClient::Close() {
  if (m_handle >= 0) close(m_handle);
  // Makes a second Close, such as the destructor's, do nothing.
  m_handle = -1;
}

}  // namespace Varnoth::Platform
