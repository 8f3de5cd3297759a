#pragma once
// A small blocking SMTP client for the mailed reports: one server, HELO, and one MIME multipart
// mail with a plain-text part and file attachments in base64, read through the virtual file system.
// Plain SMTP without authentication or encryption: the reports go only where the user sends them.
//
// Use: construct; set the public fields; AddRecipient once or more; AddAttachment for each file;
// Connect (port 0 for the mail service's); SendMail; destroy (it sends QUIT). Every failure raises a
// CException: a refused step "SMTP error after <step>: <reply>", a silent server "recv(): 11" after
// "Kernel.iMailTimeoutMs" (default 30000).
#include <memory>
#include <string>
#include <vector>

#include "BaseObject.h"

namespace Varnoth::Core {

class CSmtpConnection;

class SmtpClient : public CBaseObject {
public:
  // The port when the services database lists no "mail" service.
  static constexpr Word kDefaultPort = 25;
  static constexpr Long kDefaultTimeoutMs = 30000;

  SmtpClient();
  // Disconnects when connected; never raises.
  ~SmtpClient() override;
  SmtpClient(const SmtpClient&) = delete;
  SmtpClient& operator=(const SmtpClient&) = delete;

  const char* GetName() override { return "SmtpClient"; }

  // A null display name leaves only the address in angle brackets.
  void AddRecipient(const char* address, const char* displayName = nullptr);
  // A path of the virtual file system; the mail names it by its last component.
  void AddAttachment(const char* path);
  // Opens the connection and says HELO. `port` is in host order; 0 takes the "mail" service's port.
  void Connect(const char* server, Word port = 0);
  void SendMail();
  // Sends QUIT and closes; raises "Not connected to server" when not connected.
  void Disconnect();

private:
  bool m_bConnected = false;

public:
  std::string m_sFromAddress;  // MAIL FROM; must not be empty
  std::string m_sFromName;     // the "FROM:" line, left out when empty
  std::string m_sSubject;
  std::string m_sText;         // the plain-text part
  std::string m_sXMailer;
  std::string m_sReplyTo;

private:
  // Raises for a missing sender or recipient and for a value that would break a line.
  void CheckMailFields() const;
  // MAIL FROM, RCPT TO for each recipient, DATA.
  void SendEnvelope();
  std::string BuildHeaderBlock() const;

  struct Recipient {
    std::string address;
    std::string displayName;
  };

  std::unique_ptr<CSmtpConnection> m_connection;
  std::string m_sBoundary;
  std::vector<Recipient> m_recipients;
  std::vector<std::string> m_attachments;
};

// The server port Connect uses: `port` when it is not 0, else the port `lookUp` gives for the
// service "mail", else kDefaultPort. `lookUp` answers 0 for a service that is not listed.
Word ChooseMailPort(Word port, Word (*lookUp)(const char* service));

}  // namespace Varnoth::Core
