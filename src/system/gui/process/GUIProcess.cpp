// The GUI process: the root window manager drawn once per frame.
#include "process/GUIProcess.h"

#include "ConfigSystem.h"
#include "Kernel.h"
#include "Voxadel/IGrob.h"

namespace Varnoth::Wexel {

namespace {

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

// The GUI then draws nothing; the program goes on.
void WarnNoWindowManager() {
  if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
    logger->Log(ILogger::eMsgError, "Wexel", "Warning: %s holds no window manager; the GUI draws nothing",
                CGUIProcess::kWindowManagerFile);
  }
}

}  // namespace

void CGUIProcess::Init(const Kelm::CKelmExecutionContext&) {
  if (Config().ExistProperty("Wexel.WindowManager")) {
    m_rootWindowManager = static_cast<IWindowManager*>(
        Config().GetProperty("Wexel.WindowManager").GetInterface(IWindowManager::iid));
  } else {
    m_grobManager = static_cast<Voxadel::IGrobManager*>(
        Config().GetProperty("Kelm.grobManager").GetInterface(Voxadel::IGrobManager::iid));
    // Loading makes the root window manager, which publishes itself and joins the GUI world.
    AutoPtr<Voxadel::IGrob> loaded;
    m_grobManager->LoadInstance(loaded, m_grobManager->GetDefaultParent(), kWindowManagerFile, "WindowManager", 0);
    if (loaded != nullptr) {
      m_rootWindowManager = static_cast<IWindowManager*>(loaded->GetInterface(IWindowManager::iid));
      if (m_rootWindowManager == nullptr) WarnNoWindowManager();
    }
  }
  m_renderSystem = static_cast<Render::IRenderSystem*>(
      Config().GetProperty("Kelm.renderSystem").GetInterface(Render::IRenderSystem::iid));
}

// A start that failed (its error went to whoever added the process) got no render system: there is
// nothing to draw with, and the process goes.
Kelm::IKelmProcess::ExecAction CGUIProcess::Exec(const Kelm::CKelmExecutionContext&) {
  if (m_renderSystem == nullptr) return eEndProcess;
  Render::IRenderSystemClient* client =
      m_rootWindowManager != nullptr
          ? static_cast<Render::IRenderSystemClient*>(m_rootWindowManager->GetInterface(Render::IRenderSystemClient::iid))
          : nullptr;
  m_renderSystem->RenderClient(client, nullptr, 1);
  return eKeepRunning;
}

}  // namespace Varnoth::Wexel
