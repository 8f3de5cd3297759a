#pragma once
// The root process started as the window layer starts it, on real parts: the kernel with the
// engine's and the product's libraries, the input system, the grob manager (which loads the shipped
// tools kernel file), the script engine with the fixture's script classes, and a real process
// manager whose frames the test runs. Only the window layer's own object, the render system and
// the resource manager are the test's: they write down what the root asks of them.
#include <filesystem>
#include <string>
#include <vector>

#include "IScript.h"
#include "InputTestKelm.h"
#include "Kelm/IKelmSubSystem.h"
#include "Kelm/IResource.h"
#include "Kelm/IResourceManager.h"
#include "Platform/InputDevices.h"
#include "RecordingRenderSystem.h"
#include "Tactor/ITactor.h"
#include "processes/ProcessManager.h"
#include "support/KernelWithFolder.h"

namespace RootTesting {

using namespace Varnoth;

// A texture known by its file name only.
class CNamedTexture : public CObject<CBaseObject, Kelm::IResource> {
public:
  explicit CNamedTexture(std::string file) : file(std::move(file)) {}
  const char* GetName() override { return "NamedTexture"; }
  ULong GetResourceType() override { return 700; }
  bool IsLoaded() override { return true; }
  void Load() override {}
  void Unload() override {}
  ULong GetSize() override { return 0; }
  void SetPriority(ULong) override {}
  ULong GetPriority() override { return 0; }
  void Lock() override {}
  ULong GetLockCount() override { return 0; }
  void Unlock() override {}
  ULong GetLastAccessFrame() override { return 0; }
  AutoPtr<ICommon> Acquire() override { return nullptr; }
  Kelm::IResource* GetSharedResource() override { return this; }

  const std::string file;
};

// Answers texture loads (system 700) with named textures; nothing else.
class CTextureLoads : public CObject<CBaseObject, Kelm::IResourceManager> {
public:
  const char* GetName() override { return "TextureLoads"; }
  void CompactDataBase() override {}
  void ClearDataBase() override {}
  void LoadResource(AutoPtr<Kelm::IResource>& out, const char* name, ULong system) override;
  Kelm::IResourceSystem* GetResourceSystem(ULong) override { return nullptr; }
};

// Writes down clears (the colour as float bits), presents and the cursor calls.
class CRenderCalls : public recording::CRenderSystem {
public:
  Long Clear(ULong flags, const Math::CPoint4f* colour, float depth, ULong stencil) override;
  void Present() override { calls.emplace_back("present"); }
  void ShowCursor(bool show) override { calls.emplace_back(show ? "show cursor" : "hide cursor"); }
  void SetCursor(Long hotSpotX, Long hotSpotY, Kelm::IResource* texture) override;
  std::vector<std::string> calls;
};

// The window layer: the input slots of the input tests' window layer, and the process operations on
// a real process manager whose clock moves a frame at a time. Every process added is written down
// with its environment, and scheduled behind a note of its name that each Exec writes into `frames`.
class CSchedulingKelm : public KelmTesting::CInputTestKelm {
public:
  CSchedulingKelm();
  Long AddProcess(Kelm::IKelmProcess* process, const Kelm::CPMExecEnv& env) override;
  bool KillProcess(Long id) override { return m_manager.KillProcess(id); }
  bool SleepProcess(Long id) override { return m_manager.SleepProcess(id); }
  bool WakeUpProcess(Long id) override { return m_manager.WakeUpProcess(id); }
  bool GetProcessName(Long id, std::string& name, bool& running) override {
    return m_manager.GetProcessName(id, name, running);
  }

  void RunFrame();
  void ShutdownAll() { m_manager.ShutdownAll(); }

  std::vector<std::string> added;   // "<name> <life> <period> <priority> <tini> <tend> <subID>"
  std::vector<std::string> frames;  // the names the scheduler ran, in its order

private:
  class CSteppedClock : public Kelm::CProcessClock {
  public:
    ULong GetNativeTime() override { return now; }
    UInt64 ReadCycleCounter() override { return 0; }
    ULong now = 1000;
  };
  CSteppedClock m_clock;
  Kelm::CProcessManager m_manager;
};

// Counts the notifications of one slot.
class CNotificationCount : public Core::CBaseNotifyListener {
public:
  const char* GetName() override { return "NotificationCount"; }
  ListenerRetInfo Notify(const FastString&, Core::INotifier*, Core::CNotificationInfo*) override {
    ++heard;
    return eContinue;
  }
  int heard = 0;
};

class RootTest : public KernelWithFolder {
protected:
  static constexpr ULong kRootPriority = 50;

  void SetUp() override;
  void TearDown() override;

  // The fixture script classes' record of what their script objects were sent.
  std::vector<std::string>& ScriptSends();
  // Writes a file of the test's data folder ("Dat/Scripts/Input.qxs").
  void WriteData(const std::string& relativePath, const std::string& text);
  // The image ("Tessamor" on the fixture's recording class side) and the "Script." settings that
  // name it.
  void WriteImageAndSettings();
  // Makes the root process by its class id and adds it as the window layer's run does; the error
  // it raised, or "<no error>".
  std::string StartRoot();
  void ShutdownProcesses();

  Core::CConfigSystem& Config() { return *kernel.GetConfigSystem(); }
  // The published engine ("Script.script"), or null.
  IScript* Engine();

  AutoPtr<CSchedulingKelm> kelm;
  AutoPtr<CRenderCalls> render;
  AutoPtr<CTextureLoads> textures;
  AutoPtr<Tactor::ITactor> tactor;
  AutoPtr<Kelm::IKelmSubSystem> grobManager;
  AutoPtr<Kelm::IKelmProcess> rootProcess;
  Platform::CScriptedControllers controllers;
  int window = 0;

private:
  void PublishWindowLayer();
  void StartSubSystems();
  void CopyShipped(const std::string& relativePath);
  bool m_processesShutDown = false;
};

}  // namespace RootTesting
