#include "commands/AppCommands.h"

#include "ErrorHandler.h"
#include "Kelm/IKelm.h"
#include "Kernel.h"
#include "Logger.h"
#include "Mirevo/IActionManager.h"
#include "application/Application.h"
#include "panels/AppPanels.h"
#include "panels/ConfigObject.h"

namespace Mirevo::App {

using namespace Varnoth;

namespace {

using EAppMode = CApplication::EAppMode;

CApplication& RunningApplication() {
  CApplication* application = CApplication::Current();
  if (application == nullptr) Raise("The application is not running.");
  return *application;
}

// Held for the call: an action's Undo may let go of the manager's last other reference.
AutoPtr<IActionManager> ActionManager() {
  AutoPtr<IActionManager> manager(ConfigObject<IActionManager>("Mirevo.ActionManager"));
  if (manager == nullptr) Raise("No action manager is published as \"Mirevo.ActionManager\".");
  return manager;
}

// The mode shown already stays as it is: a second click on its item clears nothing.
void ShowMode(EAppMode mode) {
  CApplication& application = RunningApplication();
  if (application.GetMode() != mode) application.ShowMode(mode);
}

void ShowGarment() { ShowMode(EAppMode::Garment); }
void ShowMakeUp() { ShowMode(EAppMode::MakeUp); }
void Undo() { ActionManager()->Undo(); }
void Redo() { ActionManager()->Redo(); }

void Quit() {
  auto* kelm = ConfigObject<Kelm::IKelm>("Kelm.kelm");
  if (kelm == nullptr) Raise("Quit needs the window layer (\"Kelm.kelm\").");
  kelm->Quit();
}

struct NamedCommand {
  const char* name;
  void (*run)();
};

constexpr NamedCommand kCommands[] = {
    {"ModeGarment", ShowGarment}, {"ModeMakeUp", ShowMakeUp}, {"Undo", Undo}, {"Redo", Redo}, {"Quit", Quit},
};

// Without an alert on screen the description still reaches the log.
void Report(const Core::CException& failure) {
  if (ShowAlert(failure.GetDescription())) return;
  if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
    logger->Log(ILogger::eMsgError, "Mirevo", "%s", failure.GetDescription());
  }
}

}  // namespace

bool RunAppCommand(const std::string& name) {
  for (const NamedCommand& command : kCommands) {
    if (name != command.name) continue;
    try {
      command.run();
    } catch (const Core::CException& failure) {
      Report(failure);
    }
    return true;
  }
  return false;
}

}  // namespace Mirevo::App
