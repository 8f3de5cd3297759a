#pragma once
// What the tests of the real program on a desktop (a virtual X server) share: one XTest connection
// for the whole suite, a skip (or a failure where the desktop is required) without a display, and
// the program's window found once it runs its frames. Header only: its users link the platform's
// test support.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/DesktopTestSupport.h"
#include "Platform/XTestClient.h"
#include "RunTree.h"

namespace LauncherTesting {

// The stand-in root's window.
inline constexpr char kDemoTitle[] = "Demo [VarnothEngine v0.25.711]";

class CDesktopTest : public ::testing::Test {
protected:
  using CXTestClient = Varnoth::Platform::Testing::CXTestClient;

  // One connection for every test of the program, kept until it ends: a server resets when its
  // last client leaves, and a suite that connected just then would find no display.
  static void SetUpTestSuite() {
    if (client == nullptr) client = new CXTestClient;
  }
  void SetUp() override {
    if (!x.IsConnected()) {
      if (Varnoth::Platform::Testing::DesktopIsRequired()) FAIL() << "No display";
      GTEST_SKIP() << "No display";
    }
  }

  // The program's window, looked for once the program runs its frames (when it no longer makes and
  // drops windows); 0, with the failure noted, when none comes.
  std::uint64_t WindowOf(const CRunTree& tree) {
    if (!WaitForLine(tree, "frames run; title Demo")) {
      ADD_FAILURE() << "the program ran no frames";
      return 0;
    }
    const std::uint64_t window = x.WaitForWindow(kDemoTitle);
    if (window == 0) ADD_FAILURE() << "no window titled " << kDemoTitle;
    return window;
  }

  // The same window given the focus, once the program has seen it come.
  std::uint64_t FocusedWindowOf(const CRunTree& tree) {
    const std::uint64_t window = WindowOf(tree);
    if (window == 0) return 0;
    x.Focus(window);
    if (!WaitForLine(tree, "OnFocus true (Kelm.bWndActive 1)")) {
      ADD_FAILURE() << "the window got no focus";
      return 0;
    }
    return window;
  }

  inline static CXTestClient* client = nullptr;
  CXTestClient& x = *client;
};

// A desktop test of one run tree's program, driven step by step: each action marks the log, and the
// test waits for, or reads, the lines the program logged since.
class CRunTreeDesktopTest : public CDesktopTest {
protected:
  CRunTreeDesktopTest() : tree({}) {}

  // A place in the window, in pixels; the tests' own point types are taken as they are.
  struct CWindowPoint {
    int x, y;
  };

  void Mark() { mark = tree.Log().size(); }
  void MoveTo(CWindowPoint p) {
    Mark();
    x.MovePointer(window, p.x, p.y);
  }
  void Click(CWindowPoint p) {
    MoveTo(p);
    x.PressButton(1);
    x.ReleaseButton(1);
  }
  template <class TPoint>
  void MoveTo(const TPoint& p) {
    MoveTo(CWindowPoint{static_cast<int>(p.x), static_cast<int>(p.y)});
  }
  template <class TPoint>
  void Click(const TPoint& p) {
    Click(CWindowPoint{static_cast<int>(p.x), static_cast<int>(p.y)});
  }

  // A left-button drag: the press at the path's start, once the program has logged `pressed`, a
  // move to each later place, each once it has logged `moved` for the last, and the release.
  template <class TPoint>
  void Drag(const std::vector<TPoint>& path, const std::string& pressed, const std::string& moved) {
    MoveTo(path.front());
    Mark();
    x.PressButton(1);
    Await(pressed);
    for (std::size_t i = 1; i < path.size(); ++i) {
      MoveTo(path[i]);
      Await(moved);
    }
    Mark();
    x.ReleaseButton(1);
  }

  // The first line since the last action that begins with `prefix`; empty, with a failure noted and
  // the lines since shown, when none came.
  std::string Await(const std::string& prefix) {
    const std::string line = WaitForLineStartingWith(tree, prefix, mark);
    if (line.empty()) ADD_FAILURE() << "no line \"" << prefix << "\" in\n" << ::testing::PrintToString(Since(mark, ""));
    return line;
  }
  // The lines since line `from` (or since the last action) that begin with `prefix`.
  std::vector<std::string> Since(std::size_t from, const std::string& prefix) const {
    const std::vector<std::string> log = tree.Log();
    return LinesStartingWith(std::vector<std::string>(log.begin() + static_cast<long>(std::min(from, log.size())), log.end()),
                             prefix);
  }
  std::vector<std::string> Since(const std::string& prefix) const { return Since(mark, prefix); }

  // Closes the window and expects a clean end.
  LauncherRun End() {
    x.RequestClose(window);
    LauncherRun run = tree.Finish(launcher);
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    return run;
  }

  CRunTree tree;
  int launcher = 0;
  std::uint64_t window = 0;
  std::size_t mark = 0;
};

}  // namespace LauncherTesting
