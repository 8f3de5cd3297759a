#pragma once
// What the end-to-end tests of a widget test panel share: the probe's log lines without their
// frames, a run without a display driven by the input script with one frame saved, and the
// desktop fixture that drives the running program with XTest and waits on what the probe logged.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DesktopRun.h"
#include "GUIRunTree.h"
#include "RunTree.h"
#include "ScreenChecks.h"

namespace GUITesting {

// A probe line without the frame it was logged in (" in frame <n>").
inline std::string WithoutFrame(const std::string& line) {
  const std::size_t frame = line.rfind(" in frame ");
  return frame == std::string::npos ? line : line.substr(0, frame);
}

// The frame a probe line was logged in, -1 when it names none.
inline long FrameOf(const std::string& line) {
  const std::size_t frame = line.rfind(" in frame ");
  return frame == std::string::npos ? -1 : std::stol(line.substr(frame + 10));
}

// The lines of `log` from line `from` on that begin with one of `prefixes`, without their frames.
inline std::vector<std::string> Lines(const std::vector<std::string>& log, const std::vector<std::string>& prefixes,
                                      std::size_t from = 0) {
  std::vector<std::string> found;
  for (std::size_t i = from; i < log.size(); ++i) {
    for (const std::string& prefix : prefixes) {
      if (log[i].starts_with(prefix)) {
        found.push_back(WithoutFrame(log[i]));
        break;
      }
    }
  }
  return found;
}

// The input script's lines: a move to (x, y), a left-button press or release ("down", "up"), and a
// click there (the move, then the press and the release two frames apart).
inline std::string MoveLine(int frame, int x, int y) {
  return std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
inline std::string ButtonLine(int frame, const char* upOrDown) {
  return std::to_string(frame) + " button " + upOrDown + " left\n";
}
inline std::string ClickLines(int frame, int x, int y) {
  return MoveLine(frame, x, y) + ButtonLine(frame + 2, "down") + ButtonLine(frame + 4, "up");
}

// Without a display: the input script's lines run after the numbered drain of the message pump,
// which ends the frame of that number; the next frame is the first to show what they did. Runs
// `script` until a little after frame `frame`, saved as `shot`.
inline LauncherTesting::LauncherRun RunScript(LauncherTesting::CRunTree& tree, const std::string& script, int frame,
                                              const std::filesystem::path& shot,
                                              std::map<std::string, std::string> environment) {
  std::filesystem::remove(shot);
  tree.WriteFile("input.txt", script);
  environment.merge(HeadlessShot(frame, shot));
  environment.insert({"VARNOTH_INPUT_SCRIPT", (tree.Folder() / "input.txt").string()});
  return tree.Start(environment);
}

// On a desktop: the program runs with a panel whose probe logs what happens; each action marks
// the log, and Await and Since look only at what came after.
class CPanelDesktopTest : public LauncherTesting::CDesktopTest {
protected:
  CPanelDesktopTest() : tree({"StandInRoot"}) {}

  // The program, its window focused and the probe ready that logs a line beginning with `ready`;
  // false when it did not come.
  bool StartPanel(const std::map<std::string, std::string>& environment, const std::string& ready) {
    launcher = tree.Launch(environment);
    window = FocusedWindowOf(tree);
    return window != 0 && !LauncherTesting::WaitForLineStartingWith(tree, ready).empty();
  }

  // StartPanel with the pointer then put beside the panel, where no widget is, so that the first
  // move onto a widget brings it the mouse whatever an earlier test left. The first waits look at
  // the whole log, which holds what the panel did as it was loaded and filled.
  bool StartPanelWithPointerAside(const std::map<std::string, std::string>& environment, const std::string& ready) {
    if (!StartPanel(environment, ready)) return false;
    MoveTo(1010, 750);
    mark = 0;
    return true;
  }

  void MoveTo(int x, int y) {
    Mark();
    this->x.MovePointer(window, x, y);
  }
  void MoveInto(const BaseRect& rect) { MoveTo(rect.left + 16, rect.top + 9); }
  void Press() {
    Mark();
    x.PressButton(1);
  }
  void Release() {
    Mark();
    x.ReleaseButton(1);
  }
  void Click() {
    Press();
    Release();
  }
  void TurnWheel(int notches) {
    Mark();
    x.TurnWheel(notches);
  }
  void Mark() { mark = tree.Log().size(); }

  // The first line since the last action that begins with `prefix`; empty, with a failure noted,
  // when none came.
  std::string Await(const std::string& prefix) {
    const std::string line = LauncherTesting::WaitForLineStartingWith(tree, prefix, mark);
    if (line.empty()) ADD_FAILURE() << "no line \"" << prefix << "\"";
    return line;
  }
  std::vector<std::string> Since(std::size_t from, const std::vector<std::string>& prefixes) const {
    return Lines(tree.Log(), prefixes, from);
  }

  // Closes the window as a person does; the program ends well.
  LauncherTesting::LauncherRun End() {
    x.RequestClose(window);
    LauncherTesting::LauncherRun run = tree.Finish(launcher);
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    return run;
  }

  LauncherTesting::CRunTree tree;
  int launcher = 0;
  std::uint64_t window = 0;
  std::size_t mark = 0;
};

}  // namespace GUITesting
