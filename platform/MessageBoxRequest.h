#pragma once
// What a message box asks, whoever shows it: the desktop's own box (GTK), SDL's box where GTK cannot
// open the display, or standard error where there is no display at all.
#include <string>
#include <vector>

namespace Varnoth::Platform {

enum class MessageBoxKind { Error, Warning, Information, Question };

struct MessageBoxButton {
  std::string label;  // Windows-1252
  int answer = 0;
};

struct MessageBoxRequest {
  MessageBoxKind kind = MessageBoxKind::Error;
  std::string title;  // Windows-1252, as the engine's text is
  std::string text;
  std::vector<MessageBoxButton> buttons;  // left to right
  int returnAnswer = 0;  // the default button's, which Return presses
  int closeAnswer = 0;   // Escape's and the close box's, and a box's that cannot be shown
};

}  // namespace Varnoth::Platform
