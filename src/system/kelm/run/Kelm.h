#pragma once
// The window layer's one object: it runs the application (packs, start-up scripts, window,
// subsystems, frame loop), schedules processes for every library and publishes the window's
// messages on its slots. Other libraries reach it through "Kelm.kelm".
#include <vector>

#include "ConfigSystem.h"
#include "Kelm/IKelm.h"
#include "Kelm/IKelmSubSystem.h"
#include "Kelm/KelmNotifications.h"
#include "Notifier.h"
#include "Platform/Messages.h"
#include "processes/ProcessManager.h"

namespace Varnoth::Render {
class IRenderSystem;
}

namespace Varnoth::Kelm {

class CKelm : public CObject<Core::CBaseNotifier, IKelm> {
public:
  static constexpr ULong implID = 2;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Kelm::CKelm";

  CKelm();
  ~CKelm() override;
  const char* GetName() override { return "Kelm"; }
  ULong GetImplID() override { return implID; }

  // IKelm
  void Run(ULong rootProcessImplID) override;
  Long AddProcess(IKelmProcess* process, const CPMExecEnv& env) override;
  Long AddSubProcess(IKelmProcess* process, Long parentID, const CPMExecEnv& env) override;
  bool SetProcessPeriod(Long id, const CPMExecEnv& env) override;
  bool KillProcess(Long id) override;
  bool SleepProcess(Long id) override;
  bool WakeUpProcess(Long id) override;
  IKelmProcess* GetProcess(Long id) override;
  Long GetProcessID(IKelmProcess* process) override;
  bool GetProcessName(Long id, std::string& name, bool& running) override;
  bool Pause() override;
  bool Resume() override;
  void Quit() override;
  Long GetRootProcessID() override { return m_rootProcessId; }
  void AddSubSystem(ICommon* subSystem) override;

  // The window procedure's work while this object is the current one: every message is published
  // on "WndMsg" first; HandleMessage takes the messages that need the object.
  void NotifyWindowMessage(std::uint32_t message, Platform::MessageWParam wParam, Platform::MessageLParam lParam);
  Platform::MessageResult HandleMessage(Platform::WindowHandle window, std::uint32_t message,
                                        Platform::MessageWParam wParam, Platform::MessageLParam lParam);
  // The window is being destroyed: "Kelm.hWnd" holds it no longer.
  void ForgetWindow() { m_window = nullptr; }

private:
  class SubSystemsInitializer;
  class ProcessInitializer;
  class FrameScope;

  // Run's stages, in order.
  void RunStages(ULong rootProcessImplID);
  void MountDataPacks();
  void RunStartUpScripts();
  void AddResourceManager();
  void CreateApplicationWindow();
  void PublishRunKeys();
  void AddSubSystems();
  void FindRenderSystem();
  void AddProcesses(ULong rootProcessImplID);
  void RunFrameLoop();
  bool DrainMessages(bool& quit);
  void ShutdownSubSystems();
  void ReportFailure(const Core::CException& failure);
  void CloseWindowAfterFailure();
  void DestroyRemainingWindow();

  // The window procedure's cases.
  void NotifyMouseMessage(std::uint32_t message, Platform::MessageWParam wParam, Platform::MessageLParam lParam);
  void NotifyKeyboardMessage(std::uint32_t message, Platform::MessageWParam wParam, Platform::MessageLParam lParam);
  bool IsFullScreen();
  void ShowRenderSystemCursor();
  void MoveRenderSystemCursor();

  std::vector<AutoPtr<IKelmSubSystem>> m_subSystems;
  Long m_rootProcessId = -1;
  bool m_hasRenderSystem = false;
  Core::CProperty* m_windowedProperty = nullptr;
  Core::CProperty* m_widthProperty = nullptr;
  Core::CProperty* m_heightProperty = nullptr;
  Render::IRenderSystem* m_renderSystem = nullptr;  // no reference: the subsystem list holds it
  CProcessManager m_processManager;
  ULong m_subSysInitSlot;
  ULong m_subSysShutdownSlot;
  ULong m_wndMsgSlot;
  ULong m_mouseMsgSlot;
  ULong m_keybdMsgSlot;
  CSubSystemNotificationInfo m_subSystemInfo;
  CWndMsgNotificationInfo m_wndMsgInfo;
  CMouseMsgNotificationInfo m_mouseMsgInfo;
  CKeybdMsgNotificationInfo m_keybdMsgInfo;
  // Published by pointer as "Kelm.iFrameCount", "Kelm.fFrameTime" and "Kelm.hWnd": members, so that
  // a reader never sees a variable that is gone; the keys go when the object does.
  Long m_frameCount = 0;
  float m_frameTime = 0.0f;
  void* m_window = nullptr;  // null once the window is destroyed
  bool m_ran = false;        // Run was called: the "Kelm" keys are this object's
};

}  // namespace Varnoth::Kelm
