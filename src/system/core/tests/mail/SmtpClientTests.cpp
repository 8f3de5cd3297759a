/*
 * Drives the mail client through whole dialogues and compares what it sends, logs and reports as
 * errors. The scripted server shows the exact bytes on the wire and can misbehave on request; the
 * aiosmtpd server shows that a foreign program reads the mail the same way. Where a test needs the
 * server's record, the client usually lives in an inner block: its destructor closes the
 * connection, and Received waits for just that. The logger, the kernel and the folder come from
 * the fixture's base.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "SmtpClient.h"
#include "mail/AiosmtpdServer.h"
#include "mail/ScriptedSmtpServer.h"
#include "support/ErrorText.h"
#include "support/KernelWithFolder.h"

using namespace Varnoth;
using Varnoth::Core::SmtpClient;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

constexpr ULong kDataFolder = 500;
constexpr const char* kSender = "crash@varnoth.test";
constexpr const char* kRecipient = "support@varnoth.test";

// The base64 text of the bytes 0 to 99 in the mail's lines: one of 72 characters, one of 64.
constexpr const char* kCountingLines =
    "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1\r\n"
    "Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiYw==\r\n";

std::string Counting(int length) {
  std::string bytes;
  for (int i = 0; i < length; ++i) bytes += static_cast<char>(i);
  return bytes;
}

// Text after the last CR LF is left out, so a caller must keep the line end of the last line it
// wants.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search goes on one character further, not past the match, so overlapping matches count:
  // "\r\n.\r\n.\r\n" holds "\r\n.\r\n" twice. Two ends of data that share a line end would
  // otherwise pass as one.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class SmtpClientTest : public KernelWithFolder {
protected:
  void WriteFile(const std::string& path, const std::string& contents) {
    std::filesystem::path file = root / "data" / path;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the contents are on disk before
    // MountFiles is called.
    std::ofstream(file, std::ios::binary) << contents;
  }
  // Files written before are seen through the virtual file system.
  void MountFiles() { MountData(kDataFolder); }
  // The tests that use this call it before Connect, so that the setting is in place when the
  // connection is made.
  void SetTimeout(Long milliseconds) { kernel.GetConfigSystem()->AddPropertyInt32("Kernel.iMailTimeoutMs", milliseconds); }

  // A client with a sender, a recipient, a subject and a text, as the crash report has them.
  static void Fill(SmtpClient& client) {
    client.m_sFromAddress = kSender;
    client.m_sFromName = "Varnoth crash reporter";
    client.m_sSubject = "Crash report";
    client.m_sText = "It crashed.";
    client.AddRecipient(kRecipient);
  }

  std::vector<std::string> SentLines() const {
    std::vector<std::string> sent;
    for (std::size_t i = 0; i < logger.lines.size(); ++i) {
      // Searching backwards from position 0 can match at the start alone, so this tests for a
      // prefix.
      if (logger.lines[i].rfind("sent mail", 0) == 0) sent.push_back(logger.lines[i]);
    }
    return sent;
  }
};

// Follows one mail from files in the virtual file system to the server's envelope, raw message and
// parsed parts. The attachments are chosen to be awkward: one holds the bytes 0 to 99, with zero,
// LF and CR among them, and the other has quotes in its name.
TEST_F(SmtpClientTest, AMailWithAttachmentsReachesAnIndependentServerIntact) {
  WriteFile("Dumps/crash.dmp", Counting(100));
  WriteFile("say \"hi\".txt", "hello\n");
  MountFiles();
  AiosmtpdServer server(root / "sink", "accept");
  std::string why;
  ASSERT_TRUE(server.Start(why)) << why;
  {
    SmtpClient client;
    Fill(client);
    client.m_sXMailer = "Varnoth";
    client.m_sReplyTo = "Support <support@varnoth.test>";
    client.m_sText = "It crashed.\r\nTwice.";
    // The name ends in a space of its own, and the expected To header has a single space before
    // the bracket.
    client.AddRecipient("archive@varnoth.test", "Archive ");
    client.AddAttachment("Dumps/crash.dmp");
    client.AddAttachment("say \"hi\".txt");
    client.Connect("127.0.0.1", server.Port());
    client.SendMail();
  }

  EXPECT_EQ(server.Envelope(),
            "MAIL FROM:<crash@varnoth.test>\nRCPT TO:<support@varnoth.test>\nRCPT TO:<archive@varnoth.test>\n");
  std::string message = server.Message();
  std::size_t headerEnd = message.find("\r\n\r\n");
  ASSERT_NE(headerEnd, std::string::npos) << message;
  // The 2 keeps the line end of the last header, without which Lines would drop the ninth.
  std::vector<std::string> header = Lines(message.substr(0, headerEnd + 2));
  ASSERT_EQ(header.size(), 9u) << message;
  // The date depends on the clock, so its form is checked and not its value. The AM or PM may be
  // missing, as some locales have none.
  EXPECT_TRUE(std::regex_match(header[0], std::regex(R"(DATE: [A-Z][a-z]{2}, \d\d [A-Z][a-z]{2} \d{4} \d\d:\d\d:\d\d( [AP]M)?)")))
      << header[0];
  std::smatch boundary;
  // The eight hexadecimal digits are not known beforehand, so the boundary is captured here and
  // used to build the expected body below.
  ASSERT_TRUE(std::regex_match(header[7], boundary, std::regex(R"re(Content-Type: multipart/mixed; boundary="(Varnoth_[0-9A-F]{8})")re")))
      << header[7];
  // The date was matched above and is left out. header[7] is compared with itself to keep its
  // place in the order, since the pattern has checked it already.
  EXPECT_THAT(std::vector<std::string>(header.begin() + 1, header.end()),
              ElementsAre("FROM: Varnoth crash reporter", "To: <support@varnoth.test>, Archive <archive@varnoth.test>",
                          "Cc: ", "Subject: Crash report", "X-Mailer: Varnoth", "Reply-To: Support <support@varnoth.test>",
                          header[7], "MIME-Version: 1.0"));

  std::string b = boundary[1];
  // The 4 skips the empty line that ends the header. The closing boundary differs from the others
  // by its two hyphens at the end, and each base64 block is followed by an empty line before the
  // next boundary.
  EXPECT_EQ(message.substr(headerEnd + 4),
            "--" + b + "\r\nContent-Type: text/plain; charset=ISO-8859-1; format=flowed\r\n"
            "Content-Transfer-Encoding: 7bit\r\n\r\n"
            "It crashed.\r\nTwice.\r\n"
            "--" + b + "\r\nContent-Type: application/octet-stream;\r\n name=\"crash.dmp\"\r\n"
            "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n filename=\"crash.dmp\"\r\n\r\n" +
            kCountingLines +
            "\r\n--" + b + "\r\nContent-Type: application/octet-stream;\r\n name=\"say \\\"hi\\\".txt\"\r\n"
            "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n filename=\"say \\\"hi\\\".txt\"\r\n\r\n"
            "aGVsbG8K\r\n"
            "\r\n--" + b + "--\r\n\r\n");

  // Python's own mail parser reads the same parts back.
  EXPECT_EQ(server.Parts(), "text/plain\t\napplication/octet-stream\tcrash.dmp\napplication/octet-stream\tsay \"hi\".txt\n");
  // The line end before a boundary belongs to the boundary in MIME, so the parsed text has none
  // after "Twice.".
  EXPECT_EQ(server.Part(1), "It crashed.\r\nTwice.");
  EXPECT_EQ(server.Part(2), Counting(100));
  EXPECT_EQ(server.Part(3), "hello\n");

  // The log keeps the line end of the server's reply, whereas the error texts in the other tests
  // come without it.
  EXPECT_EQ(SentLines(), std::vector<std::string>{"sent mail from crash@varnoth.test: 250 2.0.0 Message accepted for delivery\r\n"});
  for (std::size_t i = 0; i < logger.lines.size(); ++i) {
    if (logger.lines[i].rfind("sent mail", 0) != 0) continue;
    // The logger's types and labels run parallel to its lines, so one index serves all three.
    EXPECT_EQ(logger.types[i], ILogger::eMsgInfo);
    EXPECT_EQ(logger.labels[i], "SmtpClient");
  }
}

TEST_F(SmtpClientTest, AMailTheServerRefusesIsAnErrorAndNotLoggedAsSent) {
  AiosmtpdServer server(root / "sink", "refuse");
  std::string why;
  ASSERT_TRUE(server.Start(why)) << why;
  // Declared after the server and so destroyed before it: the client can still take its leave of a
  // running server.
  SmtpClient client;
  Fill(client);
  client.Connect("127.0.0.1", server.Port());
  // This server takes the sender, the recipient and the data, and refuses at the end of data.
  // Success must therefore not be logged before that last reply is read.
  EXPECT_EQ(ErrorOf([&] { client.SendMail(); }), "SMTP error after end of data: 554 5.7.1 Message refused");
  EXPECT_THAT(SentLines(), ::testing::IsEmpty());
}

// The text part on the wire: every line end CR LF, every line that starts with a full stop stuffed,
// so that nothing in the user's text ends the data before the mail does.
TEST_F(SmtpClientTest, TheWireCarriesTheDialogueWithTheTextStuffedAndItsLineEndsMended) {
  ScriptedSmtpServer server;
  {
    SmtpClient client;
    Fill(client);
    // Holds a full stop at the very start, one alone between bare line feeds and one alone between
    // proper line ends, a bare CR, and a line that looks like a command.
    client.m_sText = ".hidden\n.\nLF\rCR\r\n.\r\nQUIT\r\nend.";
    client.Connect("127.0.0.1", server.Port());
    client.SendMail();
  }
  std::string wire = server.Received();
  EXPECT_EQ(wire.substr(0, wire.find("DATE: ")),
            "HELO 127.0.0.1\r\nMAIL FROM: <crash@varnoth.test>\r\nRCPT TO: <support@varnoth.test>\r\nDATA\r\n");
  EXPECT_THAT(wire, HasSubstr("7bit\r\n\r\n..hidden\r\n..\r\nLF\r\nCR\r\n..\r\nQUIT\r\nend.\r\n--Varnoth_"));
  // The one match is the real end of the mail; the lone stops of the text arrive doubled.
  EXPECT_EQ(Occurrences(wire, "\r\n.\r\n"), 1u);
  // Some servers also take a stop between bare line feeds or bare carriage returns as the end, so
  // neither form may occur.
  EXPECT_EQ(Occurrences(wire, "\n.\n") + Occurrences(wire, "\r.\r"), 0u);
  EXPECT_TRUE(wire.ends_with("--\r\n\r\n.\r\nQUIT\r\n")) << wire;
  EXPECT_EQ(SentLines(), std::vector<std::string>{"sent mail from crash@varnoth.test: 250 2.0.0 Queued as 42\r\n"});
}

// The greeting and HELO belong to Connect, so a refusal there leaves no connection to say goodbye
// on. From MAIL on the client is connected, and its destructor sends QUIT. A reply of several
// lines is reported whole, without its last line end, and one that has no code at all counts as a
// refusal.
TEST_F(SmtpClientTest, ARefusalAtAnyStepIsAnErrorNamingTheStep) {
  struct Case {
    const char* step;
    const char* reply;
    std::string error;
    bool connects;
  } cases[] = {
      {"greeting", "554 5.3.2 Not now\r\n", "SMTP error after connect: 554 5.3.2 Not now", false},
      {"HELO", "501 5.5.4 Bad name\r\n", "SMTP error after HELO 127.0.0.1: 501 5.5.4 Bad name", false},
      {"MAIL", "550 5.7.1 No\r\n", "SMTP error after MAIL FROM: <crash@varnoth.test>: 550 5.7.1 No", true},
      {"RCPT", "550-5.1.1 No such user\r\n550 5.1.1 here\r\n",
       "SMTP error after RCPT TO: <support@varnoth.test>: 550-5.1.1 No such user\r\n550 5.1.1 here", true},
      {"DATA", "503 5.5.1 Bad sequence\r\n", "SMTP error after DATA: 503 5.5.1 Bad sequence", true},
      {"end", "552 5.3.4 Too big\r\n", "SMTP error after end of data: 552 5.3.4 Too big", true},
      {"MAIL", "Hello?\r\n", "SMTP error after MAIL FROM: <crash@varnoth.test>: Hello?", true},
  };
  for (const Case& c : cases) {
    ScriptedSmtpServer server(std::map<std::string, std::string>{{c.step, c.reply}});
    {
      SmtpClient client;
      Fill(client);
      // Both calls share one lambda because the step decides which of them fails; an error in
      // Connect skips SendMail.
      std::string error = ErrorOf([&] {
        client.Connect("127.0.0.1", server.Port());
        client.SendMail();
      });
      EXPECT_EQ(error, c.error) << c.step;
    }
    // A refusal leaves the dialogue in step: a connected client still says goodbye.
    EXPECT_EQ(server.Received().ends_with("QUIT\r\n"), c.connects) << c.step;
  }
  EXPECT_THAT(SentLines(), ::testing::IsEmpty());
}

TEST_F(SmtpClientTest, RepliesOfSeveralLinesAndInPiecesAreReadWhole) {
  // A hyphen after the code announces another line and a space marks the last. Sending byte by
  // byte makes the client gather a reply from many small reads.
  ScriptedSmtpServer server({{"greeting", "220-scripted.test\r\n220-no UCE\r\n220 ready\r\n"},
                             {"HELO", "250-scripted.test\r\n250 SIZE 1000\r\n"},
                             {"end", "250-Queued\r\n250 as 43\r\n"}},
                            /*msBetweenBytes=*/1);
  {
    SmtpClient client;
    Fill(client);
    client.Connect("127.0.0.1", server.Port());
    client.SendMail();
  }
  std::string wire = server.Received();
  // A client that took "220-scripted.test" for the whole greeting would read the rest as answers
  // to its next commands and be out of step from there on.
  EXPECT_EQ(Occurrences(wire, "MAIL FROM"), 1u);
  EXPECT_TRUE(wire.ends_with("\r\n.\r\nQUIT\r\n")) << wire;
  EXPECT_EQ(SentLines(), std::vector<std::string>{"sent mail from crash@varnoth.test: 250-Queued\r\n250 as 43\r\n"});
}

// A server that stops answering or hangs up ends the call with an error. The dialogue is then out
// of step, so the connection is closed without QUIT.
TEST_F(SmtpClientTest, ASilentOrVanishingServerEndsTheCallWithAnError) {
  SetTimeout(1000);  // long enough for a loaded machine's scripted replies, short for the test
  struct Case {
    const char* step;
    const char* reply;
    std::string error;
  } cases[] = {
      {"greeting", ScriptedSmtpServer::kSilent, "recv(): " + std::to_string(EAGAIN)},
      {"end", ScriptedSmtpServer::kSilent, "recv(): " + std::to_string(EAGAIN)},
      {"RCPT", ScriptedSmtpServer::kHangUp, "Connection closed by server after RCPT TO: <support@varnoth.test>"},
  };
  for (const Case& c : cases) {
    ScriptedSmtpServer server(std::map<std::string, std::string>{{c.step, c.reply}});
    {
      SmtpClient client;
      Fill(client);
      std::string error = ErrorOf([&] {
        client.Connect("127.0.0.1", server.Port());
        client.SendMail();
      });
      EXPECT_EQ(error, c.error) << c.step;
    }
    // After a missing reply nobody knows which command a later one would answer, so QUIT must not
    // be sent.
    EXPECT_THAT(server.Received(), Not(HasSubstr("QUIT"))) << c.step;
  }
}

// A server that keeps each byte of a reply waiting just under the time-out would hold the client
// for as long as the reply lasts: the time-out bounds the whole reply, and the client gives up as
// it gives up on a silent server.
TEST_F(SmtpClientTest, AServerThatTricklesAReplyTimesOutAsASilentOneDoes) {
  SetTimeout(200);
  // For the code 220 the first line has 66 bytes and the second 11, line ends included. At 20 ms
  // each the 77 bytes take 1540 ms, far beyond the limit of 200 ms, although each single wait
  // stays well within it.
  auto slow = [](const std::string& code) { return code + "-" + std::string(60, 'x') + "\r\n" + code + " ready\r\n"; };
  for (const char* step : {"greeting", "end"}) {
    std::map<std::string, std::string> replies{{step, slow(std::string(step) == "end" ? "250" : "220")}};
    ScriptedSmtpServer server(replies, /*msBetweenBytes=*/20);  // the whole reply takes 1.5 s
    {
      SmtpClient client;
      Fill(client);
      std::string error = ErrorOf([&] {
        client.Connect("127.0.0.1", server.Port());
        client.SendMail();
      });
      EXPECT_EQ(error, "recv(): " + std::to_string(EAGAIN)) << step;
    }
    EXPECT_THAT(server.Received(), Not(HasSubstr("QUIT"))) << step;
  }
  EXPECT_THAT(SentLines(), ::testing::IsEmpty());
}

TEST_F(SmtpClientTest, TheTimeoutSettingMustBePositive) {
  SetTimeout(0);
  SmtpClient client;
  // Nothing listens on this port, so an attempt to connect would give a connect() error. The
  // expected text shows that the setting is checked first.
  EXPECT_EQ(ErrorOf([&] { client.Connect("127.0.0.1", ClosedPort()); }),
            "Kernel.iMailTimeoutMs must be a positive number of milliseconds, not 0");
}

TEST_F(SmtpClientTest, PortZeroTakesTheMailServiceOrElse25) {
  // Static, because a lambda that captures nothing is needed for a plain function pointer, and
  // such a lambda can reach no ordinary local. It is cleared since a repeated run in the same
  // process would find the old entries.
  static std::vector<std::string> asked;
  asked.clear();
  // Returning 0 means that the service is not known, which leads to port 25.
  Word (*unlisted)(const char*) = [](const char* service) -> Word {
    asked.push_back(service);
    return 0;
  };
  Word (*listed)(const char*) = [](const char* service) -> Word {
    asked.push_back(service);
    return 2525;
  };
  EXPECT_EQ(Core::ChooseMailPort(0, unlisted), 25);
  EXPECT_EQ(Core::ChooseMailPort(0, listed), 2525);
  EXPECT_EQ(Core::ChooseMailPort(587, listed), 587);  // a port given is used as it stands
  // Two entries for three calls: with 587 given, the lookup is not asked.
  EXPECT_THAT(asked, ElementsAre("mail", "mail"));
}

// Values from scripts and data packs could smuggle commands or headers: each is refused before
// anything of the mail is sent, and so is a missing attachment.
TEST_F(SmtpClientTest, AMailThatCannotGoOutWholeIsRefusedBeforeAnythingIsSent) {
  MountFiles();
  struct Case {
    const char* name;
    std::function<void(SmtpClient&)> spoil;
    std::string error;
  } cases[] = {
      {"no sender", [](SmtpClient& c) { c.m_sFromAddress.clear(); }, "Please specifiy a sender email address"},
      {"sender", [](SmtpClient& c) { c.m_sFromAddress = "a@b.test>\r\nRCPT TO:<x@y.test"; },
       "Line break or zero byte in the mail's sender address"},
      {"sender bracket", [](SmtpClient& c) { c.m_sFromAddress = "a@b.test> SIZE=9"; },
       "Angle bracket in the mail's sender address"},
      {"name", [](SmtpClient& c) { c.m_sFromName = "Crash\nBcc: all@x.test"; }, "Line break or zero byte in the mail's sender name"},
      {"subject", [](SmtpClient& c) { c.m_sSubject = "Crash\r"; }, "Line break or zero byte in the mail's subject"},
      {"mailer", [](SmtpClient& c) { c.m_sXMailer = std::string("V\0", 2); }, "Line break or zero byte in the mail's mailer"},
      {"reply", [](SmtpClient& c) { c.m_sReplyTo = "a@b.test\r\n"; }, "Line break or zero byte in the mail's reply address"},
      {"attachment", [](SmtpClient& c) { c.AddAttachment("Dumps/missing.dmp"); }, "<virtual file system error>"},
  };
  for (const Case& c : cases) {
    ScriptedSmtpServer server;
    {
      SmtpClient client;
      Fill(client);
      client.Connect("127.0.0.1", server.Port());
      // The spoiling comes after Connect, so the errors arise from SendMail on a working
      // connection. The text members are public and assigned without a check, and adding a missing
      // attachment must not fail yet: an error here would be outside ErrorOf.
      c.spoil(client);
      std::string error = ErrorOf([&] { client.SendMail(); });
      // The text of this error belongs to the file system, so the test asks just for the file's
      // name in it.
      if (c.error == "<virtual file system error>") {
        EXPECT_THAT(error, HasSubstr("missing.dmp")) << c.name;
      } else {
        EXPECT_EQ(error, c.error) << c.name;
      }
    }
    // No MAIL line at all: every value and attachment is checked before the first command of the
    // mail. The dialogue is still in step, so QUIT follows.
    EXPECT_EQ(server.Received(), "HELO 127.0.0.1\r\nQUIT\r\n") << c.name;
  }
}

TEST_F(SmtpClientTest, UnsafeRecipientsAttachmentsAndServersAreRefusedAndChangeNothing) {
  SmtpClient client;
  // With a sender set, the last check of this test gets past the sender and reaches the
  // recipients.
  client.m_sFromAddress = kSender;
  EXPECT_EQ(ErrorOf([&] { client.AddRecipient("a@b.test>\r\nDATA"); }),
            "Line break or zero byte in the mail's recipient address");
  EXPECT_EQ(ErrorOf([&] { client.AddRecipient("<a@b.test"); }), "Angle bracket in the mail's recipient address");
  EXPECT_EQ(ErrorOf([&] { client.AddRecipient("a@b.test", "Name\r\nBcc: x@y.test"); }),
            "Line break or zero byte in the mail's recipient name");
  EXPECT_EQ(ErrorOf([&] { client.AddAttachment("crash\r\n.dmp"); }), "Line break or zero byte in the mail's attachment name");
  // The server name goes out in the HELO line, so a line break in it would start a command of its
  // own.
  EXPECT_EQ(ErrorOf([&] { client.Connect("localhost\r\nMAIL FROM: <x@y.test>", 0); }),
            "Line break or zero byte in the mail's server name");
  // The complaint about a missing recipient proves that none of the three refused ones was kept.
  // It also comes before the check for a connection, as this client has none.
  EXPECT_EQ(ErrorOf([&] { client.SendMail(); }), "Please add a message recipient");
}

TEST_F(SmtpClientTest, ConnectionStatesAreKept) {
  SmtpClient client;
  Fill(client);
  EXPECT_EQ(ErrorOf([&] { client.SendMail(); }), "Not connected to server");
  EXPECT_EQ(ErrorOf([&] { client.Disconnect(); }), "Not connected to server");
  // A failed attempt must leave the client unconnected but usable, for the same object connects
  // successfully further down.
  EXPECT_EQ(ErrorOf([&] { client.Connect("127.0.0.1", ClosedPort()); }), "connect(): " + std::to_string(ECONNREFUSED));
  EXPECT_EQ(ErrorOf([&] { client.Connect("", 25); }), "gethostbyname(): " + std::to_string(EAI_NONAME));

  ScriptedSmtpServer first;
  ScriptedSmtpServer second;
  client.Connect("127.0.0.1", first.Port());
  client.Connect("127.0.0.1", second.Port());  // leaves the first server properly
  // The client is still alive here, but its second Connect has closed the first connection, so
  // this wait ends.
  EXPECT_EQ(first.Received(), "HELO 127.0.0.1\r\nQUIT\r\n");
  // Must come before second.Received(), which would otherwise wait for a client that stays
  // connected.
  client.Disconnect();
  EXPECT_EQ(ErrorOf([&] { client.Disconnect(); }), "Not connected to server");
  EXPECT_EQ(second.Received(), "HELO 127.0.0.1\r\nQUIT\r\n");
}

}  // namespace
