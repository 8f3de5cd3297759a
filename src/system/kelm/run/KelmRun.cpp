// The whole life of the application: start-up, the frame loop, shutdown, and the failure path.
#include <string>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kelm/ResourceManager.h"
#include "Kernel.h"
#include "Logger.h"
#include "Platform/Window.h"
#include "Profiler.h"
#include "Render/IRenderSystem.h"
#include "diagnostics/ShowProfilerStats.h"
#include "run/Kelm.h"
#include "window/KelmWindow.h"

namespace Varnoth::Kelm {

namespace {

using Core::CProperty;

constexpr ULong kGrobManagerImplID = 737427;
constexpr ULong kOptionalSubSystemImplID = 444214;
constexpr const char kGraphicsDownloadPage[] = "http://www.microsoft.com/windows/directx/";

Core::CKernel& Kernel() { return Core::CKernel::GetInstance(); }
Core::CConfigSystem& Config() { return *Kernel().GetConfigSystem(); }

std::string WindowTitle() {
  const std::string name = Config().ExistProperty("Kelm.sWindowName") ? Config().GetPropertyString("Kelm.sWindowName")
                                                                       : std::string("Demo");
  return name + " [VarnothEngine v" + Config().GetPropertyString("Kernel.sVersion") + "]";
}

[[noreturn]] void RaiseRenderSystemFailure(const Core::CException& failure) {
  const std::string text = std::string(
                               "Graphic subsystem can not be initialized.\nPlease, make sure you have the proper "
                               "DirectX version installed. Visit ") +
                           kGraphicsDownloadPage +
                           " to download version 9.0c. After installing DirectX your machine will restart.\n\n"
                           "Internal Error: " +
                           failure.GetDescription();
  Raise(text.c_str());
}

AutoPtr<IKelmProcess> ProcessOf(AutoPtr<ICommon> object, ULong implID) {
  AutoPtr<IKelmProcess> process = object;
  if (process == nullptr) Raise(Format("The class %u is no process", static_cast<unsigned>(implID)));
  return process;
}

}  // namespace

// Starts every subsystem in list order; when it ends they are shut down in reverse. A subsystem
// whose Init fails leaves all of them as they are.
class CKelm::SubSystemsInitializer {
public:
  explicit SubSystemsInitializer(CKelm& kelm) : m_kelm(kelm) {
    for (AutoPtr<IKelmSubSystem>& subSystem : kelm.m_subSystems) {
      subSystem->Init();
      kelm.m_subSystemInfo.pSubSystem = subSystem;
      kelm.NotifyListeners(kelm.m_subSysInitSlot, &kelm.m_subSystemInfo);
    }
  }
  ~SubSystemsInitializer() { m_kelm.ShutdownSubSystems(); }

private:
  CKelm& m_kelm;
};

// Runs the scheduler's clock; when it ends every process is shut down.
class CKelm::ProcessInitializer {
public:
  explicit ProcessInitializer(CProcessManager& manager) : m_manager(manager) { manager.StartClock(); }
  ~ProcessInitializer() {
    try {
      m_manager.ShutdownAll();
    } catch (...) {
    }
  }

private:
  CProcessManager& m_manager;
};

// One profiler frame, closed also when an exception leaves it.
class CKelm::FrameScope {
public:
  FrameScope() : m_profiler(*Kernel().GetProfileManager()) { m_profiler.StartFrame(); }
  ~FrameScope() { m_profiler.EndFrame(); }

private:
  Core::CProfileManager& m_profiler;
};

void CKelm::Run(ULong rootProcessImplID) {
  m_ran = true;
  try {
    RunStages(rootProcessImplID);
  } catch (const Core::CException& failure) {
    ReportFailure(failure);
  }
  DestroyRemainingWindow();
  // Gone with its window, so that another run can register it again.
  UnregisterKelmWindowClass();
}

// A quit that came without the window's close leaves the window behind; it goes with the run.
void CKelm::DestroyRemainingWindow() {
  if (m_window == nullptr) return;
  if (GetCurrentKelm() == this) SetCurrentKelm(nullptr);
  Platform::DestroyAppWindow(m_window);
  m_window = nullptr;
}

void CKelm::RunStages(ULong rootProcessImplID) {
  MountDataPacks();
  RunStartUpScripts();
  AddResourceManager();
  CreateApplicationWindow();
  PublishRunKeys();
  AddSubSystems();
  SubSystemsInitializer subSystems(*this);
  FindRenderSystem();
  ProcessInitializer processes(m_processManager);
  AddProcesses(rootProcessImplID);
  RunFrameLoop();
}

void CKelm::AddResourceManager() {
  AutoPtr<IKelmSubSystem> resourceManager(new CResourceManager);
  resourceManager->Release();
  AddSubSystem(resourceManager);
}

void CKelm::CreateApplicationWindow() {
  if (!RegisterKelmWindowClass()) Raise("RegisterClassEx");
  Config().AddProperty("Kelm.OnFocus", AutoPtr<ICommon>(), CProperty::ePrivate);
  Config().AddProperty("Kelm.bWndActive", false, CProperty::ePrivate);
  m_window = Platform::CreateAppWindow(kKelmWindowClass, WindowTitle().c_str(), Platform::WS_POPUP, 0, 0, 0, 0,
                                       nullptr, this);
  if (m_window == nullptr) Raise("CreateWindow");
  Platform::ShowAppWindow(m_window, Platform::SW_SHOWNORMAL);
  Platform::UpdateAppWindow(m_window);
  if (ILogger* logger = Kernel().GetLogger()) logger->ToForeground(m_window);
}

void CKelm::PublishRunKeys() {
  Core::CConfigSystem& config = Config();
  config.AddPropertyPointer("Kelm.iFrameCount", &m_frameCount, CProperty::eReadOnly);
  config.AddPropertyPointer("Kelm.fFrameTime", &m_frameTime, CProperty::eReadOnly);
  config.AddPropertyPointer("Kelm.hWnd", &m_window,
                            static_cast<CProperty::AttributeType>(CProperty::eReadOnly | CProperty::ePrivate |
                                                                  CProperty::eHidden));
  // No reference: the object outlives its keys, which it removes itself.
  config.AddProperty("Kelm.kelm", static_cast<ICommon*>(static_cast<IKelm*>(this)), CProperty::ePrivate);
}

void CKelm::AddSubSystems() {
  Core::CKernel& kernel = Kernel();
  const bool noRenderSystem =
      Config().ExistProperty("Kelm.bDisableRenderSystemCreation") && Config().GetPropertyBool("Kelm.bDisableRenderSystemCreation");
  if (!noRenderSystem) {
    AutoPtr<ICommon> renderSystem;
    try {
      renderSystem = kernel.CreateObjectByCategory("RenderSystem");
    } catch (const Core::CException& failure) {
      RaiseRenderSystemFailure(failure);
    }
    AddSubSystem(renderSystem);
  }
  AddSubSystem(kernel.CreateObjectByCategory("Tactor"));
  AddSubSystem(kernel.CreateObject(kGrobManagerImplID));
  AutoPtr<ICommon> optional;
  try {
    optional = kernel.CreateObject(kOptionalSubSystemImplID);
  } catch (...) {
  }
  if (optional != nullptr) AddSubSystem(optional);
}

void CKelm::FindRenderSystem() {
  Core::CConfigSystem& config = Config();
  if (config.ExistProperty("Kelm.renderSystem")) {
    m_renderSystem =
        static_cast<Render::IRenderSystem*>(config.GetProperty("Kelm.renderSystem").GetInterface(Render::IRenderSystem::iid));
    m_hasRenderSystem = m_renderSystem != nullptr;
  }
  m_windowedProperty = &config.GetProperty("RenderSystem.bWindowed");
  m_widthProperty = &config.GetProperty("RenderSystem.iWidth");
  m_heightProperty = &config.GetProperty("RenderSystem.iHeight");
}

void CKelm::AddProcesses(ULong rootProcessImplID) {
  if (m_hasRenderSystem) {
    AutoPtr<IKelmProcess> statistics(new CShowProfilerStats);
    statistics->Release();
    AddProcess(statistics, CPMExecEnv(0, CPMExecEnv::BelowNormalPriority, 0));
  }
  AutoPtr<IKelmProcess> root = ProcessOf(Kernel().CreateObject(rootProcessImplID), rootProcessImplID);
  m_rootProcessId = AddProcess(root, CPMExecEnv(0, CPMExecEnv::NormalPriority, 0));
}

void CKelm::RunFrameLoop() {
  bool quit = false;
  do {
    FrameScope frame;
    m_frameTime = static_cast<float>(m_processManager.GetFrameEndTime()) * 0.001f;
    const bool hadMessages = DrainMessages(quit);
    if (!hadMessages && !quit) {
      m_processManager.ExecuteFrame();
      if (!m_processManager.HasProcesses()) Platform::PostWindowMessage(m_window, Platform::WM_CLOSE, 0, 0);
    }
    ++m_frameCount;
  } while (!quit);
}

// Dispatches every pending message; WM_QUIT sets `quit`, and the message after it ends the drain
// undispatched. True when any message was pending.
bool CKelm::DrainMessages(bool& quit) {
  bool any = false;
  Platform::WindowMessage message;
  while (Platform::PeekWindowMessage(message, nullptr, 0, 0, Platform::PM_REMOVE)) {
    any = true;
    if (quit) break;
    if (message.message == Platform::WM_QUIT) {
      quit = true;
      continue;
    }
    Platform::TranslateWindowMessage(message);
    Platform::DispatchWindowMessage(message);
  }
  return any;
}

void CKelm::ShutdownSubSystems() {
  try {
    while (!m_subSystems.empty()) {
      AutoPtr<IKelmSubSystem> subSystem = m_subSystems.back();
      m_subSystemInfo.pSubSystem = subSystem;
      NotifyListeners(m_subSysShutdownSlot, &m_subSystemInfo);
      subSystem->Shutdown();
      m_subSystems.pop_back();
    }
  } catch (...) {
  }
  // The render system and its settings are gone: nothing may reach them any more.
  m_subSystemInfo.pSubSystem = nullptr;
  m_renderSystem = nullptr;
  m_hasRenderSystem = false;
  m_windowedProperty = m_widthProperty = m_heightProperty = nullptr;
  Config().RemoveSubDomain("RenderSystem");
}

void CKelm::ReportFailure(const Core::CException& failure) {
  // The run handled the failure itself; the launcher still has to end with a failure code.
  if (!Config().ExistProperty(kRunFailedKey)) Config().AddProperty(kRunFailedKey, true, CProperty::ePrivate);
  if (ILogger* logger = Kernel().GetLogger()) {
    logger->CreateSection("!!!Qorvel Exception Error", ILogger::eMsgUsage);
    for (const char* text : {"", failure.GetDescription(), failure.GetStackTrace()}) {
      logger->Log("", ILogger::eMsgUsage, "", "%s", text);
    }
    logger->EndSection(ILogger::eMsgUsage);
  }
  CErrorHandler::ShowExceptionInfo(failure);
  CloseWindowAfterFailure();
}

// Closes the window through its own procedure and waits for the quit that follows; only while the
// window exists and took the message, so that the wait always ends. A message whose handling fails
// again ends the wait, and the window goes without its procedure.
void CKelm::CloseWindowAfterFailure() {
  if (m_window == nullptr || !Platform::IsAppWindow(m_window)) return;
  if (!Platform::PostWindowMessage(m_window, Platform::WM_CLOSE, 0, 0)) return;
  Platform::WindowMessage message;
  try {
    while (Platform::GetWindowMessage(message, nullptr, 0, 0) > 0 && message.message != Platform::WM_QUIT) {
      Platform::TranslateWindowMessage(message);
      Platform::DispatchWindowMessage(message);
    }
  } catch (...) {
    DestroyRemainingWindow();
  }
}

}  // namespace Varnoth::Kelm
