/*
 * Shows a message box through the current dialog provider, turning the flag bits into a question
 * or an icon and the outcome into a button id.
 */
#include "Platform/Dialogs.h"
#include "Platform/Window.h"

namespace Varnoth::Platform {

namespace {

MessageBoxIcon IconOf(std::uint32_t flags) {
  // Without an icon flag the box gets the error icon.
  switch (flags & 0xF0) {
    case MB_ICONWARNING: return MessageBoxIcon::Warning;
    case MB_ICONQUESTION:
    case MB_ICONINFORMATION: return MessageBoxIcon::Information;
    default: return MessageBoxIcon::Error;
  }
}

}  // namespace

// A stale owner is no owner: the provider resolves handles through the live windows.
int ShowMessageBox(WindowHandle owner, const char* text, const char* caption, std::uint32_t flags) {
  IDialogProvider& dialogs = GetDialogProvider();
  const char* shownText = text != nullptr ? text : "";
  const char* shownCaption = caption != nullptr ? caption : "Error";
  // Any other set of buttons is shown as a plain box that answers IDOK.
  if ((flags & 0x0F) == MB_YESNO) {
    return dialogs.AskQuestion(shownCaption, shownText, owner) == kAnswerYes ? IDYES : IDNO;
  }
  dialogs.ShowMessageBoxWithIcon(shownCaption, shownText, IconOf(flags), owner);
  return IDOK;
}

}  // namespace Varnoth::Platform
