/*
 * Converts a message box request into SDL's structures, shows it, and maps the outcome back to one
 * of the request's answers.
 */
#include "SdlMessageBox.h"

#include <SDL2/SDL.h>

#include "Platform/Window.h"
#include "ToolDesktop.h"
#include "window/TextConversion.h"

namespace Varnoth::Platform {

namespace {

// SDL's boxes have no question icon; the information icon is the nearest.
Uint32 FlagsOf(MessageBoxKind kind) {
  // A kind without a case of its own gets the error icon.
  switch (kind) {
    case MessageBoxKind::Warning: return SDL_MESSAGEBOX_WARNING;
    case MessageBoxKind::Information:
    case MessageBoxKind::Question: return SDL_MESSAGEBOX_INFORMATION;
    default: return SDL_MESSAGEBOX_ERROR;
  }
}

// One button may carry both roles, Return and Escape, when the request names the same answer for
// both.
Uint32 ButtonFlags(const MessageBoxRequest& request, int answer) {
  Uint32 flags = 0;
  if (answer == request.returnAnswer) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
  if (answer == request.closeAnswer) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  return flags;
}

}  // namespace

// The answer is written only when the box was shown.
bool ShowSdlMessageBox(const MessageBoxRequest& request, void* parent, int& answer) {
  if (!HasDesktopDisplay()) return false;
  // SDL reads UTF-8.
  const std::string title = Detail::ToUtf8(request.title);
  const std::string text = Detail::ToUtf8(request.text);
  std::vector<std::string> labels;
  std::vector<SDL_MessageBoxButtonData> buttons;
  // All labels are stored before any pointer to them is taken: growing the vector moves the
  // strings and would leave earlier c_str() pointers dangling.
  for (const MessageBoxButton& button : request.buttons) labels.push_back(Detail::ToUtf8(button.label));
  for (std::size_t i = 0; i < request.buttons.size(); ++i) {
    const int id = request.buttons[i].answer;
    // The button's id is its answer, so SDL's result needs no translation.
    buttons.push_back({ButtonFlags(request, id), id, labels[i].c_str()});
  }
  SDL_MessageBoxData box{};
  box.flags = FlagsOf(request.kind) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  box.window = static_cast<SDL_Window*>(GetNativeWindow(parent));
  box.title = title.c_str();
  box.message = text.c_str();
  box.numbuttons = static_cast<int>(buttons.size());
  box.buttons = buttons.data();
  // SDL reports -1 when the box is closed without a button, which counts as the close answer.
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) return false;
  // -1: closed without a button.
  answer = pressed == -1 ? request.closeAnswer : pressed;
  return true;
}

}  // namespace Varnoth::Platform
