#include "console/ConsoleFixture.h"

#include "ICommand.h"

using namespace Varnoth;
using Varnoth::Platform::ToolColor;
using Varnoth::Platform::ToolTextRun;

namespace {

constexpr ToolColor kBarGrey{200, 200, 200};
constexpr std::size_t kBarWidth = 3;  // the bar, shown by its code-page stand-in, and two blanks
constexpr char kPrompt[] = "Varnoth_$ ";

// The log's characters from `first` on, cut into lines at every newline. Runs of one style are
// merged by the view, so lines are found by their text, not by their runs.
std::vector<LoggedLine> SplitIntoLines(const std::vector<ToolTextRun>& runs, std::size_t first) {
  std::vector<LoggedLine> lines;
  LoggedLine current;
  bool started = false;
  std::size_t grey = 0;
  std::size_t position = 0;
  for (const ToolTextRun& run : runs) {
    for (char c : run.text) {
      if (position++ < first) continue;
      if (c == '\n') {
        current.bars = static_cast<int>(grey / kBarWidth);
        if (!started) current.color = run.color;
        lines.push_back(current);
        current = LoggedLine();
        started = false;
        grey = 0;
      } else if (run.color == kBarGrey && !started) {
        ++grey;
      } else {
        if (!started) current.color = run.color;
        started = true;
        current.text += c;
      }
    }
  }
  return lines;
}

// An echo is "\n", the prompt and the line, and a newline unless the line is 258 characters long;
// every logged text ends in one more newline. Put its pieces back together.
std::vector<LoggedLine> JoinEchoes(const std::vector<LoggedLine>& lines) {
  std::vector<LoggedLine> joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bool echo = lines[i].text.empty() && i + 1 < lines.size() && lines[i + 1].text.rfind(kPrompt, 0) == 0;
    if (!echo) {
      joined.push_back(lines[i]);
      continue;
    }
    LoggedLine line = lines[i + 1];
    line.text = "\n" + line.text;
    ++i;
    if (i + 1 < lines.size() && lines[i + 1].text.empty() && lines[i + 1].color == line.color) {
      line.text += "\n";
      ++i;
    }
    joined.push_back(line);
  }
  return joined;
}

}  // namespace

void ConsoleTest::SetUp() {
  KernelWithFolder::SetUp();
  config = kernel.GetConfigSystem();
  // The console is the object behind its own commands.
  ICommand* command = static_cast<ICommand*>(config->GetProperty("ExecScript").GetInterface(ICommand::iid));
  console = static_cast<Core::CControlCenter*>(command);
  window = &console->GetWindow();
  controls = console->GetControls();
  m_readCharacters = 0;
}

void ConsoleTest::Type(const std::string& line) {
  window->TypeText(controls.input, line);
  window->PressKey(controls.input, ToolKey::Return);
}

std::vector<LoggedLine> ConsoleTest::NewLines() {
  // Every logged line ends in a newline, so the text read so far ends at a line's end.
  std::vector<LoggedLine> fresh = JoinEchoes(SplitIntoLines(window->GetRuns(controls.output), m_readCharacters));
  m_readCharacters = window->GetText(controls.output).size();
  return fresh;
}

std::vector<std::string> ConsoleTest::Replies() {
  std::vector<std::string> texts;
  for (const LoggedLine& line : NewLines()) {
    if (line.text.rfind(std::string("\n") + kPrompt, 0) != 0) texts.push_back(line.text);
  }
  return texts;
}
