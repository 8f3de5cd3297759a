// Windows from creation to destruction, the queue's order, stale handles, and the headless
// switches of the pump (each in a child process, since the pump reads them once).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Platform/Dialogs.h"
#include "Platform/TestSupport.h"
#include "Platform/Window.h"
#include "WindowTestWindow.h"

namespace Varnoth::Platform {
namespace {

using Testing::ReceivedMessage;
using ::testing::ElementsAre;

// Shared between the tests and Observe, which is a plain function and has no other way to reach a
// test's data: it appends the messages and reads the two answers. The defaults let creation
// succeed.
struct Creation {
  std::vector<std::uint32_t> messages;
  std::vector<void*> parameters;  // what WM_NCCREATE and WM_CREATE carried
  MessageResult ncCreateAnswer = 1;
  MessageResult createAnswer = 0;
};
Creation g_creation;

MessageResult Observe(WindowHandle window, std::uint32_t message, MessageWParam wParam, MessageLParam lParam) {
  g_creation.messages.push_back(message);
  // Only in these two messages is lParam read as a pointer to a CreationInfo; in others it may be
  // a plain number.
  if (message == WM_NCCREATE || message == WM_CREATE) {
    g_creation.parameters.push_back(reinterpret_cast<const CreationInfo*>(lParam)->creationParameter);
  }
  if (message == WM_NCCREATE) return g_creation.ncCreateAnswer;
  if (message == WM_CREATE) return g_creation.createAnswer;
  // Everything but the two creation messages gets its usual handling, which is why a WM_CLOSE sent
  // to an "Observed" window destroys it.
  return DefaultWindowProcedure(window, message, wParam, lParam);
}

class WindowLifecycleTest : public ::testing::Test {
protected:
  // Runs once per suite name, so again for the alias WindowSwitchesDeathTest. The name is then
  // already taken and the refusal is ignored, as the first registration still holds.
  static void SetUpTestSuite() { RegisterWindowClass({"Observed", CS_DBLCLKS, Observe, nullptr}); }
  void SetUp() override {
    // The record is global and outlives each test, so messages and answers left by the one before
    // are dropped here.
    g_creation = {};
    Testing::ResetInput();
  }
  void TearDown() override { Testing::ResetInput(); }
  int token = 0;
};

TEST_F(WindowLifecycleTest, CreationSendsItsMessagesInOrderWithTheParameter) {
  WindowHandle window = CreateAppWindow("Observed", "Demo [x]", WS_POPUP, 0, 0, 0, 0, nullptr, &token);
  ASSERT_NE(window, nullptr);
  // ElementsAre demands exactly these messages in this order, so a further message sent during
  // creation fails the test.
  EXPECT_THAT(g_creation.messages,
              ElementsAre(WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE));
  EXPECT_THAT(g_creation.parameters, ElementsAre(&token, &token));
  int width = 0;
  int height = 0;
  ASSERT_TRUE(GetAppWindowClientSize(window, width, height));
  EXPECT_EQ(width, 1);
  EXPECT_EQ(height, 1);
  EXPECT_EQ(GetAppWindowTitle(window), "Demo [x]");
  EXPECT_FALSE(IsAppWindowVisible(window));
  // The answer is whether the window was visible before, not whether the call worked, hence false
  // on the first show.
  EXPECT_FALSE(ShowAppWindow(window, SW_SHOWNORMAL));
  EXPECT_TRUE(IsAppWindowVisible(window));
  EXPECT_TRUE(UpdateAppWindow(window));

  g_creation.messages.clear();
  EXPECT_TRUE(DestroyAppWindow(window));
  EXPECT_THAT(g_creation.messages, ElementsAre(WM_DESTROY, WM_NCDESTROY));
}

TEST_F(WindowLifecycleTest, AProcedureCanRefuseCreation) {
  g_creation.createAnswer = -1;
  EXPECT_EQ(CreateAppWindow("Observed", "", WS_POPUP, 0, 0, 10, 10, nullptr, &token), nullptr);
  // A refusal in WM_CREATE comes when the window already exists, so it is torn down with
  // WM_DESTROY. The refusal in WM_NCCREATE below stops things before WM_CREATE is sent at all.
  EXPECT_THAT(g_creation.messages, ::testing::IsSupersetOf({WM_CREATE, WM_DESTROY}));

  // Resets createAnswer to 0 as well, so that the next failure can only come from ncCreateAnswer.
  g_creation = {};
  g_creation.ncCreateAnswer = 0;
  EXPECT_EQ(CreateAppWindow("Observed", "", WS_POPUP, 0, 0, 10, 10, nullptr, &token), nullptr);
  EXPECT_THAT(g_creation.messages, ::testing::Not(::testing::Contains(WM_CREATE)));

  EXPECT_EQ(CreateAppWindow("NoSuchClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr), nullptr);
  // The name was registered by SetUpTestSuite, and a second registration is refused instead of
  // replacing the first. A class without a procedure is refused too.
  EXPECT_FALSE(RegisterWindowClass({"Observed", 0, Observe, nullptr}));
  EXPECT_FALSE(RegisterWindowClass({"NoProcedure", 0, nullptr, nullptr}));
}

// A closed window's handle reaches nothing: every call fails quietly, and no later window is
// ever reached through it.
TEST_F(WindowLifecycleTest, StaleHandlesFailQuietly) {
  WindowHandle closed = CreateAppWindow("Observed", "closed", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  ASSERT_NE(closed, nullptr);
  ASSERT_TRUE(PostWindowMessage(closed, WM_CLOSE, 0, 0));
  WindowMessage message;
  ASSERT_TRUE(PeekWindowMessage(message, nullptr, 0, 0, PM_REMOVE));
  DispatchWindowMessage(message);  // the default procedure destroys it
  ASSERT_FALSE(IsAppWindow(closed));
  WindowHandle later = CreateAppWindow("Observed", "later", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  // The new handle must differ from the closed one, or the stale handle would suddenly reach this
  // window.
  ASSERT_NE(later, closed);

  g_creation.messages.clear();
  EXPECT_FALSE(PostWindowMessage(closed, WM_USER, 0, 0));
  EXPECT_EQ(SendWindowMessage(closed, WM_USER, 0, 0), 0);
  EXPECT_FALSE(ShowAppWindow(closed, SW_SHOW));
  EXPECT_FALSE(SetAppWindowTitle(closed, "x"));
  EXPECT_FALSE(SetAppWindowSize(closed, 5, 5));
  EXPECT_FALSE(DestroyAppWindow(closed));
  EXPECT_EQ(GetNativeWindow(closed), nullptr);
  EXPECT_EQ(SetMouseCapture(closed), nullptr);
  ScreenPoint point;
  EXPECT_FALSE(ScreenToClientPoint(closed, point));
  EXPECT_FALSE(PeekWindowMessage(message, closed, 0, 0, PM_REMOVE));
  // The blocking get answers -1 for a stale window instead of waiting for a message that cannot
  // come.
  EXPECT_EQ(GetWindowMessage(message, closed, 0, 0), -1);
  // Both windows use Observe, so an empty record shows that none of these calls reached the later
  // window either.
  EXPECT_TRUE(g_creation.messages.empty());
  EXPECT_EQ(GetAppWindowTitle(later), "later");
  DestroyAppWindow(later);
}

TEST_F(WindowLifecycleTest, DestroyingAWindowDropsItsMessagesAndCapture) {
  WindowHandle window = CreateAppWindow("Observed", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  PostWindowMessage(window, WM_USER, 1, 2);
  // Posted to no window, so it belongs to the thread's queue alone and must survive the
  // destruction below.
  PostWindowMessage(nullptr, WM_USER + 1, 3, 4);
  SetMouseCapture(window);
  DestroyAppWindow(window);
  EXPECT_EQ(GetMouseCapture(), nullptr);
  WindowMessage message;
  ASSERT_TRUE(PeekWindowMessage(message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_USER + 1);
  EXPECT_FALSE(PeekWindowMessage(message, nullptr, 0, 0, PM_REMOVE));
}

// The frame loop relies on this: what comes after the quit is still there to be seen.
TEST_F(WindowLifecycleTest, MessagesPostedAfterQuitStayQueued) {
  WindowHandle window = CreateAppWindow("Observed", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  PostWindowMessage(window, WM_USER, 1, 0);
  PostQuit(7);
  PostWindowMessage(window, WM_USER, 2, 0);
  WindowMessage message;
  ASSERT_EQ(GetWindowMessage(message, nullptr, 0, 0), 1);
  EXPECT_EQ(message.wParam, 1u);
  // The quit is returned as 0 in its posted place, after message 1 and before message 2, with the
  // exit code 7 in wParam.
  ASSERT_EQ(GetWindowMessage(message, nullptr, 0, 0), 0);
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 7u);
  // Peeking without removal leaves the message in place, so the filtered peek that follows finds
  // the same one again.
  ASSERT_TRUE(PeekWindowMessage(message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.wParam, 2u);
  ASSERT_TRUE(PeekWindowMessage(message, window, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(message.wParam, 2u);
  DestroyAppWindow(window);
}

TEST_F(WindowLifecycleTest, PeekTakesOnlyWhatItsFilterAsksFor) {
  WindowHandle first = CreateAppWindow("Observed", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  WindowHandle second = CreateAppWindow("Observed", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  PostWindowMessage(first, WM_USER, 1, 0);
  PostWindowMessage(second, WM_USER + 5, 2, 0);
  WindowMessage message;
  // The range runs from WM_USER + 1 to WM_USER + 4, just missing both posted messages. Ranges
  // include their ends, as the peek from WM_USER to WM_USER shows further down.
  EXPECT_FALSE(PeekWindowMessage(message, nullptr, WM_USER + 1, WM_USER + 4, PM_REMOVE));
  // With 0 and 0 there is no limit on the message number. The window filter passes over the older
  // message for `first` and leaves it queued.
  ASSERT_TRUE(PeekWindowMessage(message, second, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.wParam, 2u);
  ASSERT_TRUE(PeekWindowMessage(message, nullptr, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(message.window, first);
  DestroyAppWindow(first);
  DestroyAppWindow(second);
}

// A blocking get waits for what another thread posts to the window.
TEST_F(WindowLifecycleTest, GetWaitsForAMessageFromAnotherThread) {
  WindowHandle window = CreateAppWindow("Observed", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  std::thread poster([window] { PostWindowMessage(window, WM_USER, 42, 0); });
  WindowMessage message;
  // The post may come before or after this call starts to wait; both orders have to give the same
  // answer.
  EXPECT_EQ(GetWindowMessage(message, window, WM_USER, WM_USER), 1);
  EXPECT_EQ(message.wParam, 42u);
  poster.join();
  DestroyAppWindow(window);
}

// The queue of a thread that ended lives on with its windows: posting there reaches no freed queue.
TEST_F(WindowLifecycleTest, AWindowOutlivingItsThreadStillTakesPosts) {
  WindowHandle orphan = nullptr;
  // The thread is joined at once, so it has ended, and its queue has lost its thread, before
  // anything is posted to the window.
  std::thread([&orphan] {
    orphan = CreateAppWindow("Observed", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  }).join();
  ASSERT_NE(orphan, nullptr);
  EXPECT_TRUE(PostWindowMessage(orphan, WM_USER, 1, 2));
  WindowMessage message;
  EXPECT_FALSE(PeekWindowMessage(message, nullptr, 0, 0, PM_REMOVE));  // not this thread's
  EXPECT_TRUE(DestroyAppWindow(orphan));
}

// Nothing could ever arrive: the get answers instead of waiting for ever.
TEST_F(WindowLifecycleTest, GetWithoutWindowsOrMessagesDoesNotBlock) {
  WindowMessage message;
  // The answer is -1 and not the 0 of a quit, so a loop that only tests for nonzero would not stop
  // on it.
  EXPECT_EQ(GetWindowMessage(message, nullptr, 0, 0), -1);
}

TEST_F(WindowLifecycleTest, DefaultProcedureClosesOnTheSystemCloseCommands) {
  WindowHandle window = CreateAppWindow("Observed", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  // Sending runs the whole chain before it returns: the key becomes WM_SYSCOMMAND, that becomes
  // WM_CLOSE, and the default handling destroys the window. Each step passes through Observe and
  // is recorded.
  SendWindowMessage(window, WM_SYSKEYDOWN, VK_F4, static_cast<MessageLParam>(1u | kKeyAltHeld));
  EXPECT_FALSE(IsAppWindow(window));
  EXPECT_THAT(g_creation.messages, ::testing::IsSupersetOf({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
}

// Over the client area the class's cursor shows; the display count hides it below zero.
TEST_F(WindowLifecycleTest, TheDefaultProcedureShowsTheClassCursor) {
  const CursorHandle cross = GetStandardCursor(StandardCursor::Cross);
  ASSERT_NE(cross, nullptr);
  EXPECT_EQ(GetStandardCursor(StandardCursor::Cross), cross);
  RegisterWindowClass({"Crossed", 0, DefaultWindowProcedure, cross});
  WindowHandle window = CreateAppWindow("Crossed", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  // Another cursor is set first, so finding the cross afterwards proves that WM_SETCURSOR put it
  // there.
  SetMouseCursor(GetStandardCursor(StandardCursor::Arrow));
  const auto self = reinterpret_cast<MessageWParam>(window);
  EXPECT_EQ(SendWindowMessage(window, WM_SETCURSOR, self, MakeLParam(HTCLIENT, WM_MOUSEMOVE)), 1);
  // SetMouseCursor answers the cursor it replaces, which serves here to read the current one.
  EXPECT_EQ(SetMouseCursor(nullptr), cross);
  // Each call moves the count by one and answers the new value: from 0 to -1, then back to 0,
  // which also leaves it balanced for later tests.
  EXPECT_EQ(ShowMouseCursor(false), -1);
  EXPECT_EQ(ShowMouseCursor(true), 0);
  DestroyAppWindow(window);
}

TEST_F(WindowLifecycleTest, ClientAndScreenPointsDifferByTheWindowsPlace) {
  WindowHandle window = CreateAppWindow("Observed", "", WS_POPUP, 30, 40, 10, 10, nullptr, nullptr);
  ScreenPoint point{35, 38};
  ASSERT_TRUE(ScreenToClientPoint(window, point));
  // 35 - 30 gives 5 and 38 - 40 gives -2; a point above or left of the window has negative client
  // coordinates and is not clamped.
  EXPECT_EQ(point.x, 5);
  EXPECT_EQ(point.y, -2);
  ASSERT_TRUE(ClientToScreenPoint(window, point));
  EXPECT_EQ(point.x, 35);
  EXPECT_TRUE(SetAppWindowPosition(window, 0, 0));
  WindowRect rect;
  ASSERT_TRUE(GetAppWindowRect(window, rect));
  EXPECT_EQ(rect.right, 10);
  DestroyAppWindow(window);
}

// A message box obeys VARNOTH_NONINTERACTIVE through the dialog provider, with its default answer.
TEST_F(WindowLifecycleTest, MessageBoxesGoThroughTheDialogProvider) {
  struct Recording : IDialogProvider {
    int ShowAssertionDialog(const AssertionDialogContent&, void*) override { return kDialogClosed; }
    void ShowMessageBox(const char* caption, const char* text, void* parent) override {
      shown.push_back(std::string(caption) + "|" + text);
      owner = parent;
    }
    int ShowExceptionNotice(const char*, const char*, void*) override { return kNoticeClose; }
    int AskQuestion(const char* caption, const char*, void*) override {
      shown.push_back(caption);
      return kAnswerNo;
    }
    std::vector<std::string> shown;
    // Starts as some non-null address, so the null found at the end must have been passed by
    // ShowMessageBox.
    void* owner = &shown;
  } dialogs;
  SetDialogProvider(&dialogs);
  EXPECT_EQ(ShowMessageBox(nullptr, "Text", "Error", MB_OK | MB_ICONERROR), IDOK);
  EXPECT_EQ(ShowMessageBox(nullptr, "Sure?", "Question", MB_YESNO), IDNO);
  // The provider is a local object, so it has to be taken out before this function ends and its
  // address goes stale.
  SetDialogProvider(nullptr);
  EXPECT_THAT(dialogs.shown, ElementsAre("Error|Text", "Question"));
  EXPECT_EQ(dialogs.owner, nullptr);
}

// ---- The headless switches, read once per process ----

std::string WriteScript(const std::string& text) {
  const std::string path = (std::filesystem::temp_directory_path() / ("window-script-" + std::to_string(getpid()))).string();
  // The stream is a temporary, closed at the end of this statement, so the text is in the file
  // before its path is returned. The process id in the name keeps parallel runs apart.
  std::ofstream(path) << text;
  return path;
}

// The frame loop's way: drain with peek, translate and dispatch; answers the messages taken, each
// with the drain it came in.
std::vector<std::pair<int, std::uint32_t>> RunFrames(int frames) {
  std::vector<std::pair<int, std::uint32_t>> taken;
  WindowMessage message;
  for (int frame = 0; frame < frames; ++frame) {
    // One pass of this loop until the queue is empty makes one drain; messages that handling a
    // message posts are still taken in the same drain.
    while (PeekWindowMessage(message, nullptr, 0, 0, PM_REMOVE)) {
      taken.emplace_back(frame, message.message);
      // The quit is recorded but not dispatched, and it ends the run early, so `frames` is only an
      // upper limit.
      if (message.message == WM_QUIT) return taken;
      TranslateWindowMessage(message);
      DispatchWindowMessage(message);
    }
  }
  return taken;
}

// The default procedure would only destroy the window; the quit posted here is what lets RunFrames
// end before its limit.
MessageResult CloseAndQuit(WindowHandle window, std::uint32_t message, MessageWParam wParam, MessageLParam lParam) {
  if (message == WM_CLOSE) {
    DestroyAppWindow(window);
    PostQuit(0);
    return 0;
  }
  return DefaultWindowProcedure(window, message, wParam, lParam);
}

using WindowSwitchesDeathTest = WindowLifecycleTest;
using Frames = std::vector<std::pair<int, std::uint32_t>>;

void CloseAfterThreeFrames() {
  RegisterWindowClass({"Quitting", 0, CloseAndQuit, nullptr});
  CreateAppWindow("Quitting", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  // Drains count from 0, so with the switch at 3 the drains 0, 1 and 2 stay empty and the close
  // comes in drain 3, followed there by its quit. The exit code carries the verdict to the parent
  // process.
  std::exit(RunFrames(10) == Frames{{3, WM_CLOSE}, {3, WM_QUIT}} ? 0 : 1);
}

TEST_F(WindowSwitchesDeathTest, ExitAfterFramesClosesTheFirstWindow) {
  // This style starts the program afresh for the child, so the pump reads its switches anew; a
  // mere fork would inherit whatever this process had already read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Testing::SetEnvironment("VARNOTH_EXIT_AFTER_FRAMES", "3");
  EXPECT_EXIT(CloseAfterThreeFrames(), ::testing::ExitedWithCode(0), "");
  // Environment variables are inherited, so one left set would also reach the children of later
  // death tests.
  Testing::SetEnvironment("VARNOTH_EXIT_AFTER_FRAMES", nullptr);
}

void RunScriptedFrames() {
  RegisterWindowClass({"Scripted", 0, CloseAndQuit, nullptr});
  CreateAppWindow("Scripted", "", WS_POPUP, 100, 50, 640, 480, nullptr, nullptr);
  // The pairs follow the script: the move gives a cursor and a mouse message in drain 0, Shift and
  // A give the keys of drain 2, with the text as WM_CHAR before the repeat. The two bad lines add
  // nothing, and "focus in" gives two messages.
  const Frames expected = {{0, WM_SETCURSOR},   {0, WM_MOUSEMOVE}, {1, WM_LBUTTONDOWN}, {1, WM_LBUTTONUP},
                           {2, WM_KEYDOWN},     {2, WM_KEYDOWN},   {2, WM_CHAR},        {2, WM_KEYDOWN},
                           {2, WM_KEYUP},       {3, WM_MOUSEWHEEL}, {4, WM_ACTIVATEAPP}, {4, WM_SETFOCUS},
                           {5, WM_CLOSE},       {5, WM_QUIT}};
  const Frames taken = RunFrames(20);
  // Shows the messages taken, in the output that gtest prints when the death test fails.
  for (const auto& [frame, number] : taken) std::fprintf(stderr, "%d:0x%x ", frame, number);
  std::exit(taken == expected ? 0 : 1);
}

// Each line runs on its drain, through the same translation as the desktop's events; a bad line is
// reported with its place and skipped.
TEST_F(WindowSwitchesDeathTest, TheInputScriptFeedsTheTranslation) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string script = WriteScript(
      "# the first window gets everything\n"
      "0 move 10 20\n"
      "1 button down left\n"
      "1 button up left\n"
      "\n"
      "2 key down Left_Shift\n"
      "2 key down A\n"
      "2 text A\n"
      "2 key repeat A\n"
      "2 key up A\n"
      "3 wheel -1\n"
      "3 jump 1\n"
      "x move 1 1\n"
      "4 focus in\n"
      "5 close\n");
  Testing::SetEnvironment("VARNOTH_INPUT_SCRIPT", script.c_str());
  EXPECT_EXIT(RunScriptedFrames(), ::testing::ExitedWithCode(0),
              ":13: a line starts with its time(.|\n)*:12: unknown command <jump>");
  Testing::SetEnvironment("VARNOTH_INPUT_SCRIPT", nullptr);
  std::filesystem::remove(script);
}

TEST_F(WindowLifecycleTest, InjectedLinesAreCheckedAndTranslated) {
  WindowHandle window = CreateAppWindow(Testing::RecordingClass(), "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr);
  std::string error;
  EXPECT_FALSE(InjectInputLine("key down NoSuchKey", error));
  EXPECT_EQ(error, "<NoSuchKey> is no key");
  // One argument too many, one too few and one that is no number are each refused, and none of the
  // refused lines may leave a message queued.
  EXPECT_FALSE(InjectInputLine("button down left 0", error));
  EXPECT_FALSE(InjectInputLine("move 1", error));
  EXPECT_FALSE(InjectInputLine("move 1 y", error));
  EXPECT_TRUE(Testing::RunQueuedMessages().empty());
  // Longer than one desktop text event, with a character across the first event's end.
  const std::string text = std::string(30, 'x') + "\xC3\xA9 au lait";
  // The é takes bytes 31 and 32 of the text, so cutting at a fixed byte count could tear it apart
  // and neither half would convert.
  ASSERT_TRUE(InjectInputLine(("text " + text).c_str(), error)) << error;
  const auto received = Testing::RunQueuedMessages();
  std::string typed;
  // Each message gives one Windows-1252 byte, so the two UTF-8 bytes of é come back as the single
  // E9. Message numbers are not checked, but any additional message would add a character and
  // break the comparison.
  for (const ReceivedMessage& message : received) typed += static_cast<char>(message.wParam);
  EXPECT_EQ(typed, std::string(30, 'x') + "\xE9 au lait");
  DestroyAppWindow(window);
}

}  // namespace
}  // namespace Varnoth::Platform
