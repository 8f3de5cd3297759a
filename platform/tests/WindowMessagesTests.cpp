// Desktop events become the window messages the engine's window procedure expects: numbers,
// parameters and order. The same translation serves real, scripted and injected events.
#include <gtest/gtest.h>

#include "Platform/Window.h"
#include "WindowTestWindow.h"
#include "window/Pump.h"
#include "window/WindowRegistry.h"

namespace Varnoth::Platform {
namespace {

using Testing::ReceivedMessage;

// The window's client area starts here on the screen.
constexpr int kWindowX = 100;
// Nonzero and unlike kWindowX, so a missed window offset or swapped axes would change the results
// of the wheel and capture tests.
constexpr int kWindowY = 50;

// Key lParam: repeat 1, the scan code, and flags.
constexpr MessageLParam KeyFlags(std::uint32_t scanCode, std::uint32_t flags = 0) {
  // Bits 0-15 hold the repeat count, the scan code starts at bit 16: KeyFlags(0x1E) is 0x1E0001.
  return static_cast<MessageLParam>(1u | (scanCode << 16) | flags);
}
// A release carries both bits: the key was down before, and it is now going up.
constexpr std::uint32_t kReleased = kKeyWasDown | kKeyTransition;

// One row of the table: the events go in together, and the whole list of messages that comes out
// must match, with nothing extra.
struct TranslationCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  // Builds the events for a window of that desktop id.
  std::vector<SDL_Event> (*events)(std::uint32_t window);
  // A wParam equal to the window's own handle appears here as kItself, since the handle is not
  // known when the table is built.
  std::vector<ReceivedMessage> expected;
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it a failure would
// show the struct's raw bytes.
void PrintTo(const TranslationCase& translation, std::ostream* out) { *out << translation.name; }

// Gives each test a fresh window and empty input state. The TEST_F tests below share the fixture
// but have no parameter, so they must not call GetParam().
class WindowMessagesTest : public ::testing::TestWithParam<TranslationCase> {
protected:
  void SetUp() override {
    Testing::ResetInput();
    // Without WS_VISIBLE the window is never shown, so no WM_SHOWWINDOW is sent. The creation
    // messages do get recorded, but RunQueuedMessages clears them before it starts.
    window = CreateAppWindow(Testing::RecordingClass(), "Messages", WS_POPUP, kWindowX, kWindowY, 640, 480, nullptr,
                             nullptr);
    ASSERT_NE(window, nullptr);
    // Events name a window by its desktop id, not by its handle. The assertion above has to stop a
    // failed creation before this lookup is dereferenced.
    windowId = Detail::Registry().Find(window)->nativeId;
  }
  void TearDown() override {
    DestroyAppWindow(window);
    // Cases may end with keys or buttons still down, as the one that leaves right Alt held;
    // without the reset the next test would see system keys.
    Testing::ResetInput();
  }

  WindowHandle window = nullptr;
  std::uint32_t windowId = 0;
};

TEST_P(WindowMessagesTest, EventsBecomeMessages) {
  // All events are delivered before any message is taken, so text finds its key press still queued
  // and joins it.
  for (const SDL_Event& event : GetParam().events(windowId)) Detail::DeliverEvent(event);
  EXPECT_EQ(Testing::RunQueuedMessages(), GetParam().expected);
}

using namespace Testing;

// The builders capture nothing, which lets them convert to the plain function pointer in
// TranslationCase. Characters expected with an lParam of 1 come from text that had no queued key
// press to join.
const TranslationCase kCases[] = {
    {"KeyPressTypesItsText",
     [](std::uint32_t w) {
       // The release is already queued when the press is translated, yet the character must come
       // out before it, with the lParam of the press.
       return std::vector{KeyEvent(w, SDL_SCANCODE_A, true), TextEvent(w, "a"), KeyEvent(w, SDL_SCANCODE_A, false)};
     },
     {{WM_KEYDOWN, 'A', KeyFlags(0x1E)}, {WM_CHAR, 'a', KeyFlags(0x1E)}, {WM_KEYUP, 'A', KeyFlags(0x1E, kReleased)}}},
    {"AutoRepeatSetsThePreviousStateBit",
     [](std::uint32_t w) {
       // The first press finds the key up. The later two set kKeyWasDown, and the release adds
       // kKeyTransition to it.
       return std::vector{KeyEvent(w, SDL_SCANCODE_DOWN, true), KeyEvent(w, SDL_SCANCODE_DOWN, true, true),
                          KeyEvent(w, SDL_SCANCODE_DOWN, true, true), KeyEvent(w, SDL_SCANCODE_DOWN, false)};
     },
     {{WM_KEYDOWN, VK_DOWN, KeyFlags(0x50, kKeyExtended)},
      {WM_KEYDOWN, VK_DOWN, KeyFlags(0x50, kKeyExtended | kKeyWasDown)},
      {WM_KEYDOWN, VK_DOWN, KeyFlags(0x50, kKeyExtended | kKeyWasDown)},
      {WM_KEYUP, VK_DOWN, KeyFlags(0x50, kKeyExtended | kReleased)}}},
    {"AltMakesSystemKeysAndNoCharacter",
     [](std::uint32_t w) {
       // Alt counts as held from its own press until after its own release is translated, so both
       // are system keys. The text of F still arrives, but as WM_SYSCHAR instead of WM_CHAR.
       return std::vector{KeyEvent(w, SDL_SCANCODE_LALT, true), KeyEvent(w, SDL_SCANCODE_F, true), TextEvent(w, "f"),
                          KeyEvent(w, SDL_SCANCODE_F, false), KeyEvent(w, SDL_SCANCODE_LALT, false)};
     },
     {{WM_SYSKEYDOWN, VK_MENU, KeyFlags(0x38, kKeyAltHeld)},
      {WM_SYSKEYDOWN, 'F', KeyFlags(0x21, kKeyAltHeld)},
      {WM_SYSCHAR, 'f', KeyFlags(0x21, kKeyAltHeld)},
      {WM_SYSKEYUP, 'F', KeyFlags(0x21, kKeyAltHeld | kReleased)},
      {WM_SYSKEYUP, VK_MENU, KeyFlags(0x38, kKeyAltHeld | kReleased)}}},
    {"ModifiersOfBothSidesShareOneCode",
     [](std::uint32_t w) {
       // The sides differ only in lParam. Right Shift has its own scan code, 0x36 against 0x2A;
       // right Ctrl and Alt share the left keys' codes and are told apart by kKeyExtended.
       return std::vector{KeyEvent(w, SDL_SCANCODE_RSHIFT, true), KeyEvent(w, SDL_SCANCODE_RSHIFT, false),
                          KeyEvent(w, SDL_SCANCODE_RCTRL, true), KeyEvent(w, SDL_SCANCODE_RCTRL, false),
                          KeyEvent(w, SDL_SCANCODE_RALT, true)};
     },
     {{WM_KEYDOWN, VK_SHIFT, KeyFlags(0x36)},
      {WM_KEYUP, VK_SHIFT, KeyFlags(0x36, kReleased)},
      {WM_KEYDOWN, VK_CONTROL, KeyFlags(0x1D, kKeyExtended)},
      {WM_KEYUP, VK_CONTROL, KeyFlags(0x1D, kKeyExtended | kReleased)},
      {WM_SYSKEYDOWN, VK_MENU, KeyFlags(0x38, kKeyExtended | kKeyAltHeld)}}},
    {"ControlLetterTypesItsControlCode",
     [](std::uint32_t w) {
       // The character is worked out from the key: 'C' - 'A' + 1 = 3. The text event that follows
       // must not add a second character.
       return std::vector{KeyEvent(w, SDL_SCANCODE_LCTRL, true), KeyEvent(w, SDL_SCANCODE_C, true),
                          TextEvent(w, "c")};
     },
     {{WM_KEYDOWN, VK_CONTROL, KeyFlags(0x1D)}, {WM_KEYDOWN, 'C', KeyFlags(0x2E)}, {WM_CHAR, 3, KeyFlags(0x2E)}}},
    {"KeysThatTypeByThemselves",
     [](std::uint32_t w) {
       // No text events are sent here, so each character must come from the key itself. Keypad
       // Enter gives the same key and character as Return, with kKeyExtended in both messages.
       return std::vector{KeyEvent(w, SDL_SCANCODE_RETURN, true), KeyEvent(w, SDL_SCANCODE_KP_ENTER, true),
                          KeyEvent(w, SDL_SCANCODE_BACKSPACE, true), KeyEvent(w, SDL_SCANCODE_TAB, true),
                          KeyEvent(w, SDL_SCANCODE_ESCAPE, true)};
     },
     {{WM_KEYDOWN, VK_RETURN, KeyFlags(0x1C)},
      {WM_CHAR, '\r', KeyFlags(0x1C)},
      {WM_KEYDOWN, VK_RETURN, KeyFlags(0x1C, kKeyExtended)},
      {WM_CHAR, '\r', KeyFlags(0x1C, kKeyExtended)},
      {WM_KEYDOWN, VK_BACK, KeyFlags(0x0E)},
      {WM_CHAR, '\b', KeyFlags(0x0E)},
      {WM_KEYDOWN, VK_TAB, KeyFlags(0x0F)},
      {WM_CHAR, '\t', KeyFlags(0x0F)},
      {WM_KEYDOWN, VK_ESCAPE, KeyFlags(0x01)},
      {WM_CHAR, 0x1B, KeyFlags(0x01)}}},
    {"TextComesInTheCodePage",
     [](std::uint32_t w) { return std::vector{TextEvent(w, "\xC3\xA9\xE2\x82\xAC\xCE\xA9")}; },  // e-acute, euro, omega
     {{WM_CHAR, 0xE9, 1}, {WM_CHAR, 0x80, 1}, {WM_CHAR, '?', 1}}},
    {"MalformedTextIsReplacedNotReadPast",
     [](std::uint32_t w) {
       // The first literal is split so that the compiler does not read "a" as another hex digit of
       // \x82. The cut-off sequence gives one '?' and leaves the 'a' after it intact; the other
       // two strings give three '?' between them.
       return std::vector{TextEvent(w, "\xE2\x82" "a"), TextEvent(w, "\xC0\xAF\xFF"), TextEvent(w, "\xED\xA0\x80")};
     },
     {{WM_CHAR, '?', 1}, {WM_CHAR, 'a', 1}, {WM_CHAR, '?', 1}, {WM_CHAR, '?', 1}, {WM_CHAR, '?', 1}}},
    {"MotionSetsTheCursorThenMoves",
     [](std::uint32_t w) { return std::vector{MotionEvent(w, 10, 20)}; },
     {{WM_SETCURSOR, kItself, MakeLParam(HTCLIENT, WM_MOUSEMOVE)}, {WM_MOUSEMOVE, 0, MakeLParam(10, 20)}}},
    {"ButtonsCarryTheHeldButtonsAndKeys",
     [](std::uint32_t w) {
       // The held buttons are read after the event is applied: a press includes its own button and
       // a release does not, so letting go of the left one leaves MK_RBUTTON | MK_SHIFT.
       return std::vector{KeyEvent(w, SDL_SCANCODE_LSHIFT, true), ButtonEvent(w, SDL_BUTTON_LEFT, true, 5, 6),
                          ButtonEvent(w, SDL_BUTTON_RIGHT, true, 5, 6), ButtonEvent(w, SDL_BUTTON_LEFT, false, 5, 6),
                          ButtonEvent(w, SDL_BUTTON_MIDDLE, true, 5, 6)};
     },
     {{WM_KEYDOWN, VK_SHIFT, KeyFlags(0x2A)},
      {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MakeLParam(5, 6)},
      {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_SHIFT, MakeLParam(5, 6)},
      {WM_LBUTTONUP, MK_RBUTTON | MK_SHIFT, MakeLParam(5, 6)},
      {WM_MBUTTONDOWN, MK_RBUTTON | MK_MBUTTON | MK_SHIFT, MakeLParam(5, 6)}}},
    {"SecondClicksAreDoubleClicks",
     [](std::uint32_t w) {
       // The click count comes with the event and is not tallied here, so a lone right press with
       // a count of 2 is already a double click. Releases stay plain button-up messages.
       return std::vector{ButtonEvent(w, SDL_BUTTON_LEFT, true, 1, 2, 1), ButtonEvent(w, SDL_BUTTON_LEFT, false, 1, 2, 1),
                          ButtonEvent(w, SDL_BUTTON_LEFT, true, 1, 2, 2), ButtonEvent(w, SDL_BUTTON_LEFT, false, 1, 2, 2),
                          ButtonEvent(w, SDL_BUTTON_RIGHT, true, 1, 2, 2)};
     },
     {{WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(1, 2)},
      {WM_LBUTTONUP, 0, MakeLParam(1, 2)},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(1, 2)},
      {WM_LBUTTONUP, 0, MakeLParam(1, 2)},
      {WM_RBUTTONDBLCLK, MK_RBUTTON, MakeLParam(1, 2)}}},
    {"PositionsLeftOfAndAboveTheWindowAreNegative",
     [](std::uint32_t w) { return std::vector{ButtonEvent(w, SDL_BUTTON_LEFT, true, -5, -7)}; },
     {{WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(-5, -7)}}},
    {"WheelNotchesInScreenCoordinates",
     [](std::uint32_t w) {
       // Unlike the other mouse messages, the position is the screen's: 10, 20 in the window
       // becomes 110, 70. The last event is flipped, so one notch up counts as -WHEEL_DELTA.
       return std::vector{WheelEvent(w, 1, 10, 20), WheelEvent(w, -2, 10, 20), WheelEvent(w, 1, -3, 4, true)};
     },
     {{WM_MOUSEWHEEL, MakeWParam(0, WHEEL_DELTA), MakeLParam(kWindowX + 10, kWindowY + 20)},
      {WM_MOUSEWHEEL, MakeWParam(0, -2 * WHEEL_DELTA), MakeLParam(kWindowX + 10, kWindowY + 20)},
      {WM_MOUSEWHEEL, MakeWParam(0, -WHEEL_DELTA), MakeLParam(kWindowX - 3, kWindowY + 4)}}},
    {"FocusActivatesTheApplication",
     [](std::uint32_t w) {
       // The application message precedes the window's own both ways. WM_SETFOCUS has a wParam of
       // 0 because no window had the focus before.
       return std::vector{WindowEvent(w, SDL_WINDOWEVENT_FOCUS_GAINED), WindowEvent(w, SDL_WINDOWEVENT_FOCUS_LOST)};
     },
     {{WM_ACTIVATEAPP, 1, 0}, {WM_SETFOCUS, 0, 0}, {WM_ACTIVATEAPP, 0, 0}, {WM_KILLFOCUS, 0, 0}}},
    {"CloseRequestsAreQueued",
     [](std::uint32_t w) { return std::vector{WindowEvent(w, SDL_WINDOWEVENT_CLOSE)}; },
     {{WM_CLOSE, 0, 0}}},
    {"EventsOfUnknownWindowsAreDropped",
     [](std::uint32_t w) { return std::vector{MotionEvent(w + 1000, 1, 1), WindowEvent(w + 1000, SDL_WINDOWEVENT_CLOSE)}; },
     {}},
};

// Names each test after its row, as in
// Translation/WindowMessagesTest.EventsBecomeMessages/KeyPressTypesItsText, where the default
// would be an index.
INSTANTIATE_TEST_SUITE_P(Translation, WindowMessagesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowMessagesTest, MessagesNameTheirWindowAndTime) {
  const std::uint32_t before = GetTickMilliseconds();
  Detail::DeliverEvent(MotionEvent(windowId, 1, 1));
  WindowMessage message;
  // Takes only the first message of the motion; the WM_MOUSEMOVE behind it stays queued until
  // TearDown.
  ASSERT_TRUE(PeekWindowMessage(message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.window, window);
  EXPECT_EQ(message.message, WM_SETCURSOR);
  // The message has not passed through the recording procedure, so wParam is the real handle and
  // not kItself.
  EXPECT_EQ(message.wParam, reinterpret_cast<MessageWParam>(window));
  // The differences are unsigned: a time earlier than `before` becomes a huge number and fails,
  // while a tick counter that wraps still compares correctly.
  EXPECT_LE(message.time - before, GetTickMilliseconds() - before);
}

// The capture's window gets the mouse wherever it is, in its own client coordinates.
TEST_F(WindowMessagesTest, TheCaptureGetsTheMouseWithoutChangingTheCursor) {
  WindowHandle other = CreateAppWindow(Testing::RecordingClass(), "Other", WS_POPUP, 300, 400, 50, 50, nullptr, nullptr);
  ASSERT_EQ(SetMouseCapture(window), nullptr);
  // The event names the other window, at 2, 3 inside it. On the screen that is 302, 403, which is
  // 202, 353 in the capturing window.
  Detail::DeliverEvent(MotionEvent(Detail::Registry().Find(other)->nativeId, 2, 3));
  WindowMessage message;
  ASSERT_TRUE(PeekWindowMessage(message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.window, window);
  // Being the first message, it also shows that no WM_SETCURSOR was queued ahead of it.
  EXPECT_EQ(message.message, WM_MOUSEMOVE);
  EXPECT_EQ(PositionX(message.lParam), 300 + 2 - kWindowX);
  EXPECT_EQ(PositionY(message.lParam), 400 + 3 - kWindowY);
  EXPECT_TRUE(ReleaseMouseCapture());
  EXPECT_EQ(GetMouseCapture(), nullptr);
  // TearDown destroys only the fixture's own window.
  DestroyAppWindow(other);
}

// The text of a key press is typed only when the press is translated.
TEST_F(WindowMessagesTest, WithoutTranslationNoCharacterComes) {
  Detail::DeliverEvent(KeyEvent(windowId, SDL_SCANCODE_B, true));
  Detail::DeliverEvent(TextEvent(windowId, "b"));
  std::vector<std::uint32_t> numbers;
  WindowMessage message;
  while (PeekWindowMessage(message, nullptr, 0, 0, PM_REMOVE)) numbers.push_back(message.message);
  // The text stays with its press, and this loop never calls TranslateWindowMessage, so the press
  // is the only message.
  EXPECT_EQ(numbers, std::vector<std::uint32_t>{WM_KEYDOWN});
  // The key counts as held although no message was dispatched to a procedure.
  EXPECT_TRUE(IsKeyHeld('B'));
  EXPECT_FALSE(IsKeyHeld(VK_SHIFT));
}

}  // namespace
}  // namespace Varnoth::Platform
