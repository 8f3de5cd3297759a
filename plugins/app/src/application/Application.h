#pragma once
// The application process: it starts the application inside the root's Init, switches between the
// garment and the make-up view, keeps the main views' viewports scheduled and sized every frame, and
// tears the application down when the root announces "ShutDownApp".
#include <memory>

#include "Kelm/BaseKelmProcess.h"

namespace Mirevo::App {

class CViewportHost;
class CShutDownListener;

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
  void ShowMode(EAppMode mode);
  EAppMode GetMode() const { return m_mode; }

  ExecAction Exec(const Varnoth::Kelm::CKelmExecutionContext& context) override;

protected:
  ~CApplication() override;

private:
  friend class CShutDownListener;
  void TearDown();

  EAppMode m_mode = EAppMode::Garment;
  bool m_started = false;
  std::unique_ptr<CViewportHost> m_viewportHost;
  Varnoth::AutoPtr<CShutDownListener> m_shutDownListener;
};

}  // namespace Mirevo::App
