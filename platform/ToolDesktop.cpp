/*
 * Serves tool windows without a desktop: null peers, an empty pump, a fixed work area.
 */
#include "ToolDesktop.h"

namespace Varnoth::Platform {

std::unique_ptr<IToolWindowPeer> CreateDesktopPeer(CToolWindow::Impl&) { return nullptr; }

void PumpDesktop() {}

ToolRect GetDesktopWorkArea() { return {0, 0, 1024, 768}; }

}  // namespace Varnoth::Platform
