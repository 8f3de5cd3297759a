// The exception notice, the report dialog and the mailed report, driven through the dialog
// provider, with real mail servers on 127.0.0.1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Platform/Dialogs.h"
#include "Platform/MachineFaults.h"
#include "diagnostics/ErrorReport.h"
#include "mail/AiosmtpdServer.h"
#include "mail/ScriptedSmtpServer.h"
#include "support/KernelWithFolder.h"

using namespace Varnoth;
using Varnoth::Core::CException;
using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

constexpr ULong kDataFolder = 500;
constexpr const char* kRecipient = "support@varnoth.test";

// Answers the notice and the report dialog as told and counts what was shown.
class ReportDialogs : public Platform::IDialogProvider {
public:
  int ShowAssertionDialog(const Platform::AssertionDialogContent&, void*) override { return Platform::kAssertIgnore; }
  void ShowMessageBox(const char* caption, const char* text, void*) override {
    messageBoxes.push_back(std::string(caption) + "|" + text);
  }
  int ShowExceptionNotice(const char*, const char*, void*) override {
    ++notices;
    return noticeAnswer;
  }
  // The text is handed back only for the send answer. With another answer the caller's string
  // stays as it was, as when a user closes the dialog.
  int ShowReportDialog(std::string& description, void*) override {
    ++reportDialogs;
    if (reportAnswer == Platform::kReportSend) description = userText;
    return reportAnswer;
  }
  int AskQuestion(const char*, const char*, void*) override { return Platform::kAnswerNo; }

  // By default the user agrees in both dialogs, so a test sets only the answer it wants to differ.
  int noticeAnswer = Platform::kNoticeSendReport;
  int reportAnswer = Platform::kReportSend;
  std::string userText = "I clicked X";
  int notices = 0;
  int reportDialogs = 0;
  std::vector<std::string> messageBoxes;
};

// A port on 127.0.0.1 that takes connections and never answers: it only tells whether anybody came.
class Doorbell {
public:
  // The zeroed address asks for port 0, which lets the system choose a free one; getsockname then
  // reads back which it was. The system completes connections to a listening socket by itself, so
  // a client gets through although nobody accepts it.
  Doorbell() {
    m_handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(m_handle, reinterpret_cast<sockaddr*>(&address), size);
    listen(m_handle, 4);
    getsockname(m_handle, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
  }
  ~Doorbell() { close(m_handle); }
  Word Port() const { return m_port; }
  // A listening socket becomes readable once a connection waits in its queue. The connection is
  // not taken out, so asking again gives the same answer. The wait is one millisecond at most.
  bool Rang() const {
    pollfd watched{m_handle, POLLIN, 0};
    return poll(&watched, 1, 0) > 0;
  }

private:
  int m_handle = -1;
  Word m_port = 0;
};

// Gives a test a kernel with a mounted data folder, scripted dialogs and a recording logger. The
// current folder and the dialog provider belong to the whole process, so TearDown puts both back
// before the next test runs.
class ErrorReportTest : public KernelWithFolder {
protected:
  // The data folder is the current one, as the run tree is the program's: dumps and kept reports
  // go there.
  void SetUp() override {
    KernelWithFolder::SetUp();
    MountData(kDataFolder);
    Platform::SetDialogProvider(&dialogs);
    // Has to be read before the folder is changed, or TearDown would return to the data folder.
    previousFolder = fs::current_path();
    fs::current_path(Data());
  }
  void TearDown() override {
    fs::current_path(previousFolder);
    // The provider is a member of this fixture; leaving it registered would keep a pointer to a
    // destroyed object.
    Platform::SetDialogProvider(nullptr);
    KernelWithFolder::TearDown();
  }
  // Adds the three properties and does not look for old ones. A test that calls it more than once
  // removes them first, as the loop over the failing cases does.
  void SetMailSettings(const char* server, Word port) {
    Core::CConfigSystem* config = kernel.GetConfigSystem();
    config->AddPropertyString("Kernel.ReportMail", kRecipient);
    config->AddPropertyString("Kernel.MailServer", server);
    config->AddPropertyInt32("Kernel.iMailServerPort", port);
  }
  // A crash as the filter reports it, with its dump in the data folder.
  CException Crash() {
    // The dump is written under the data folder, while the exception gets the path relative to it.
    // The two meet because SetUp made the data folder the current one. Calling this again writes
    // the same file anew, so several crashes in one test share one dump name.
    fs::create_directories(root / "data" / "Dumps");
    std::ofstream(root / "data" / "Dumps" / "16.Dec.2026 05.42.39.dmp", std::ios::binary) << "VDMP dump bytes";
    CException crash("Exception Access Violation at 0x0000000000401000", false, "[0] frame\n[1] caller\n", nullptr, 0);
    crash.SetMiniDumpFile("Dumps/16.Dec.2026 05.42.39.dmp");
    crash.SetCriticalFlag(true);
    return crash;
  }
  bool Logged(const std::string& prefix) const {
    for (const std::string& line : logger.lines) {
      // Searching backwards from position 0 can match only at the start of the line, which makes
      // this a prefix test.
      if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }
  bool LoggedSendFailure() const {
    for (const std::string& section : logger.sections) {
      if (section == "Error in SendMail") return true;
    }
    return false;
  }

  // The file named by the log's "The report was kept in ..." line, or empty.
  std::string KeptReport() const {
    const std::string prefix = "The report was kept in ";
    for (const std::string& line : logger.lines) {
      if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    }
    return "";
  }

  ReportDialogs dialogs;
  fs::path previousFolder;
};

// Mail text arrives with CRLF line ends, while the expected texts are written with LF alone.
std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// Binary mode and stream iterators keep zero bytes and line ends as they are. A file that cannot
// be opened gives an empty string, not an error.
std::string FileContents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(ErrorReportText, HoldsTheUsersTextTheDescriptionAndTheTraceUnderTheirHeadings) {
  CException e("Exception Integer Divide by Zero at 0x0000000000401000", false, "[0] here\n", nullptr, 0);
  EXPECT_EQ(Core::BuildReportText("I clicked X", e),
            "\n\n----User description----\n\nI clicked X"
            "\n\n----Error Description----\n\nException Integer Divide by Zero at 0x0000000000401000"
            "\n\n----Stack Trace----\n\n[0] here\n");
  // The user's text is limited to 4095 characters and gets no marker: the next heading follows
  // directly after the last kept one.
  std::string longText(5000, 'u');
  std::string text = Core::BuildReportText(longText.c_str(), e);
  EXPECT_THAT(text, HasSubstr("\n\n" + std::string(4095, 'u') + "\n\n----Error Description----"));
}

// From the fault to the mail: the report holds the user's text, the notice's description, the
// trace and the very dump the fault wrote. Faulting and its dump are process state: a child does it.
TEST_F(ErrorReportTest, SendErrorReportMailsTheNoticeTheTextAndTheDumpToAnIndependentServer) {
  // Started in the parent before the child is created, so the child finds a server to talk to and
  // the parent can read afterwards what arrived.
  AiosmtpdServer server(root / "sink", "accept");
  std::string why;
  ASSERT_TRUE(server.Start(why)) << why;
  SetMailSettings("127.0.0.1", server.Port());
  // Dialog counts and log lines change only in the child's memory, so they have to be checked
  // there; the exit code carries the verdict back. The mail and the dump file outlive the child
  // and are examined below.
  EXPECT_EXIT(
      {
        fs::current_path(Data());
        try {
          Platform::Testing::WriteThroughNull();
        } catch (const CException& fault) {
          CErrorHandler::ShowExceptionInfo(fault);
        }
        bool sent = dialogs.notices == 1 && dialogs.reportDialogs == 1 && dialogs.messageBoxes.empty() &&
                    Logged("sent mail from crashreport@varnoth.invalid: 250");
        std::_Exit(sent ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");

  // The dump's name is not known beforehand, so it is read from the folder. The count is asserted
  // because the first entry is used right after.
  std::vector<fs::path> dumps(fs::directory_iterator(root / "data" / "Dumps"), fs::directory_iterator());
  ASSERT_EQ(dumps.size(), 1u);
  std::string dumpName = dumps[0].filename().string();
  EXPECT_EQ(server.Envelope(), "MAIL FROM:<crashreport@varnoth.invalid>\nRCPT TO:<support@varnoth.test>\n");
  std::string message = server.Message();
  EXPECT_THAT(message, HasSubstr("\r\nFROM: VarnothCrashReporter\r\nTo: <support@varnoth.test>\r\n"));
  EXPECT_THAT(message, HasSubstr("\r\nSubject: CrashReport\r\n"));
  // The text part has no file name; the attachment bears the name of the dump without its folder.
  EXPECT_EQ(server.Parts(), "text/plain\t\napplication/octet-stream\t" + dumpName + "\n");
  std::string text = WithoutCarriageReturns(server.Part(1));
  EXPECT_THAT(text, HasSubstr("----User description----\n\nI clicked X\n\n----Error Description----\n\n"
                              "Exception Access Violation at 0x"));
  EXPECT_THAT(text, HasSubstr("\n\n----Stack Trace----\n\n[0] [0x"));
  EXPECT_THAT(text, HasSubstr("CoreTests!Varnoth::Platform::Testing::WriteThroughNull!MachineFaults.cpp"));
  // The attachment must match the dump byte for byte. Two empty strings would match as well, so
  // the next check asks for the first four bytes.
  EXPECT_EQ(server.Part(2), FileContents(dumps[0]));
  EXPECT_EQ(server.Part(2).substr(0, 4), "VDMP");
}

TEST_F(ErrorReportTest, ClosingTheNoticeOpensNoReportDialogAndSendsNothing) {
  Doorbell server;
  // The settings are complete, so if nobody connects, the reason is the user's answer and not a
  // missing recipient or server.
  SetMailSettings("127.0.0.1", server.Port());
  // Both the close button and the window's close box have to end the matter. The cast is needed
  // because a braced list must have one element type.
  for (int answer : {static_cast<int>(Platform::kNoticeClose), Platform::kDialogClosed}) {
    dialogs.noticeAnswer = answer;
    CErrorHandler::ShowExceptionInfo(Crash());
  }
  EXPECT_EQ(dialogs.notices, 2);
  EXPECT_EQ(dialogs.reportDialogs, 0);
  EXPECT_FALSE(server.Rang());
}

TEST_F(ErrorReportTest, TheReportDialogsCloseBoxSendsNothing) {
  Doorbell server;
  SetMailSettings("127.0.0.1", server.Port());
  dialogs.reportAnswer = Platform::kDialogClosed;
  CErrorHandler::ShowExceptionInfo(Crash());
  EXPECT_EQ(dialogs.reportDialogs, 1);
  EXPECT_FALSE(server.Rang());
  // Closing the dialog is a choice and not a failure: no message box appears and no error section
  // is logged.
  EXPECT_TRUE(dialogs.messageBoxes.empty());
  EXPECT_FALSE(LoggedSendFailure());
}

// A report that does not go out is logged and the user is told; it never counts as sent. What the
// user wrote is kept beside the dump, each failed report in a file of its own, named in the log.
TEST_F(ErrorReportTest, AReportThatCannotBeSentIsLoggedKeptAndTheUserIsTold) {
  // One row for each way to fail: before a server is contacted, after the mail's data, and at the
  // sender. The expected file names depend on the order of the rows, because earlier reports stay
  // in the folder: "report.txt", then "report (2).txt", then "report (3).txt".
  struct Case {
    const char* what;
    std::map<std::string, std::string> replies;  // of the scripted server; none: no setting for the recipient
    const char* error;
    const char* keptIn;
  } cases[] = {
      {"no recipient set", {}, "ReportMail", "Dumps/16.Dec.2026 05.42.39 report.txt"},
      {"the server refuses the mail", {{"end", "554 5.7.1 Message refused\r\n"}}, "SMTP error after end of data: 554",
       "Dumps/16.Dec.2026 05.42.39 report (2).txt"},
      {"the sender is refused", {{"MAIL", "550 5.1.0 Sender rejected\r\n"}},
       "SMTP error after MAIL FROM: <crashreport@varnoth.invalid>: 550", "Dumps/16.Dec.2026 05.42.39 report (3).txt"},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The checks below expect exactly one failure, so what the previous round logged and showed
    // has to go first.
    logger.lines.clear();
    logger.sections.clear();
    dialogs.messageBoxes.clear();
    Core::CConfigSystem* config = kernel.GetConfigSystem();
    // The first row needs the recipient to be absent, and later rows add the keys again with a new
    // port.
    for (const char* key : {"Kernel.ReportMail", "Kernel.MailServer", "Kernel.iMailServerPort"}) {
      if (config->ExistProperty(key)) config->RemoveProperty(key);
    }
    ScriptedSmtpServer server(c.replies);
    if (!c.replies.empty()) SetMailSettings("127.0.0.1", server.Port());
    // The round number tells the reports apart: a file that held an earlier round's text would
    // fail the check below.
    dialogs.userText = "I clicked X, round " + std::to_string(round);

    CErrorHandler::ShowExceptionInfo(Crash());

    EXPECT_EQ(dialogs.messageBoxes, std::vector<std::string>{"Error report|The error report could not be sent."});
    // Exactly one section, opened and closed. The assertion stops the test here, since the log
    // lines that follow belong to that section.
    ASSERT_EQ(logger.sections, (std::vector<std::string>{"Error in SendMail", "<end>"}));
    bool named = false;
    for (const std::string& line : logger.lines) named |= line.find(c.error) != std::string::npos;
    EXPECT_TRUE(named) << c.error;
    EXPECT_FALSE(Logged("sent mail"));

    EXPECT_EQ(KeptReport(), c.keptIn);
    std::string kept = FileContents(root / "data" / c.keptIn);
    EXPECT_THAT(kept, HasSubstr("----Dump----\n\nDumps/16.Dec.2026 05.42.39.dmp\n"));
    EXPECT_THAT(kept, HasSubstr("----User description----\n\nI clicked X, round " + std::to_string(round) + "\n"));
    EXPECT_THAT(kept, HasSubstr("----Error Description----\n\nException Access Violation at 0x0000000000401000"));
    // The report holds what the user typed, so exactly the owner's read and write bits must be
    // set, with nothing for group or others.
    EXPECT_EQ(fs::status(root / "data" / c.keptIn).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    ++round;
  }
  // Writing reports beside the dump must leave the dump itself as it was.
  EXPECT_EQ(FileContents(root / "data/Dumps/16.Dec.2026 05.42.39.dmp"), "VDMP dump bytes");

  // An exception without a dump keeps its report under a name of its own.
  logger.lines.clear();
  // The last round's settings are still in place, but its server object went out of scope with the
  // loop, so this report is kept as well.
  CException error("a plain error", false, "[0] frame\n", nullptr, 0);
  CErrorHandler::ShowExceptionInfo(error);
  EXPECT_EQ(KeptReport(), "Dumps/Error report.txt");
  EXPECT_THAT(FileContents(root / "data/Dumps/Error report.txt"), HasSubstr("----Dump----\n\n(none)\n\n----User description----"));
}

TEST_F(ErrorReportTest, TheSenderAddressIsASetting) {
  // Without scripted replies this server accepts the mail, so the report goes out and the log
  // shows reply code 250.
  ScriptedSmtpServer server;
  SetMailSettings("127.0.0.1", server.Port());
  kernel.GetConfigSystem()->AddPropertyString("Kernel.sCrashReportSender", "reports@example.test");
  CErrorHandler::ShowExceptionInfo(Crash());
  // The configured sender has to appear in the SMTP envelope, not just in the log line checked
  // next.
  EXPECT_THAT(server.Received(), HasSubstr("MAIL FROM: <reports@example.test>\r\n"));
  EXPECT_TRUE(Logged("sent mail from reports@example.test: 250"));
}

}  // namespace
