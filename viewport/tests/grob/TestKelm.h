#pragma once
// The window layer as a viewport sees it in a unit test: published as "Kelm.kelm", a notifier with
// the input slots it is given ("MouseMsg" and "KeybdMsg" by default), whose Send notifies a record
// as the window procedure does. The process operations only count the processes added.
#include <initializer_list>
#include <string>
#include <vector>

#include "Kelm/IKelm.h"
#include "Kelm/KelmNotifications.h"
#include "Notifier.h"

namespace ViewportTesting {

using namespace Varnoth;

class CTestKelm : public CObject<Core::CBaseNotifier, Kelm::IKelm> {
public:
  explicit CTestKelm(std::initializer_list<const char*> slots = {"MouseMsg", "KeybdMsg"}) {
    for (const char* slot : slots) CreateNotifySlot(slot);
  }
  const char* GetName() override { return "TestKelm"; }

  void Run(ULong) override {}
  Long AddProcess(Kelm::IKelmProcess* process, const Kelm::CPMExecEnv&) override {
    processes.push_back(process);
    return static_cast<Long>(processes.size());
  }
  Long AddSubProcess(Kelm::IKelmProcess*, Long, const Kelm::CPMExecEnv&) override { return 0; }
  bool SetProcessPeriod(Long, const Kelm::CPMExecEnv&) override { return false; }
  bool KillProcess(Long) override { return false; }
  bool SleepProcess(Long) override { return false; }
  bool WakeUpProcess(Long) override { return false; }
  Kelm::IKelmProcess* GetProcess(Long) override { return nullptr; }
  Long GetProcessID(Kelm::IKelmProcess*) override { return -1; }
  bool GetProcessName(Long, std::string&, bool&) override { return false; }
  bool Pause() override { return false; }
  bool Resume() override { return false; }
  void Quit() override {}
  Long GetRootProcessID() override { return -1; }
  void AddSubSystem(ICommon*) override {}

  // Notifies the record on its slot; nothing when the slot is missing.
  void Send(Kelm::CMouseMsgNotificationInfo& mouse) { SendOn("MouseMsg", mouse); }
  void Send(Kelm::CKeybdMsgNotificationInfo& keyboard) { SendOn("KeybdMsg", keyboard); }

  bool IsListening(const char* slotName, Core::INotifyListener* listener) {
    ULong handle = 0;
    return IsConnected(slotName, listener, handle);
  }

  std::vector<Kelm::IKelmProcess*> processes;  // not counted

private:
  void SendOn(const char* slotName, Core::CNotificationInfo& record) {
    ULong slot = 0;
    if (ExistSlot(slotName, slot)) NotifyListeners(slot, &record);
  }
};

}  // namespace ViewportTesting
