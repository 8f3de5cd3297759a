/*
 * Finds the console through the configuration and copies its output to the log line by line. The
 * read position kept between calls marks where the next look starts.
 */
#include "ConsoleTail.h"

#include <string>

#include "ConfigSystem.h"
#include "ControlCenter.h"
#include "Kernel.h"
#include "Platform/ToolWindows.h"
#include "StandInLog.h"

namespace StandIn {

using namespace Varnoth;

namespace {

// The console is the command object published as "ExecLine".
Core::CControlCenter* Console() {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  if (!config.ExistProperty("ExecLine")) return nullptr;
  auto* command = static_cast<ICommand*>(config.GetProperty("ExecLine").GetInterface(ICommand::iid));
  // The id check is what allows the downcast below.
  if (command == nullptr || command->GetImplID() != Core::CControlCenter::implID) return nullptr;
  return static_cast<Core::CControlCenter*>(command);
}

}  // namespace

void CConsoleTail::LogNewLines() {
  Core::CControlCenter* console = Console();
  if (console == nullptr) return;
  const std::string text = console->GetWindow().GetText(console->GetControls().output);
  if (text.size() < m_read) m_read = 0;  // the output was cleared
  // Only text closed by a newline is taken: "ab\ncd" from 0 logs "ab" and moves the position to 3,
  // and "cd" waits for its newline. Empty lines are passed over.
  for (std::size_t end = text.find('\n', m_read); end != std::string::npos; end = text.find('\n', m_read)) {
    if (end > m_read) Log("CONSOLE %s", text.substr(m_read, end - m_read).c_str());
    m_read = end + 1;
  }
}

}  // namespace StandIn
