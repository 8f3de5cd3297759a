#pragma once
// Debian's aiosmtpd as an independent mail server on 127.0.0.1, run by smtp_sink.py in a process
// of its own for the length of a test. It keeps each mail it accepts in files of its folder.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

// A port on 127.0.0.1 where nothing listens.
std::uint16_t ClosedPort();

class AiosmtpdServer {
public:
  // "accept" keeps every mail; "refuse" answers every mail with a 554.
  AiosmtpdServer(std::filesystem::path folder, const char* mode);
  // Ends the server.
  ~AiosmtpdServer();
  AiosmtpdServer(const AiosmtpdServer&) = delete;
  AiosmtpdServer& operator=(const AiosmtpdServer&) = delete;

  // Starts the server and waits until its port answers; false with the reason when it does not.
  bool Start(std::string& why);
  std::uint16_t Port() const { return m_port; }

  // What the server received and how Python's mail parser reads it; empty before a mail came.
  std::string Message() const { return Read("message"); }
  std::string Envelope() const { return Read("message.envelope"); }
  // A line "content type<TAB>file name" for each MIME part.
  std::string Parts() const { return Read("message.parts"); }
  // The decoded contents of part `number`, from 1.
  std::string Part(int number) const { return Read("message.part" + std::to_string(number)); }

private:
  std::string Read(const std::string& name) const;
  bool Answers() const;

  std::filesystem::path m_folder;
  std::string m_mode;
  pid_t m_process = -1;
  std::uint16_t m_port = 0;
};
