/*
 * Keeps console lines in a fixed ring: Store writes at m_next, while Back and Forward only move
 * m_cursor. The flags remember the last key, and browsing lasts until a Note method clears both
 * directions.
 */
#include "console/CommandHistory.h"

#include "ErrorHandler.h"

namespace Varnoth::Core {

void CCommandHistory::Store(const char* line) {
  BoundedCopy(m_entries[m_next].data(), kEntrySize, line);
  if (++m_next == kEntries) {
    m_next = 0;
    m_wrapped = true;
  }
}

const char* CCommandHistory::Back() {
  // With three lines stored m_next is 3, so the first Back steps from there to entry 2, the
  // newest.
  if (!Browsing()) m_cursor = m_next;
  if (m_cursor == 0) {
    m_cursor = m_wrapped ? kEntries - 1 : 0;
  } else if (!(Browsing() && m_cursor == m_next)) {  // the oldest entry ends the walk
    --m_cursor;
  }
  m_up = true;
  m_down = false;
  m_tab = false;
  return Shown();
}

const char* CCommandHistory::Forward() {
  const char* shown = nullptr;
  if (Browsing()) {
    if (m_cursor == kEntries - 1) {
      if (m_next < kEntries - 1) m_cursor = 0;
    } else if (m_cursor != m_next - 1) {  // the newest entry ends the walk
      ++m_cursor;
    }
    shown = Shown();
  }
  m_down = true;
  m_up = false;
  m_tab = false;
  return shown;
}

void CCommandHistory::NoteTab() {
  m_tab = true;
  m_up = false;
  m_down = false;
}

void CCommandHistory::NoteOtherKey() {
  m_up = false;
  m_down = false;
  m_tab = false;
}

}  // namespace Varnoth::Core
