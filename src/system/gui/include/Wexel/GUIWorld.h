#pragma once
// The GUI library's one shared object: the render system, the root window manager, the GUI event
// manager, a script and the GUI's own clipboard. It lives exactly as long as the root window
// manager: setting the window manager creates the event manager, setting none destroys both the
// event manager and the world.
#include <string>

#include "BaseObject.h"
#include "IScript.h"
#include "Render/IRenderSystem.h"
#include "Wexel/IGUIEventManager.h"
#include "Wexel/IWindowManager.h"

namespace Varnoth::Wexel {

class CGUIWorld {
public:
  // The world, made on the first call; "Kelm.renderSystem" must exist then.
  static CGUIWorld* GetInstance();
  // The world, or null; never makes it.
  static CGUIWorld* GetGUIWorld() { return m_pInstance; }

  Render::IRenderSystem* GetRenderSystem() const { return m_renderSystem; }
  IWindowManager* GetWindowManager() const { return m_windowManager; }
  IGUIEventManager* GetEventManager() const { return m_eventManager.Get(); }
  IScript* GetScript() const { return m_script; }

  // With a window manager: kept, and the event manager made when there is none. With null: the
  // event manager and then the world itself are destroyed.
  void SetWindowManager(IWindowManager* windowManager);
  void SetScript(IScript* script) { m_script = script; }
  // The GUI's clipboard; it never reaches the desktop's.
  void SetClipBoardText(const std::string& text) { m_clipboardText = text; }
  std::string GetClipBoardText() const { return m_clipboardText; }

  static CGUIWorld* m_pInstance;

private:
  CGUIWorld();
  ~CGUIWorld();
  CGUIWorld(const CGUIWorld&) = delete;
  CGUIWorld& operator=(const CGUIWorld&) = delete;

  Render::IRenderSystem* m_renderSystem = nullptr;  // no reference: it outlives the GUI
  IWindowManager* m_windowManager = nullptr;        // no reference: it owns the world
  AutoPtr<IGUIEventManager> m_eventManager;
  IScript* m_script = nullptr;
  std::string m_clipboardText;
};

// The world's clipboard, the world made when needed.
void SetClipBoardText(const std::string& text);
std::string GetClipBoardText();
// The event manager's "RenderSystem.iWidth" and "RenderSystem.iHeight"; the world and its event
// manager must exist.
Long GetWidth();
Long GetHeight();

}  // namespace Varnoth::Wexel
