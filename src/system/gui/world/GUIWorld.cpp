// The GUI world: one per root window manager.
#include "Wexel/GUIWorld.h"

#include "ConfigSystem.h"
#include "Kernel.h"
#include "events/GUIEventManager.h"

namespace Varnoth::Wexel {

namespace {

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

}  // namespace

CGUIWorld* CGUIWorld::m_pInstance = nullptr;

CGUIWorld* CGUIWorld::GetInstance() {
  // Created on first use, and again on the first call after the world has been ended.
  if (m_pInstance == nullptr) m_pInstance = new CGUIWorld;
  return m_pInstance;
}

CGUIWorld::CGUIWorld() {
  m_renderSystem = static_cast<Render::IRenderSystem*>(
      Config().GetProperty("Kelm.renderSystem").GetInterface(Render::IRenderSystem::iid));
}

CGUIWorld::~CGUIWorld() = default;

// Null ends the world. The static pointer is cleared before the object deletes itself, so a later
// GetInstance builds a new world, and pointers kept from before are dead.
void CGUIWorld::SetWindowManager(IWindowManager* windowManager) {
  if (windowManager == nullptr) {
    m_eventManager = nullptr;
    m_windowManager = nullptr;
    m_pInstance = nullptr;
    delete this;
    return;
  }
  m_windowManager = windowManager;
  // A later window manager replaces the earlier one but keeps the same event manager.
  if (m_eventManager == nullptr) {
    m_eventManager = new CGUIEventManager;
    m_eventManager->Release();  // the construction's own reference
  }
}

void SetClipBoardText(const std::string& text) { CGUIWorld::GetInstance()->SetClipBoardText(text); }

std::string GetClipBoardText() { return CGUIWorld::GetInstance()->GetClipBoardText(); }

// The size comes from the event manager, which exists only once a window manager has been set.
Long GetWidth() { return CGUIWorld::GetGUIWorld()->GetEventManager()->GetWidth(); }

Long GetHeight() { return CGUIWorld::GetGUIWorld()->GetEventManager()->GetHeight(); }

}  // namespace Varnoth::Wexel
