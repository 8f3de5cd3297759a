/*
 * Caches a command line from a grob property and hands it to a command object when the button is
 * clicked. Init and each notified write of the property refresh the cache, so the click itself
 * reads no property. The click comes through RunClickAction, which the base's release handler
 * calls after "ButtonUp" and before "geReleasedButton".
 */
#include "buttons/CfgSysButtonEventProcessor.h"

#include "ConfigSystem.h"
#include "Kernel.h"
#include "Voxadel/IGrob.h"
#include "Wexel/OwnPropertyWrite.h"

namespace Varnoth::Wexel {

namespace {

constexpr const char* kCommandLineProperty = "CfgSysButtonData.sCommandLine";
constexpr const char* kCommandLineDescription = "L\xEDnea de comando a ejecutar por el ConfigSystem";
constexpr ULong kCommandLineLength = 256;

// Asks for existence first and answers an empty pointer if there is no such property. Only the
// constructor calls this, so a command published later stays unknown to a button already made.
AutoPtr<ICommand> PublishedExecLine() {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  if (!config.ExistProperty("ExecLine")) return {};
  return static_cast<ICommand*>(config.GetProperty("ExecLine").GetInterface(ICommand::iid));
}

}  // namespace

CCfgSysButtonEventProcessor::CCfgSysButtonEventProcessor() : m_execLine(PublishedExecLine()) {}

void CCfgSysButtonEventProcessor::AddProperties(const char* prefix) {
  CButtonEventProcessor::AddProperties(prefix);
  // The cached line serves as the default: empty at first, the last line read if the properties
  // are added again.
  m_commandLineHandle = Grob()->AddProperty(kCommandLineProperty, kCommandLineDescription, m_commandLine.c_str(),
                                            kCommandLineLength, Voxadel::ePropertyModeDefault);
}

void CCfgSysButtonEventProcessor::RemoveProperties(const char* prefix) {
  CButtonEventProcessor::RemoveProperties(prefix);
  if (Grob()->ExistProperty(kCommandLineProperty, nullptr)) Grob()->RemoveProperty(kCommandLineProperty);
  m_commandLineHandle = 0;
}

void CCfgSysButtonEventProcessor::Init() {
  CButtonEventProcessor::Init();
  ReadCommandLine();
}

Core::INotifyListener::ListenerRetInfo CCfgSysButtonEventProcessor::Notify(const FastString& key,
                                                                          Core::INotifier* notifier,
                                                                          Core::CNotificationInfo* info) {
  CButtonEventProcessor::Notify(key, notifier, info);
  const ULong written = OwnPropertyWritten(key, Grob(), info);
  // The base has already dealt with its own pressed property; the two handles tell the writes
  // apart.
  if (written != 0 && written == m_commandLineHandle) ReadCommandLine();
  return eContinue;
}

// The line goes to the console as it stands, an empty one too ("ExecLine " and nothing after).
void CCfgSysButtonEventProcessor::RunClickAction() {
  if (m_execLine == nullptr) return;
  // With "quit" in the property, the command receives "ExecLine quit".
  const std::string line = "ExecLine " + m_commandLine;
  m_execLine->Exec(line.c_str());
}

void CCfgSysButtonEventProcessor::ReadCommandLine() {
  // Without a handle the cached line stays as it is.
  if (m_commandLineHandle != 0) Grob()->GetProperty(m_commandLineHandle, m_commandLine);
}

}  // namespace Varnoth::Wexel
