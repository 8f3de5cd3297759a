/*
 * Runs the client's side of an SMTP dialogue over a socket, one command and one reply at a time.
 * Open connects and reads the greeting, Command sends a line and reads its answer, and ReadReply
 * collects lines until one is not a continuation. Bytes that arrive early wait in m_received for
 * the next line or reply. Socket errors go through FailConnection, which closes the socket, while
 * an unexpected reply code only raises.
 */
#include "mail/SmtpConnection.h"

#include <cctype>
#include <cstdint>

#include "ErrorHandler.h"
#include "Timer.h"

namespace Varnoth::Core {

namespace {

bool StartsWithCode(const std::string& line) {
  // isdigit is undefined for negative values other than EOF, so each char is made unsigned first.
  return line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
         std::isdigit(static_cast<unsigned char>(line[1])) && std::isdigit(static_cast<unsigned char>(line[2]));
}

// "250-..." lines come before the last line of a reply, "250 ..." or "250".
bool IsContinuation(const std::string& line) { return StartsWithCode(line) && line.size() > 3 && line[3] == '-'; }

// The reply's code, or -1 when its line does not start with one.
Long ReplyCode(const std::string& line) {
  if (!StartsWithCode(line)) return -1;
  return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

std::string WithoutLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

void CSmtpConnection::Open(const char* host, Word port, int timeoutMs) {
  std::uint32_t address = 0;
  if (int error = Platform::ResolveHost(host, address)) Raise(Format("gethostbyname(%s): %d", host, error));
  if (m_socket.Open() != 0) Raise("Invalid socket returned by socket()");
  // Bytes left from an earlier connection would otherwise be read as this server's greeting.
  m_received.clear();
  m_timeoutMs = timeoutMs;
  if (int error = m_socket.Connect(address, port, timeoutMs)) FailConnection(Format("connect(): %d", error));
  ReadReply("connect", kReadyCode);
}

std::string CSmtpConnection::Command(const std::string& command, Long expected) {
  Send(command + "\r\n");
  return ReadReply(command.c_str(), expected);
}

void CSmtpConnection::Send(const std::string& bytes) {
  if (int error = m_socket.Send(bytes.data(), bytes.size())) FailConnection(Format("send(): %d", error));
}

std::string CSmtpConnection::ReadReply(const char* step, Long expected) {
  ULong started = CTimer::GetNativeTime();
  std::string reply;
  std::string line;
  do {
    while (!TakeLine(line)) {
      // Tested when no whole line is waiting, before more is received, so a reply that never ends
      // cannot fill the memory.
      if (reply.size() + m_received.size() > kReplyLimit) {
        FailConnection(Format("SMTP error after %s: a reply longer than %zu bytes", step, kReplyLimit));
      }
      ReceiveMore(step, started);
    }
    reply += line;
  } while (IsContinuation(line));
  // The last line's code decides; the error shows all the lines.
  if (expected != kAnyCode && ReplyCode(line) != expected) {
    Raise(Format("SMTP error after %s: %s", step, WithoutLineEnd(reply).c_str()));
  }
  return reply;
}

int CSmtpConnection::TimeLeft(ULong replyStarted) const {
  // Unsigned subtraction stays right across the wrap: from 0xFFFFFFF0 to 0x10 it gives 0x20, so 32
  // ms.
  ULong waited = CTimer::GetNativeTime() - replyStarted;  // the millisecond clock may wrap between
  return waited < static_cast<ULong>(m_timeoutMs) ? m_timeoutMs - static_cast<int>(waited) : 0;
}

bool CSmtpConnection::TakeLine(std::string& line) {
  std::size_t end = m_received.find('\n');
  if (end == std::string::npos) return false;
  line = m_received.substr(0, end + 1);
  m_received.erase(0, end + 1);
  return true;
}

void CSmtpConnection::ReceiveMore(const char* step, ULong replyStarted) {
  char buffer[kReplyLimit];
  std::size_t received = 0;
  if (int error = m_socket.Receive(buffer, sizeof buffer, received, TimeLeft(replyStarted))) {
    FailConnection(Format("recv(): %d", error));
  }
  // No error and no bytes means that the server has closed its side.
  if (received == 0) FailConnection(Format("Connection closed by server after %s", step));
  m_received.append(buffer, received);
}

void CSmtpConnection::FailConnection(const char* message) {
  // Closed before raising, so that IsOpen is already false for whoever catches the error.
  m_socket.Close();
  m_received.clear();
  Raise(message);
}

}  // namespace Varnoth::Core
