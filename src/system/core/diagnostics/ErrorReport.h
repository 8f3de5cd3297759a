#pragma once
// The mailed error report that the user sends from the exception notice: what they were doing,
// the exception's description and stack trace, and its dump attached.
//
// Settings read (each only when present):
//   "Kernel.ReportMail"          the recipient (required)
//   "Kernel.MailServer"          the mail server's host name (required)
//   "Kernel.iMailServerPort"     the server's port; 0 or absent takes the mail client's default
//   "Kernel.sCrashReportSender"  the sender address; absent takes kBuiltInCrashReportSender
// The report travels as plain SMTP, without encryption, and only when the user chooses "Send".
#include <cstddef>
#include <string>

#include "VarnothTypes.h"

namespace Varnoth::Core {

class CException;

constexpr const char* kBuiltInCrashReportSender = "crashreport@varnoth.invalid";
// The user's text keeps at most this many characters.
constexpr std::size_t kMostUserTextCharacters = 4095;

// The port of "Kernel.iMailServerPort"; 0, the mail client's default, when it is absent. The
// kernel's mailed system report uses it too.
Word MailServerPort();

// The text of the report: the user's description, the exception's description and its stack
// trace, each under a heading.
std::string BuildReportText(const char* userText, const CException& exception);

// Mails the report. False when it could not be sent; the report is then kept beside the dumps
// (diagnostics/KeptReport.h) and the failure logged in the section "Error in SendMail", with the
// file that keeps the report.
bool SendErrorReport(const CException& exception, const char* userText);

}  // namespace Varnoth::Core
