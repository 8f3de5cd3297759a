#pragma once
// A message box on the desktop that runs the tool windows: a modal GTK window with the box's icon
// and text above its buttons, which stand in a row at the lower right. It needs no window manager
// and no X core fonts. While it is up the desktop keeps running, tool windows included.
#include "MessageBoxRequest.h"

namespace Varnoth::Platform {

// Where the buttons stand, for whoever clicks them from outside the program: the last button's
// lower right corner lies kMessageBoxMargin pixels inside the window's, and every button is at least
// kMessageBoxButtonWidth x kMessageBoxButtonHeight pixels.
constexpr int kMessageBoxMargin = 12;
constexpr int kMessageBoxButtonWidth = 96;
constexpr int kMessageBoxButtonHeight = 32;

// Shows the box and runs the desktop until a button, Return (the default button), Escape or the
// close box ends it. False, with nothing shown, where no desktop can run it (see
// StartDesktopForDialog).
bool ShowGtkMessageBox(const MessageBoxRequest& request, void* parent, int& answer);

}  // namespace Varnoth::Platform
