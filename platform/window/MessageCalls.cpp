// Sending, posting, taking, translating and dispatching messages.
#include "InputState.h"
#include "MessageQueue.h"
#include "Platform/Window.h"
#include "Pump.h"
#include "WindowRegistry.h"

namespace Varnoth::Platform {

using Detail::Registry;
using Detail::ThreadQueue;

namespace {

constexpr MessageResult kTrue = 1;

// Answers 1 only when it has set the cursor: the low word of lParam must name the client area, and
// the window's class must have a cursor.
MessageResult ShowClassCursor(WindowHandle window, MessageLParam lParam) {
  const Detail::WindowRecord* record = Registry().Find(window);
  if (record == nullptr || LowWord(static_cast<std::uintptr_t>(lParam)) != HTCLIENT ||
      record->windowClass.cursor == nullptr) {
    return 0;
  }
  SetMouseCursor(record->windowClass.cursor);
  return kTrue;
}

}  // namespace

MessageResult SendWindowMessage(WindowHandle window, std::uint32_t message, MessageWParam wParam,
                                MessageLParam lParam) {
  const Detail::WindowRecord* record = Registry().Find(window);
  if (record == nullptr) return 0;
  // Copied out first, since the procedure may destroy its window and the record with it.
  const WindowProcedure procedure = record->windowClass.procedure;
  return procedure(window, message, wParam, lParam);
}

MessageResult DefaultWindowProcedure(WindowHandle window, std::uint32_t message, MessageWParam wParam,
                                     MessageLParam lParam) {
  switch (message) {
    case WM_CLOSE: DestroyAppWindow(window); return 0;
    case WM_SYSCOMMAND:
      // The low four bits are masked off, so 0xF063 still counts as SC_CLOSE (0xF060).
      if ((wParam & 0xFFF0) == SC_CLOSE) SendWindowMessage(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 takes the long way, WM_SYSCOMMAND, then WM_CLOSE, then destruction. Both messages
      // are sent through the window's own procedure, which can stop the closing at either step.
      if (wParam == VK_F4 && (static_cast<std::uintptr_t>(lParam) & kKeyAltHeld) != 0) {
        SendWindowMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SETCURSOR: return ShowClassCursor(window, lParam);
    case WM_NCCREATE: return kTrue;
    default: return 0;
  }
}

bool PostWindowMessage(WindowHandle window, std::uint32_t message, MessageWParam wParam, MessageLParam lParam) {
  // A null window means the calling thread's own queue. The shared pointer keeps the queue alive
  // until the post is done, even if the window goes meanwhile.
  const std::shared_ptr<Detail::CMessageQueue> queue =
      window == nullptr ? Detail::SharedThreadQueue() : Registry().QueueOf(window);
  if (queue == nullptr) return false;
  queue->Post({window, message, wParam, lParam, GetTickMilliseconds()});
  return true;
}

void PostQuit(int exitCode) {
  ThreadQueue().Post({nullptr, WM_QUIT, static_cast<MessageWParam>(exitCode), 0, GetTickMilliseconds()});
}

bool PeekWindowMessage(WindowMessage& message, WindowHandle window, std::uint32_t first, std::uint32_t last,
                       std::uint32_t remove) {
  if (window != nullptr && !IsAppWindow(window)) return false;
  Detail::Pump();
  // The drain ends only when nothing matches, so a loop that peeks until it gets false ends one
  // drain, however many messages it took.
  if (ThreadQueue().Take(message, window, first, last, (remove & PM_REMOVE) != 0)) return true;
  Detail::EndDrain();
  return false;
}

// A thread without windows and without messages would wait for ever: it answers -1 instead.
int GetWindowMessage(WindowMessage& message, WindowHandle window, std::uint32_t first, std::uint32_t last) {
  for (;;) {
    // Checked again on each round, as the window may be destroyed during the wait.
    if (window != nullptr && !IsAppWindow(window)) return -1;
    Detail::Pump();
    if (ThreadQueue().Take(message, window, first, last, true)) return message.message == WM_QUIT ? 0 : 1;
    // Messages that the filter passes over still keep the thread waiting, as does a window of its
    // own.
    if (ThreadQueue().IsEmpty() && !Registry().HasWindowsOf(&ThreadQueue())) return -1;
    Detail::EndDrain();
    Detail::WaitBriefly();
  }
}

// The characters come next, ahead of everything queued since; they carry the press's lParam.
bool TranslateWindowMessage(const WindowMessage& message) {
  if (!Detail::IsKeyPressMessage(message.message) || !IsAppWindow(message.window)) return false;
  const std::string characters = ThreadQueue().TextOfTakenPress(message);
  if (characters.empty()) return false;
  const std::uint32_t kind = message.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // Posted back to front, because each goes ahead of the one before: for "ab" the b is posted
  // first, then the a in front of it.
  for (auto c = characters.rbegin(); c != characters.rend(); ++c) {
    // The cast keeps a byte such as 0xE9 at 233 where char is signed.
    ThreadQueue().PostFirst({message.window, kind, static_cast<unsigned char>(*c), message.lParam, message.time});
  }
  return true;
}

MessageResult DispatchWindowMessage(const WindowMessage& message) {
  if (message.window == nullptr) return 0;
  return SendWindowMessage(message.window, message.message, message.wParam, message.lParam);
}

bool InjectInputLine(const char* line, std::string& error) {
  return Detail::RunInputCommand(line != nullptr ? line : "", error);
}

}  // namespace Varnoth::Platform
