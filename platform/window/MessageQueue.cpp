/*
 * Keeps one thread's messages in a deque under a mutex. The posting calls add an entry, count it
 * in m_posts and wake waiters; Take scans from the front and keeps a copy of the key press it
 * removes. Text moves alongside: AttachText adds to a press that is still queued, and
 * TextOfTakenPress hands the text out once that press has been taken. A window record can share
 * ownership of a queue, so other threads can post to it.
 */
#include "MessageQueue.h"

#include <chrono>

namespace Varnoth::Platform::Detail {

namespace {

// All five fields count, the time included, so two presses of the same key at different times stay
// apart.
bool SameMessage(const WindowMessage& a, const WindowMessage& b) {
  return a.window == b.window && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
         a.time == b.time;
}

}  // namespace

bool IsKeyPressMessage(std::uint32_t message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }

void CMessageQueue::Post(const WindowMessage& message) {
  {
    std::lock_guard lock(m_mutex);
    m_entries.push_back({message, {}, false});
    ++m_posts;
  }
  // Notified after the lock is released, so a woken waiter need not block on the mutex straight
  // away.
  m_posted.notify_all();
}

void CMessageQueue::PostKeyPress(const WindowMessage& message, const std::string& characters) {
  {
    std::lock_guard lock(m_mutex);
    // Non-empty characters fix the text. With an empty string the entry is like one from Post, and
    // AttachText can still fill it.
    m_entries.push_back({message, characters, !characters.empty()});
    ++m_posts;
  }
  m_posted.notify_all();
}

void CMessageQueue::PostFirst(const WindowMessage& message) {
  {
    std::lock_guard lock(m_mutex);
    m_entries.push_front({message, {}, false});
    ++m_posts;
  }
  m_posted.notify_all();
}

bool CMessageQueue::AttachText(WindowHandle window, const std::string& characters) {
  std::lock_guard lock(m_mutex);
  // Searched from the back, so that text joins the latest press and not an older one still
  // waiting.
  for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
    if (entry->message.window == window && IsKeyPressMessage(entry->message.message)) {
      // Dropped text still counts as handled: the result is true, and the search does not go on to
      // an older press.
      if (!entry->textFixed) entry->text += characters;
      return true;
    }
  }
  return false;
}

bool CMessageQueue::Matches(const WindowMessage& message, WindowHandle window, std::uint32_t first,
                            std::uint32_t last) {
  // WM_QUIT belongs to no window, and no window filter keeps it out.
  const bool windowMatches = window == nullptr || message.window == window || message.message == WM_QUIT;
  // The range includes both ends, and only 0 and 0 together switch it off: first 0 with last 5
  // lets through just 0 to 5.
  const bool numberMatches = (first == 0 && last == 0) || (message.message >= first && message.message <= last);
  return windowMatches && numberMatches;
}

bool CMessageQueue::Take(WindowMessage& message, WindowHandle window, std::uint32_t first, std::uint32_t last,
                         bool remove) {
  std::lock_guard lock(m_mutex);
  for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
    if (!Matches(entry->message, window, first, last)) continue;
    message = entry->message;
    if (remove) {
      // Copied before the erase, which destroys the entry. A mere peek leaves the remembered press
      // alone.
      if (IsKeyPressMessage(message.message)) m_lastTakenPress = *entry;
      m_entries.erase(entry);
    }
    return true;
  }
  return false;
}

bool CMessageQueue::IsEmpty() const {
  std::lock_guard lock(m_mutex);
  return m_entries.empty();
}

void CMessageQueue::DropMessagesOf(WindowHandle window) {
  std::lock_guard lock(m_mutex);
  std::erase_if(m_entries, [window](const Entry& entry) { return entry.message.window == window; });
  // The remembered press goes too, so its text cannot be asked for once its window's messages are
  // dropped.
  if (m_lastTakenPress.message.window == window) m_lastTakenPress = {};
}

void CMessageQueue::Wait(int milliseconds) {
  std::unique_lock lock(m_mutex);
  // Compares the count of posts, not emptiness: messages already queued, which the caller's filter
  // may have passed over, do not end the wait, and neither does a spurious wake-up. AttachText
  // leaves the count alone, so it wakes nobody.
  const std::uint64_t postsBefore = m_posts;
  m_posted.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return m_posts != postsBefore; });
}

std::string CMessageQueue::TextOfTakenPress(const WindowMessage& message) const {
  std::lock_guard lock(m_mutex);
  return SameMessage(message, m_lastTakenPress.message) ? m_lastTakenPress.text : std::string();
}

std::shared_ptr<CMessageQueue> SharedThreadQueue() {
  // Made on the thread's first call. The thread holds one reference, and whoever copies the
  // pointer keeps the queue alive after the thread ends.
  thread_local const std::shared_ptr<CMessageQueue> queue = std::make_shared<CMessageQueue>();
  return queue;
}

CMessageQueue& ThreadQueue() { return *SharedThreadQueue(); }

}  // namespace Varnoth::Platform::Detail
