#pragma once
// The window layer as the GUI sees it, for programs that run the GUI without one: its notifier
// published as "Kelm.kelm" with the two input slots, and the process operations, which do nothing.
#include <initializer_list>
#include <string>

#include "Kelm/IKelm.h"
#include "Kelm/KelmNotifications.h"
#include "Notifier.h"

namespace WexelTesting {

using namespace Varnoth;

class CTestKelm : public CObject<Core::CBaseNotifier, Kelm::IKelm> {
public:
  // Both input slots by default; a test may give fewer.
  explicit CTestKelm(std::initializer_list<const char*> slots = {"MouseMsg", "KeybdMsg"}) {
    for (const char* slot : slots) CreateNotifySlot(slot);
    ExistSlot("MouseMsg", m_mouseSlot);
    ExistSlot("KeybdMsg", m_keyboardSlot);
  }
  const char* GetName() override { return "TestKelm"; }

  void Run(ULong) override {}
  Long AddProcess(Kelm::IKelmProcess*, const Kelm::CPMExecEnv&) override { return -1; }
  Long AddSubProcess(Kelm::IKelmProcess*, Long, const Kelm::CPMExecEnv&) override { return -1; }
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

  // Notifies the record as the window procedure does; the answer of the last listener that ran.
  void Send(Kelm::CMouseMsgNotificationInfo& mouse) { NotifyListeners(m_mouseSlot, &mouse); }
  void Send(Kelm::CKeybdMsgNotificationInfo& keyboard) { NotifyListeners(m_keyboardSlot, &keyboard); }

private:
  ULong m_mouseSlot = 0;
  ULong m_keyboardSlot = 0;
};

}  // namespace WexelTesting
