#pragma once
// One SMTP connection: commands out, replies in, each reply read to its final line and its code
// checked. The time-out bounds each reply whole, however slowly its bytes come. A failure of the connection itself (an error, a time-out, a server that hangs up)
// closes it, since the dialogue is then out of step; a refused step leaves it open and in step.
#include <cstddef>
#include <string>

#include "Platform/TcpClient.h"
#include "VarnothTypes.h"

namespace Varnoth::Core {

class CSmtpConnection {
public:
  static constexpr Long kReadyCode = 220;
  static constexpr Long kOkCode = 250;
  static constexpr Long kStartDataCode = 354;
  // No code is checked.
  static constexpr Long kAnyCode = 0;

  // Connects and reads the greeting, which must be kReadyCode. `port` is in host order.
  void Open(const char* host, Word port, int timeoutMs);
  // Sends the command line with CR LF and returns the reply, whose code must be `expected`.
  std::string Command(const std::string& command, Long expected);
  // Sends bytes as they stand.
  void Send(const std::string& bytes);
  // Reads one whole reply; `step` names what it answers in the errors.
  std::string ReadReply(const char* step, Long expected);
  void Close() { m_socket.Close(); }
  bool IsOpen() const { return m_socket.IsOpen(); }

private:
  // A reply of more lines than fit here is no reply of a mail server.
  static constexpr std::size_t kReplyLimit = 4096;

  // Moves the next whole line of the received bytes into `line`; false when none has arrived.
  bool TakeLine(std::string& line);
  // Waits for more bytes of the reply that began at `replyStarted` (the engine's milliseconds)
  // while its time-out lasts.
  void ReceiveMore(const char* step, ULong replyStarted);
  int TimeLeft(ULong replyStarted) const;
  [[noreturn]] void FailConnection(const char* message);

  Platform::CTcpClient m_socket;
  int m_timeoutMs = 0;
  std::string m_received;  // bytes received and not yet taken
};

}  // namespace Varnoth::Core
