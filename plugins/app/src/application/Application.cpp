// The application process: start-up inside the root's Init, the two modes, the viewport host each
// frame, and the teardown the root's "ShutDownApp" asks for.
#include "application/Application.h"

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kelm/IKelm.h"
#include "Kernel.h"
#include "commands/AppCommands.h"
#include "history/HistoryCalls.h"
#include "host/ViewportHost.h"
#include "panels/AppPanels.h"

namespace Mirevo::App {

using namespace Varnoth;

namespace {

constexpr const char kActionManagerKey[] = "Mirevo.ActionManager";
constexpr const char kRootProcessKey[] = "Mirevo.rootProcess";
constexpr const char kShutDownSlot[] = "ShutDownApp";
constexpr ULong kActionManagerClass = 757020;
constexpr ULong kGUIProcessClass = 60001;
// After the make-up station's listener (500): it still finds the application standing.
constexpr auto kShutDownPriority = static_cast<Core::INotifier::ListenerPriority>(100);
constexpr auto kGUIPriority = static_cast<Kelm::CPMExecEnv::TPriority>(40);
constexpr auto kApplicationPriority = static_cast<Kelm::CPMExecEnv::TPriority>(70);

// The one application between its construction and its teardown.
CApplication* s_current = nullptr;

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

template <class T>
T* As(ICommon* object) {
  return object != nullptr ? static_cast<T*>(object->GetInterface(T::iid)) : nullptr;
}

Kelm::IKelm& TheKelm() {
  auto* kelm = As<Kelm::IKelm>(Config().GetPropertyObject("Kelm.kelm"));
  if (kelm == nullptr) Raise("\"Kelm.kelm\" holds no window layer");
  return *kelm;
}

// Every frame, for ever, at that priority.
Kelm::CPMExecEnv EveryFrame(Kelm::CPMExecEnv::TPriority priority) { return Kelm::CPMExecEnv(0, priority, 0); }

}  // namespace

CApplication::CApplication() {
  if (s_current == nullptr) s_current = this;
}

// Nothing is torn down here: that is the "ShutDownApp" handler's, while the GUI still stands.
CApplication::~CApplication() {
  if (s_current == this) s_current = nullptr;
}

CApplication* CApplication::Current() { return s_current; }

// ---- Start-up ---------------------------------------------------------------------------------

void CApplication::StartUp() {
  if (m_started) return;
  m_started = true;
  // First: the pipelines take a missing action manager for a fatal error.
  PublishActionManager();
  ListenToShutDown();
  AddGUIProcess();
  m_panels = std::make_unique<CAppPanels>();
  m_panels->Load();
  RegisterConsoleCommands();
  Kelm::IKelm& kelm = TheKelm();
  m_viewportHost = std::make_unique<CViewportHost>(kelm);
  kelm.AddProcess(this, EveryFrame(kApplicationPriority));
  ShowMode(EAppMode::Garment);
}

void CApplication::PublishActionManager() {
  AutoPtr<ICommon> made = Core::CKernel::GetInstance().CreateObject(kActionManagerClass);
  m_actionManager = As<IActionManager>(made);
  if (m_actionManager == nullptr) Raise("The action manager could not be made");
  Config().AddPropertyObject(kActionManagerKey, m_actionManager.Get());
}

void CApplication::ListenToShutDown() {
  m_rootNotifier = As<Core::INotifier>(As<Kelm::IKelmProcess>(Config().GetPropertyObject(kRootProcessKey)));
  if (m_rootNotifier == nullptr) Raise("\"Mirevo.rootProcess\" holds no root process");
  m_shutDownHandle = m_rootNotifier->AddListener(kShutDownSlot, this, kShutDownPriority);
}

// Its Init loads the window manager the panels go under.
void CApplication::AddGUIProcess() {
  AutoPtr<ICommon> made = Core::CKernel::GetInstance().CreateObject(kGUIProcessClass);
  auto* process = As<Kelm::IKelmProcess>(made);
  if (process == nullptr) Raise("The GUI process could not be made");
  TheKelm().AddProcess(process, EveryFrame(kGUIPriority));
}

// ---- Modes ------------------------------------------------------------------------------------

void CApplication::ShowMode(EAppMode mode) {
  if (m_panels == nullptr || m_tornDown) Raise("The application is not running");
  const bool garment = mode == EAppMode::Garment;
  m_panels->Show("GarmentView", garment);
  m_panels->Show("ModifierList", garment);
  m_panels->Show("MakeUpView", !garment);
  m_mode = mode;
  ClearHistory();
  // The hidden view's viewport sleeps, the shown one's wakes, without waiting for the next frame.
  m_viewportHost->Update(IsAlertOpen());
}

// ---- Each frame -------------------------------------------------------------------------------

Kelm::IKelmProcess::ExecAction CApplication::Exec(const Kelm::CKelmExecutionContext&) {
  if (m_viewportHost != nullptr && !m_tornDown) m_viewportHost->Update(IsAlertOpen());
  return eKeepRunning;
}

// ---- Teardown ---------------------------------------------------------------------------------

Core::INotifyListener::ListenerRetInfo CApplication::Notify(const FastString& slot, Core::INotifier* notifier,
                                                            Core::CNotificationInfo* info) {
  if (notifier == m_rootNotifier && slot == FastString(kShutDownSlot)) TearDown();
  return CBaseKelmProcess::Notify(slot, notifier, info);
}

// While the render system and the grob manager still exist; the root then removes "Mirevo".
void CApplication::TearDown() {
  if (m_tornDown || !m_started) return;
  m_tornDown = true;
  ClearHistory();
  UnregisterConsoleCommands();
  if (m_panels != nullptr) m_panels->Remove();
  m_panels.reset();
  RemovePublishedActionManager();
  m_actionManager = nullptr;
  // Safe inside the notification that called us.
  if (m_rootNotifier != nullptr) m_rootNotifier->RemoveListener(m_shutDownHandle);
  m_rootNotifier = nullptr;
  if (s_current == this) s_current = nullptr;
}

// Only while the key still names our facade: the root may have removed it already.
void CApplication::RemovePublishedActionManager() {
  if (!Config().ExistProperty(kActionManagerKey)) return;
  if (Config().GetPropertyObject(kActionManagerKey) != As<ICommon>(m_actionManager.Get())) return;
  Config().RemoveProperty(kActionManagerKey);
}


}  // namespace Mirevo::App
