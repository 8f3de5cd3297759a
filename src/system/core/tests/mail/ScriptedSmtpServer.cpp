/*
 * Plays one SMTP dialogue on a thread of its own. Serve accepts a single client, sends the
 * greeting, then takes a line at a time through ReadUntil and answers with the scripted reply or
 * the default one. Once an answer fails or the script stops it, the server goes on recording
 * without replying. The record belongs to the thread until Received or the destructor has joined
 * it.
 */
#include "mail/ScriptedSmtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <stdexcept>

namespace {

// However a test goes wrong, the server thread gives up after this long without a byte.
constexpr auto kGiveUp = std::chrono::seconds(30);
// Bounds how long a wait takes to notice m_stop.
constexpr int kPollMs = 50;

const std::map<std::string, std::string> kSuccess = {
    {"greeting", "220 scripted.test ready\r\n"}, {"HELO", "250 scripted.test\r\n"},
    {"MAIL", "250 2.1.0 Sender OK\r\n"},         {"RCPT", "250 2.1.5 Recipient OK\r\n"},
    {"DATA", "354 End data with <CR><LF>.<CR><LF>\r\n"}, {"end", "250 2.0.0 Queued as 42\r\n"},
    {"QUIT", "221 2.0.0 Bye\r\n"},
};

// Waits for input on the handle; false once the test is over or after kGiveUp.
bool WaitForInput(int handle, const std::atomic<bool>& stop) {
  auto deadline = std::chrono::steady_clock::now() + kGiveUp;
  while (!stop && std::chrono::steady_clock::now() < deadline) {
    pollfd watched{handle, POLLIN, 0};
    if (poll(&watched, 1, kPollMs) > 0) return true;
  }
  return false;
}

std::string StepOf(const std::string& line) {
  std::string verb = line.substr(0, 4);
  for (char& c : verb) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return verb;
}

}  // namespace

ScriptedSmtpServer::ScriptedSmtpServer(std::map<std::string, std::string> replies, int msBetweenBytes)
    : m_replies(std::move(replies)), m_msBetweenBytes(msBetweenBytes) {
  m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      listen(m_listener, 1) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    throw std::runtime_error("the scripted mail server cannot listen");
  }
  // The socket listens before the thread starts, so the port is valid and a client can connect as
  // soon as the constructor returns.
  m_port = ntohs(address.sin_port);
  m_thread = std::thread([this] { Serve(); });
}

ScriptedSmtpServer::~ScriptedSmtpServer() {
  // The flag must be set before the join, or the thread could wait out kGiveUp.
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  close(m_listener);
}

std::string ScriptedSmtpServer::Received() {
  // The join makes reading m_received without a lock correct. It does not set m_stop, so call this
  // after the client has closed its connection; a second call returns the same text.
  if (m_thread.joinable()) m_thread.join();
  return m_received;
}

void ScriptedSmtpServer::Serve() {
  if (!WaitForInput(m_listener, m_stop)) return;
  int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (connection < 0) return;
  std::string line;
  bool answering = Reply(connection, "greeting");
  while (ReadUntil(connection, "\n", line)) {
    if (!answering) continue;  // a silent server only listens until the client gives up
    std::string step = StepOf(line);
    answering = Reply(connection, step);
    // Just a 354 opens the data. After a refusal such as 503 the next line is a command again.
    if (step == "DATA" && answering && ReplyFor("DATA").rfind("354", 0) == 0) {
      if (!ReadUntil(connection, "\r\n.\r\n", line)) break;
      answering = Reply(connection, "end");
    }
    if (step == "QUIT") break;
  }
  close(connection);
}

bool ScriptedSmtpServer::ReadUntil(int connection, const std::string& mark, std::string& text) {
  std::size_t end;
  // One recv may bring several lines or part of one, so the search comes first and the surplus
  // stays in m_pending for the next call.
  while ((end = m_pending.find(mark)) == std::string::npos) {
    if (!WaitForInput(connection, m_stop)) return false;
    char buffer[4096];
    ssize_t count = recv(connection, buffer, sizeof buffer, 0);
    if (count <= 0) return false;
    m_received.append(buffer, static_cast<std::size_t>(count));
    m_pending.append(buffer, static_cast<std::size_t>(count));
  }
  text = m_pending.substr(0, end + mark.size());
  m_pending.erase(0, end + mark.size());
  return true;
}

bool ScriptedSmtpServer::Reply(int connection, const std::string& step) {
  std::string reply = ReplyFor(step);
  if (reply == kSilent) return false;
  if (reply == kHangUp) {
    // Serve still owns the handle and closes it; the shutdown ends the connection for the client
    // at once.
    shutdown(connection, SHUT_RDWR);
    return false;
  }
  if (m_msBetweenBytes == kAllAtOnce) return send(connection, reply.data(), reply.size(), MSG_NOSIGNAL) >= 0;
  for (char byte : reply) {
    // MSG_NOSIGNAL turns a client that has left into an error here, where SIGPIPE would end the
    // test program.
    if (m_stop || send(connection, &byte, 1, MSG_NOSIGNAL) < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(m_msBetweenBytes));
  }
  return true;
}

std::string ScriptedSmtpServer::ReplyFor(const std::string& step) const {
  auto scripted = m_replies.find(step);
  if (scripted != m_replies.end()) return scripted->second;
  auto success = kSuccess.find(step);
  return success != kSuccess.end() ? success->second : "500 5.5.1 Unknown command\r\n";
}
