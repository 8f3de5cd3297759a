#pragma once
// A mail server on 127.0.0.1 for one client: it answers from a script of replies and records every
// byte the client sends, so that tests can read the wire.
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>

class ScriptedSmtpServer {
public:
  // Replies by step: "greeting", "HELO", "MAIL", "RCPT", "DATA", "end" (of data), "QUIT". A step
  // left out gets a plain success. kSilent says nothing and waits for the client to give up;
  // kHangUp closes the connection. With `msBetweenBytes` of 0 or more every reply goes out one byte
  // at a time, that many milliseconds apart, until the client leaves.
  static constexpr const char* kSilent = "<silent>";
  static constexpr const char* kHangUp = "<hang up>";
  static constexpr int kAllAtOnce = -1;

  explicit ScriptedSmtpServer(std::map<std::string, std::string> replies = {}, int msBetweenBytes = kAllAtOnce);
  ~ScriptedSmtpServer();
  ScriptedSmtpServer(const ScriptedSmtpServer&) = delete;
  ScriptedSmtpServer& operator=(const ScriptedSmtpServer&) = delete;

  std::uint16_t Port() const { return m_port; }
  // Waits until the client has gone, then everything it sent.
  std::string Received();

private:
  void Serve();
  // The client's next line, or its data up to and with the end mark; false when it has gone.
  bool ReadUntil(int connection, const std::string& mark, std::string& text);
  // False when the script says to stop answering.
  bool Reply(int connection, const std::string& step);
  std::string ReplyFor(const std::string& step) const;

  std::map<std::string, std::string> m_replies;
  int m_msBetweenBytes;
  int m_listener = -1;
  std::uint16_t m_port = 0;
  std::string m_received;  // everything the client sent
  std::string m_pending;   // received and not yet taken by ReadUntil
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};
