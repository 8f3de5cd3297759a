#pragma once
// The kernel's console, driven through its window's model as a user would: lines typed into the
// command input, keys, tabs and buttons; what it logged read back line by line with its colour and
// its indentation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "ControlCenter.h"
#include "Platform/ToolWindows.h"
#include "support/KernelWithFolder.h"

// One line of the log: the text without the newline every line ends with, its colour, and the
// number of indentation bars in front of it.
struct LoggedLine {
  std::string text;
  Varnoth::Platform::ToolColor color;
  int bars = 0;
};

class ConsoleTest : public KernelWithFolder {
protected:
  using ToolKey = Varnoth::Platform::ToolKey;
  using ToolColor = Varnoth::Platform::ToolColor;
  static constexpr ToolColor kBlack{0, 0, 0};
  static constexpr ToolColor kRed{255, 0, 0};
  static constexpr ToolColor kObjectGrey{102, 102, 111};
  static constexpr ToolColor kListGrey{153, 153, 159};

  void SetUp() override;

  // Types a line into the command input and presses Return.
  void Type(const std::string& line);
  void Press(ToolKey key) { window->PressKey(controls.input, key); }
  std::string Input() const { return window->GetText(controls.input); }
  // Everything logged since the last call (or since the test began).
  std::vector<LoggedLine> NewLines();
  // The texts of NewLines without the echo of the typed line.
  std::vector<std::string> Replies();
  // Types the line and answers its replies.
  std::vector<std::string> Run(const std::string& line) {
    NewLines();
    Type(line);
    return Replies();
  }

  Varnoth::Core::CConfigSystem* config = nullptr;
  Varnoth::Core::CControlCenter* console = nullptr;
  Varnoth::Platform::CToolWindow* window = nullptr;
  Varnoth::Core::CControlCenter::Controls controls;

private:
  std::size_t m_readCharacters = 0;
};

// The echo of a typed line, as it stands in the log.
inline std::string Echo(const std::string& line) { return "\nVarnoth_$ " + line + "\n"; }
