#pragma once
// A thread's message queue: first in, first out, WM_QUIT included, so that messages posted after
// a quit stay queued behind it. A key press may carry the characters it typed until it is
// translated.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Messages.h"

namespace Varnoth::Platform::Detail {

class CMessageQueue {
public:
  void Post(const WindowMessage& message);
  // A key press that types `characters` whatever text events follow it (Return, Ctrl+letter).
  void PostKeyPress(const WindowMessage& message, const std::string& characters);
  // Queues messages ahead of all others (the characters of a key press just translated).
  void PostFirst(const WindowMessage& message);
  // Adds characters to the newest queued key press of `window` (they are dropped when that press
  // types characters of its own); false when no press is queued.
  bool AttachText(WindowHandle window, const std::string& characters);
  // The oldest matching message (window null: any; first and last 0: any number).
  bool Take(WindowMessage& message, WindowHandle window, std::uint32_t first, std::uint32_t last, bool remove);
  bool IsEmpty() const;
  void DropMessagesOf(WindowHandle window);
  // Waits until something new is posted, or `milliseconds` pass.
  void Wait(int milliseconds);

  // The characters of the key press taken last, when `message` is that press.
  std::string TextOfTakenPress(const WindowMessage& message) const;

private:
  struct Entry {
    WindowMessage message;
    std::string text;  // what a key press typed, Windows-1252, until it is translated
    bool textFixed = false;
  };
  static bool Matches(const WindowMessage& message, WindowHandle window, std::uint32_t first, std::uint32_t last);

  mutable std::mutex m_mutex;
  std::condition_variable m_posted;
  std::deque<Entry> m_entries;
  std::uint64_t m_posts = 0;
  Entry m_lastTakenPress;
};

// The calling thread's queue.
CMessageQueue& ThreadQueue();
std::shared_ptr<CMessageQueue> SharedThreadQueue();

bool IsKeyPressMessage(std::uint32_t message);

}  // namespace Varnoth::Platform::Detail
