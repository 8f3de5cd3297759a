#pragma once
// The window layer as input-driven tests see it: published as "Kelm.kelm" by the test, a notifier
// with the input slots it is given ("MouseMsg" and "KeybdMsg" by default), whose Send notifies a
// record as the window procedure does. Of the process operations only AddProcess does anything: it
// keeps the processes added, uncounted.
#include <initializer_list>
#include <string>
#include <vector>

#include "Kelm/IKelm.h"
#include "Kelm/KelmNotifications.h"
#include "Notifier.h"

namespace KelmTesting {

class CInputTestKelm : public Varnoth::CObject<Varnoth::Core::CBaseNotifier, Varnoth::Kelm::IKelm> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using IKelmProcess = Varnoth::Kelm::IKelmProcess;
  using CPMExecEnv = Varnoth::Kelm::CPMExecEnv;

  explicit CInputTestKelm(std::initializer_list<const char*> slots = {"MouseMsg", "KeybdMsg"}) {
    for (const char* slot : slots) CreateNotifySlot(slot);
  }
  const char* GetName() override { return "TestKelm"; }

  void Run(ULong) override {}
  Long AddProcess(IKelmProcess* process, const CPMExecEnv&) override {
    processes.push_back(process);
    return static_cast<Long>(processes.size());
  }
  Long AddSubProcess(IKelmProcess*, Long, const CPMExecEnv&) override { return -1; }
  bool SetProcessPeriod(Long, const CPMExecEnv&) override { return false; }
  bool KillProcess(Long) override { return false; }
  bool SleepProcess(Long) override { return false; }
  bool WakeUpProcess(Long) override { return false; }
  IKelmProcess* GetProcess(Long) override { return nullptr; }
  Long GetProcessID(IKelmProcess*) override { return -1; }
  bool GetProcessName(Long, std::string&, bool&) override { return false; }
  bool Pause() override { return false; }
  bool Resume() override { return false; }
  void Quit() override {}
  Long GetRootProcessID() override { return -1; }
  void AddSubSystem(Varnoth::ICommon*) override {}

  // Notifies the record on its slot; nothing when the slot is missing.
  void Send(Varnoth::Kelm::CMouseMsgNotificationInfo& mouse) { SendOn("MouseMsg", mouse); }
  void Send(Varnoth::Kelm::CKeybdMsgNotificationInfo& keyboard) { SendOn("KeybdMsg", keyboard); }

  bool IsListening(const char* slotName, Varnoth::Core::INotifyListener* listener) {
    ULong handle = 0;
    return IsConnected(slotName, listener, handle);
  }

  std::vector<IKelmProcess*> processes;  // not counted

private:
  void SendOn(const char* slotName, Varnoth::Core::CNotificationInfo& record) {
    ULong slot = 0;
    if (ExistSlot(slotName, slot)) NotifyListeners(slot, &record);
  }
};

// A listener of the window layer's input slots that counts what reaches it and lets it go on; added
// with a lower priority, it shows whether an earlier listener kept a message.
class CLaterListener : public Varnoth::Core::CBaseNotifyListener {
public:
  const char* GetName() override { return "LaterListener"; }
  ListenerRetInfo Notify(const Varnoth::FastString&, Varnoth::Core::INotifier*,
                         Varnoth::Core::CNotificationInfo*) override {
    ++heard;
    return eContinue;
  }
  int heard = 0;
};

}  // namespace KelmTesting
