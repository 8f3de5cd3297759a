#pragma once
// SDL's message box: what the dialogs fall back on where GTK cannot open the display. It needs the
// X server's core fonts, and a window manager to take it to the front.
#include "MessageBoxRequest.h"

namespace Varnoth::Platform {

// Shows the box and waits for its answer; false, with nothing shown, where there is no display for
// it or SDL could not show it.
bool ShowSdlMessageBox(const MessageBoxRequest& request, void* parent, int& answer);

}  // namespace Varnoth::Platform
