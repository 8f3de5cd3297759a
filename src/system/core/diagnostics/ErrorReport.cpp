/*
 * Turns an exception and the user's words into a mail, and falls back to a file on the disk when
 * mailing fails. SendErrorReport drives it: Mail reads the settings, builds the text and sends it,
 * and a CException from one of those steps ends in the catch, which keeps the report first and
 * then logs where it went. The settings are read from the kernel's configuration for each report,
 * so nothing is cached between two of them.
 */
#include "diagnostics/ErrorReport.h"

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Logger.h"
#include "SmtpClient.h"
#include "diagnostics/KeptReport.h"

namespace Varnoth::Core {

namespace {

constexpr const char* kSenderName = "VarnothCrashReporter";
constexpr const char* kSubject = "CrashReport";
constexpr const char* kRecipientKey = "Kernel.ReportMail";
constexpr const char* kServerKey = "Kernel.MailServer";
constexpr const char* kPortKey = "Kernel.iMailServerPort";
constexpr const char* kSenderKey = "Kernel.sCrashReportSender";

// Raises when there is no configuration, so the callers use the reference without a null check.
CConfigSystem& Config() {
  CConfigSystem* config = CKernel::GetInstance().GetConfigSystem();
  if (config == nullptr) Raise("No configuration to read the mail settings from");
  return *config;
}

std::string Sender() {
  CConfigSystem& config = Config();
  return config.ExistProperty(kSenderKey) ? config.GetPropertyString(kSenderKey) : kBuiltInCrashReportSender;
}

void Mail(const CException& exception, const char* userText) {
  SmtpClient client;
  client.m_sFromAddress = Sender();
  client.m_sFromName = kSenderName;
  client.m_sSubject = kSubject;
  client.AddRecipient(Config().GetPropertyString(kRecipientKey).c_str(), nullptr);
  client.m_sText = BuildReportText(userText, exception);
  // An empty path marks an exception without a dump; the mail then goes out with its text alone.
  if (exception.GetMiniDumpFile()[0] != '\0') client.AddAttachment(exception.GetMiniDumpFile());
  client.Connect(Config().GetPropertyString(kServerKey).c_str(), MailServerPort());
  client.SendMail();
}

// `keptIn` is where the report was kept, empty when it could not be.
void LogFailure(const CException& failure, const std::string& keptIn) {
  // The report is already on the disk here, because KeepErrorReport runs as an argument of this
  // call; without a logger only the notice is lost.
  ILogger* logger = CKernel::GetInstance().GetLogger();
  if (logger == nullptr) return;
  logger->CreateSection("Error in SendMail", ILogger::eMsgError);
  logger->Log(ILogger::eMsgError, "", "%s", "");
  logger->Log(ILogger::eMsgError, "", "%s", failure.GetDescription());
  logger->Log(ILogger::eMsgError, "", "%s", failure.GetStackTrace());
  if (keptIn.empty()) {
    logger->Log(ILogger::eMsgError, "", "%s", "The report could not be kept in Dumps/ either");
  } else {
    logger->Log(ILogger::eMsgError, "", "The report was kept in %s", keptIn.c_str());
  }
  logger->EndSection(ILogger::eMsgError);
}

}  // namespace

Word MailServerPort() {
  CConfigSystem& config = Config();
  if (!config.ExistProperty(kPortKey)) return 0;
  Long port = config.GetPropertyInt32(kPortKey);
  // The check comes before the cast: narrowed to 16 bits, 65536 would turn into 0 and silently
  // select the default port.
  if (port < 0 || port > 65535) Raise(Format("%s must be a port from 0 to 65535, not %d", kPortKey, port));
  return static_cast<Word>(port);
}

std::string BuildReportText(const char* userText, const CException& exception) {
  std::string user = userText != nullptr ? userText : "";
  if (user.size() > kMostUserTextCharacters) user.resize(kMostUserTextCharacters);
  // The text opens with blank lines, so KeptReport can put the dump's name straight in front of
  // it.
  return "\n\n----User description----\n\n" + user + "\n\n----Error Description----\n\n" +
         exception.GetDescription() + "\n\n----Stack Trace----\n\n" + exception.GetStackTrace();
}

bool SendErrorReport(const CException& exception, const char* userText) {
  try {
    Mail(exception, userText);
    return true;
  } catch (const CException& failure) {
    // The user's words are not lost with the mail.
    LogFailure(failure, KeepErrorReport(exception, userText));
    // ShowExceptionInfo answers false with a message box, so a failed mail is reported to the user
    // as well as logged.
    return false;
  }
}

}  // namespace Varnoth::Core
