#pragma once
// What the application root does with the input system, as far as a run tree's tests look: it runs
// "Dat/Scripts/Input.qxs" when there is one, has the input system load the mappings, adds the input
// process (class 15001, priority 100) and listens to the logic events that STANDIN_ROOT_LISTEN
// names ("Fire,Turn"), logging each popped event as "input <name> <state> <value>". Binds can
// reach "StandIn.Note", which logs "note <what the console passed>".
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "ConfigSystem.h"
#include "ICommand.h"
#include "Kelm/IKelm.h"
#include "Kelm/IKelmProcess.h"
#include "Kelm/IKelmSubSystem.h"
#include "Kernel.h"
#include "StandInLog.h"
#include "Tactor/ITactor.h"

namespace StandIn {

class CNoteCommand : public Varnoth::CObject<Varnoth::CBaseObject, Varnoth::ICommand> {
public:
  const char* GetName() override { return "NoteCommand"; }
  void Exec(const char* line) override { Log("note %s", line); }
};

class CInputUser {
public:
  // The input process's id, or 0 without an input system.
  Varnoth::Long Start(Varnoth::Kelm::IKelm& kelm) {
    using namespace Varnoth;
    Core::CKernel& kernel = Core::CKernel::GetInstance();
    Core::CConfigSystem& config = *kernel.GetConfigSystem();
    if (!config.ExistProperty("Kelm.tactor")) return 0;
    m_tactor = static_cast<Tactor::ITactor*>(config.GetProperty("Kelm.tactor").GetInterface(Tactor::ITactor::iid));
    config.AddProperty("StandIn.Note", static_cast<ICommon*>(static_cast<ICommand*>(m_note.Get())),
                       Core::CProperty::eNone);
    if (std::filesystem::exists("Dat/Scripts/Input.qxs")) {
      static_cast<ICommand*>(config.GetProperty("ExecScript").GetInterface(ICommand::iid))
          ->Exec("ExecScript Dat/Scripts/Input.qxs");
    }
    m_tactor->LoadMappings();
    AutoPtr<Kelm::IKelmProcess> process = kernel.CreateObject(ULong{15001});
    Long id = kelm.AddProcess(process, Kelm::CPMExecEnv(0, Kelm::CPMExecEnv::HighPriority, 0));
    m_tactor->AddListener(Key());
    std::stringstream names(std::getenv("STANDIN_ROOT_LISTEN") != nullptr ? std::getenv("STANDIN_ROOT_LISTEN") : "");
    for (std::string name; std::getline(names, name, ',');) m_tactor->RegisterLogicEvent(Key(), name.c_str());
    Log("input system %s", static_cast<Kelm::IKelmSubSystem*>(
                               config.GetProperty("Kelm.tactor").GetInterface(Kelm::IKelmSubSystem::iid))
                               ->GetName());
    return id;
  }

  void Pop(Varnoth::ULong timeMs) {
    if (m_tactor == nullptr) return;
    Varnoth::Tactor::LogicEvent event;
    while (m_tactor->PopEvent(Key(), timeMs, &event)) {
      const char* name = m_tactor->GetLogicEventName(event.eventID);
      Log("input %s %d %ld", name != nullptr ? name : "?", static_cast<int>(event.state), static_cast<long>(event.value));
    }
  }

  void Stop() {
    if (m_tactor == nullptr) return;
    m_tactor->RemoveListener(Key());
    m_tactor = nullptr;
    Varnoth::Core::CKernel::GetInstance().GetConfigSystem()->RemoveProperty("StandIn.Note");
  }

private:
  Varnoth::Tactor::ListenerKey Key() const { return reinterpret_cast<Varnoth::Tactor::ListenerKey>(this); }

  Varnoth::Tactor::ITactor* m_tactor = nullptr;
  Varnoth::AutoPtr<CNoteCommand> m_note = [] {
    Varnoth::AutoPtr<CNoteCommand> note(new CNoteCommand);
    note->Release();
    return note;
  }();
};

}  // namespace StandIn
