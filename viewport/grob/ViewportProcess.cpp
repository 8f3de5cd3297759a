// The viewport as a process of the window layer: it draws every frame and listens to the window's
// mouse and keyboard while it runs.
#include "grob/Viewport.h"

namespace Mirevo {

// The render system and the cursor textures are those of the running program; the grob's Init may
// have run before the program started them.
void CViewport::Init(const CKelmExecutionContext&) {
  TakeRenderSystem();
  LoadCursorTextures();
  SetCursor("ArrowCursor");
  Connect();
}

Varnoth::Kelm::IKelmProcess::ExecAction CViewport::Exec(const CKelmExecutionContext&) {
  Render();
  return eKeepRunning;
}

void CViewport::Shutdown(const CKelmExecutionContext&) { Disconnect(); }

void CViewport::OnSleep(const CKelmExecutionContext&) { Disconnect(); }

void CViewport::OnWakeUp(const CKelmExecutionContext&) { Connect(); }

}  // namespace Mirevo
