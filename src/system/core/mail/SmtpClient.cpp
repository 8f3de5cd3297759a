/*
 * Builds a multipart mail from a text and its attachments and sends it over an SMTP connection.
 * Connect opens the connection and greets the server; SendMail then checks the fields, builds the
 * whole mail in memory and sends the envelope before the data; Disconnect, or the destructor,
 * quits. The header block, the parts and the closing line share the one boundary made in the
 * constructor. Both m_bConnected and the connection's own open state decide whether a mail can go
 * out.
 */
#include "SmtpClient.h"

#include <ctime>
#include <vector>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "IFile.h"
#include "Kernel.h"
#include "Logger.h"
#include "Platform/TcpClient.h"
#include "Timer.h"
#include "VirtualFileSystem.h"
#include "mail/Base64Coder.h"
#include "mail/MailDate.h"
#include "mail/MailText.h"
#include "mail/SmtpConnection.h"

namespace Varnoth::Core {

namespace {

constexpr const char* kTimeoutKey = "Kernel.iMailTimeoutMs";
constexpr ULong kOpenForReading = 1;

// How long the server may keep a connect, a send or a reply waiting.
int MailTimeoutMs() {
  CConfigSystem* config = CKernel::GetInstance().GetConfigSystem();
  // Without a configuration or the key the default holds, but a value of zero or less is an error
  // and does not fall back.
  if (config == nullptr || !config->ExistProperty(kTimeoutKey)) return SmtpClient::kDefaultTimeoutMs;
  Long timeout = config->GetPropertyInt32(kTimeoutKey);
  if (timeout <= 0) Raise(Format("%s must be a positive number of milliseconds, not %d", kTimeoutKey, timeout));
  return timeout;
}

// The whole file, read through the virtual file system.
std::vector<Byte> ReadWholeFile(const std::string& path) {
  CVirtualFileSystem* files = CKernel::GetInstance().GetVirtualFileSystem();
  if (files == nullptr) Raise(Format("No file system to read the attachment %s", path.c_str()));
  std::string bytes = files->ReadWholeFile(path.c_str());
  return std::vector<Byte>(bytes.begin(), bytes.end());
}

// The attachment's part of the body: its head and its contents in base64 lines.
std::string AttachmentPart(const std::string& boundary, const std::string& path) {
  std::string name = MailText::QuoteParameter(MailText::AttachmentName(path));
  std::vector<Byte> contents = ReadWholeFile(path);
  Base64Coder coder;
  coder.Encode(contents.data(), static_cast<ULong>(contents.size()));
  // The leading CR LF puts the boundary at the start of a line whatever came before. Base64 has no
  // full stop, so these lines need no doubling as the text does.
  std::string part = "\r\n--" + boundary + "\r\n";
  part += "Content-Type: application/octet-stream;\r\n name=\"" + name + "\"\r\n";
  part += "Content-Transfer-Encoding: base64\r\n";
  part += "Content-Disposition: attachment;\r\n filename=\"" + name + "\"\r\n\r\n";
  part += MailText::BreakBase64Lines(coder.GetText(), coder.GetTextLength());
  return part;
}

std::string TextPart(const std::string& boundary, const std::string& text) {
  // This part follows the header block directly, so its leading CR LF is also the empty line that
  // ends the mail's headers.
  std::string part = "\r\n--" + boundary + "\r\n";
  part += "Content-Type: text/plain; charset=ISO-8859-1; format=flowed\r\n";
  part += "Content-Transfer-Encoding: 7bit\r\n\r\n";
  part += MailText::ToDataLines(text);
  return part;
}

void AddHeaderLine(std::string& block, const char* name, const std::string& value) {
  block += name;
  block += ": ";
  block += value;
  block += "\r\n";
}

}  // namespace

// A port given by the caller wins; with 0 the look-up is asked, and the default is used when that
// answers 0 too.
Word ChooseMailPort(Word port, Word (*lookUp)(const char* service)) {
  if (port != 0) return port;
  Word service = lookUp("mail");
  return service != 0 ? service : SmtpClient::kDefaultPort;
}

// The time is written as eight hexadecimal digits, so 0x1A2B gives Varnoth_00001A2B.
SmtpClient::SmtpClient() : m_sBoundary(Format("Varnoth_%8.8X", CTimer::GetNativeTime())) {}

SmtpClient::~SmtpClient() {
  if (!m_bConnected) return;
  // An exception leaving a destructor would end the program, so whatever Disconnect raises stops
  // here.
  try {
    Disconnect();
  } catch (...) {
    // Quitting is a courtesy; the socket is closed whatever the server said.
  }
}

void SmtpClient::AddRecipient(const char* address, const char* displayName) {
  // A null pointer counts as an empty string. The checks come before push_back, so a refused
  // recipient is not kept in the list.
  Recipient recipient{address != nullptr ? address : "", displayName != nullptr ? displayName : ""};
  MailText::CheckAddress(recipient.address, "recipient address");
  MailText::CheckHeaderValue(recipient.displayName, "recipient name");
  m_recipients.push_back(recipient);
}

void SmtpClient::AddAttachment(const char* path) {
  std::string attachment = path != nullptr ? path : "";
  MailText::CheckHeaderValue(attachment, "attachment name");
  m_attachments.push_back(attachment);
}

void SmtpClient::Connect(const char* server, Word port) {
  if (m_bConnected) Disconnect();
  m_bConnected = false;
  std::string host = server != nullptr ? server : "";
  MailText::CheckHeaderValue(host, "server name");
  int timeoutMs = MailTimeoutMs();
  m_connection = std::make_unique<CSmtpConnection>();
  try {
    m_connection->Open(host.c_str(), ChooseMailPort(port, Platform::LookUpServicePort), timeoutMs);
    m_connection->Command("HELO " + host, CSmtpConnection::kOkCode);
  } catch (...) {
    // m_bConnected is still false here, so dropping the connection leaves the client plainly
    // disconnected.
    m_connection.reset();
    throw;
  }
  m_bConnected = true;
}

void SmtpClient::SendMail() {
  CheckMailFields();
  // The flag alone is not enough: a connection that failed closes itself while m_bConnected stays
  // true.
  if (!m_bConnected || !m_connection->IsOpen()) Raise("Not connected to server");
  // Everything that may fail without the server comes first, so that no mail is left half sent.
  std::string headerBlock = BuildHeaderBlock();
  std::string body = TextPart(m_sBoundary, m_sText);
  for (const std::string& path : m_attachments) body += AttachmentPart(m_sBoundary, path);
  body += "\r\n--" + m_sBoundary + "--\r\n";
  body += "\r\n.\r\n";

  // A step the server refuses raises here, before any of the mail's own text goes out.
  SendEnvelope();
  m_connection->Send(headerBlock + body);
  // The mail counts as sent only with this reply. Recipients and attachments stay in their lists,
  // so another SendMail uses them again.
  std::string reply = m_connection->ReadReply("end of data", CSmtpConnection::kOkCode);
  if (ILogger* logger = CKernel::GetInstance().GetLogger()) {
    logger->Log(ILogger::eMsgInfo, "SmtpClient", "%s",
                Format("sent mail from %s: %s", m_sFromAddress.c_str(), reply.c_str()));
  }
}

void SmtpClient::Disconnect() {
  if (!m_bConnected) Raise("Not connected to server");
  // Cleared and moved out before QUIT is sent: should that raise, the client is already
  // disconnected and the local pointer still destroys the connection.
  m_bConnected = false;
  std::unique_ptr<CSmtpConnection> connection = std::move(m_connection);
  // A connection that failed is out of step with the server: it is closed without QUIT.
  if (connection->IsOpen()) connection->Command("QUIT", CSmtpConnection::kAnyCode);
}

void SmtpClient::CheckMailFields() const {
  if (m_sFromAddress.empty()) Raise("Please specifiy a sender email address");
  if (m_recipients.empty()) Raise("Please add a message recipient");
  MailText::CheckAddress(m_sFromAddress, "sender address");
  MailText::CheckHeaderValue(m_sFromName, "sender name");
  MailText::CheckHeaderValue(m_sSubject, "subject");
  MailText::CheckHeaderValue(m_sXMailer, "mailer");
  MailText::CheckHeaderValue(m_sReplyTo, "reply address");
}

void SmtpClient::SendEnvelope() {
  // SMTP fixes this order: sender, recipients, then DATA. One refused recipient raises and stops
  // the mail for all of them.
  m_connection->Command("MAIL FROM: <" + m_sFromAddress + ">", CSmtpConnection::kOkCode);
  for (const Recipient& recipient : m_recipients) {
    m_connection->Command("RCPT TO: <" + recipient.address + ">", CSmtpConnection::kOkCode);
  }
  m_connection->Command("DATA", CSmtpConnection::kStartDataCode);
}

std::string SmtpClient::BuildHeaderBlock() const {
  MailDate now = FormatMailDate(std::time(nullptr));
  std::string recipients;
  for (const Recipient& recipient : m_recipients) {
    if (!recipients.empty()) recipients += ", ";
    // The name goes straight before the bracket; without one the address stands alone in its
    // brackets.
    recipients += recipient.displayName + "<" + recipient.address + ">";
  }
  std::string block;
  AddHeaderLine(block, "DATE", now.date + " " + now.time);
  if (!m_sFromName.empty()) AddHeaderLine(block, "FROM", m_sFromName);
  AddHeaderLine(block, "To", recipients);
  AddHeaderLine(block, "Cc", "");
  if (!m_sSubject.empty()) AddHeaderLine(block, "Subject", m_sSubject);
  if (!m_sXMailer.empty()) AddHeaderLine(block, "X-Mailer", m_sXMailer);
  if (!m_sReplyTo.empty()) AddHeaderLine(block, "Reply-To", m_sReplyTo);
  AddHeaderLine(block, "Content-Type", "multipart/mixed; boundary=\"" + m_sBoundary + "\"");
  AddHeaderLine(block, "MIME-Version", "1.0");
  return block;
}

}  // namespace Varnoth::Core
