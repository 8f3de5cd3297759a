#pragma once
// What the tests of the real program on a desktop (a virtual X server) share: one XTest connection
// for the whole suite, a skip (or a failure where the desktop is required) without a display, and
// the program's window found once it runs its frames. Header only: its users link the platform's
// test support.
#include <gtest/gtest.h>

#include <cstdint>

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

}  // namespace LauncherTesting
