// The kernel's own commands, tools for diagnosis: go through the modules of the process, raise an
// error or a crash so that the reports can be tried out, and mail a short system report.
#include <cstddef>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Logger.h"
#include "Platform/Modules.h"
#include "Platform/SystemIdentity.h"
#include "SimpleParser.h"
#include "SmtpClient.h"
#include "StackWalker.h"
#include "diagnostics/ErrorReport.h"

namespace Varnoth::Core {

namespace {

constexpr char kCommandWords[] = "ShowModules Log Error Warning Crash SendInfoToServer";
enum CommandWord : Long { eShowModules, eLog, eError, eWarning, eCrash, eSendInfoToServer };
constexpr const char* kCommandKeys[] = {"Kernel.ShowModules", "Kernel.Log",   "Kernel.Error",
                                        "Kernel.Warning",     "Kernel.Crash", "Kernel.SendInfoToServer"};

// The report's sender address, read only when present; else the built-in one.
constexpr char kReportSenderKey[] = "Kernel.sLogReportSender";
constexpr char kBuiltInReportSender[] = "logreport@varnoth.invalid";
constexpr std::size_t kMaxNameLength = 1023;

CConfigSystem& Config(CKernel& kernel) {
  CConfigSystem* config = kernel.GetConfigSystem();
  if (config == nullptr) Raise("The kernel is not initialised");
  return *config;
}

std::string ReportSender(CConfigSystem& config) {
  return config.ExistProperty(kReportSenderKey) ? config.GetPropertyString(kReportSenderKey) : kBuiltInReportSender;
}

// Who sends the report from where, and the graphics the program runs on. "ó" is the code page's
// byte 0xF3.
std::string ReportText(CConfigSystem& config) {
  std::string text = "Mas informaci\xF3n en el LOG:\n\n\n";
  text += "User: " + Platform::GetUserName().substr(0, kMaxNameLength) + "\n";
  text += "Computer: " + Platform::GetComputerName().substr(0, kMaxNameLength) + "\n\n";
  text += "Adapter: " + config.GetPropertyString("RenderSystem.sAdapter") + "\n";
  text += "DriverVersion: " + config.GetPropertyString("RenderSystem.sDriverVersion") + "\n";
  return text;
}

void LogReportFailure(const CException& failure) {
  ILogger* logger = CKernel::GetInstance().GetLogger();
  if (logger == nullptr) return;
  logger->CreateSection("Error in ReportMail", ILogger::eMsgError);
  logger->Log(ILogger::eMsgError, "", "%s", "");
  logger->Log(ILogger::eMsgError, "", "%s", failure.GetDescription());
  logger->Log(ILogger::eMsgError, "", "%s", failure.GetStackTrace());
  logger->EndSection(ILogger::eMsgError);
}

}  // namespace

// One object serves all six commands: the kernel itself, told apart by the command word.
void CKernel::AddCommands() {
  ICommon* command = static_cast<ICommand*>(this);
  for (const char* key : kCommandKeys) m_configSystem->AddProperty(key, command, CProperty::eHidden);
}

void CKernel::Exec(const char* line) {
  // No line at all is no command either.
  CSimpleParser parser(kCommandWords, line != nullptr ? line : "");
  switch (parser.m_commandIndex) {
    case eShowModules:
      return ShowModules();
    case eLog:
    case eWarning:
      return;
    case eError:
      Raise(parser.GetNumParams() > 0 ? parser.GetParam(0) : "");
    case eCrash:
      return Crash();
    case eSendInfoToServer:
      return SendInfoToServer();
  }
}

// Every module of the process, the system's libraries as well as the plug-ins, goes through the
// stack walker, which then loads the symbols of all of them.
void CKernel::ShowModules() {
  std::vector<Platform::LoadedModule> modules;
  if (!Platform::ListLoadedModules(modules)) Raise("CreateToolhelp32Snapshot()");
  CStackWalker& walker = CStackWalker::GetInstance();
  for (const Platform::LoadedModule& module : modules) walker.DumpModuleInfo(module.baseAddress);
}

// The fault of a write through a null pointer. Nothing here catches it: the crash filter turns it
// into the engine's exception. The pointer is read through a volatile, so the write stays, and the
// function keeps a frame of its own, where the report's trace starts. The sanitizers are kept out:
// the fault is the point.
__attribute__((noinline, no_sanitize("undefined", "address"))) void CKernel::Crash() {
  volatile Long* volatile nowhere = nullptr;
  *nowhere = 0;
}

// A mail that cannot be sent leaves only a section in the log; the engine's exception stays here.
void CKernel::SendInfoToServer() {
  try {
    CConfigSystem& config = Config(*this);
    SmtpClient mail;
    mail.m_sFromName = "VarnothLoggerReporter";
    mail.m_sFromAddress = ReportSender(config);
    mail.m_sSubject = "LogReport";
    mail.AddRecipient(config.GetPropertyString("Kernel.ReportMail").c_str());
    mail.m_sText = ReportText(config);
    mail.Connect(config.GetPropertyString("Kernel.MailServer").c_str(), MailServerPort());
    mail.SendMail();
  } catch (const CException& failure) {
    LogReportFailure(failure);
  }
}

}  // namespace Varnoth::Core
