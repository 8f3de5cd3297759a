#pragma once
// The desktop behind tool windows. It starts at the first window shown, on the main thread; there
// is none with VARNOTH_VIDEO=null or when it cannot start.
#include <memory>

#include "Platform/ToolWindows.h"
#include "ToolWindowPeer.h"

namespace Varnoth::Platform {

// A desktop window mirroring `window`, or null without a desktop.
std::unique_ptr<IToolWindowPeer> CreateDesktopPeer(CToolWindow::Impl& window);

// Runs the desktop's pending events without blocking.
void PumpDesktop();

// The work area of the desktop's primary screen; 1024 x 768 without a desktop.
ToolRect GetDesktopWorkArea();

}  // namespace Varnoth::Platform
