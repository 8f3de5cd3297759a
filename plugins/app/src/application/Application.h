#pragma once
// The application process: it starts the application inside the root's Init, switches between the
// garment and the make-up view, keeps the main views' viewports scheduled and sized every frame, and
// tears the application down when the root announces "ShutDownApp".
#include <memory>

#include "Kelm/BaseKelmProcess.h"
#include "Mirevo/IActionManager.h"

namespace Mirevo::App {

class CAppPanels;
class CViewportHost;

class CApplication : public Varnoth::Kelm::CBaseKelmProcess {
public:
  static constexpr Varnoth::ULong implID = 910002;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::App::CApplication";

  enum class EAppMode { Garment, MakeUp };

  CApplication();

  // The one application that was built and not yet torn down; null before and after.
  static CApplication* Current();

  const char* GetName() override { return "CApplication"; }
  Varnoth::ULong GetImplID() override { return implID; }

  // Runs once, inside the root's Init (outside any frame).
  void StartUp();
  // Raises when the application is not started.
  void ShowMode(EAppMode mode);
  EAppMode GetMode() const { return m_mode; }

  ExecAction Exec(const Varnoth::Kelm::CKelmExecutionContext& context) override;
  // "ShutDownApp" of the root process.
  ListenerRetInfo Notify(const Varnoth::FastString& slot, Varnoth::Core::INotifier* notifier,
                         Varnoth::Core::CNotificationInfo* info) override;

protected:
  ~CApplication() override;

private:
  void PublishActionManager();
  void ListenToShutDown();
  void AddGUIProcess();
  void TearDown();
  void RemovePublishedActionManager();

  EAppMode m_mode = EAppMode::Garment;
  bool m_started = false;
  bool m_tornDown = false;
  Varnoth::AutoPtr<IActionManager> m_actionManager;
  std::unique_ptr<CAppPanels> m_panels;
  std::unique_ptr<CViewportHost> m_viewportHost;
  // The root outlives every notification it sends; no reference, so that neither keeps the other.
  Varnoth::Core::INotifier* m_rootNotifier = nullptr;
  Varnoth::ULong m_shutDownHandle = 0;
};

}  // namespace Mirevo::App
