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

// True where the program has a display for its windows: DISPLAY is set and VARNOTH_VIDEO is not
// "null".
bool HasDesktopDisplay();

// Starts the desktop for a dialog of the calling thread; false where none can run here: no display,
// a thread other than the main one, or GTK could not open the display.
bool StartDesktopForDialog();

// The nested loop of a modal dialog: runs the desktop, every tool window with it, until `finished`
// holds. The program's own window messages wait in their queue meanwhile.
void RunDesktopUntil(const bool& finished);

// The work area of the desktop's primary screen; 1024 x 768 without a desktop.
ToolRect GetDesktopWorkArea();

}  // namespace Varnoth::Platform
