#pragma once
// The console's last ten command lines, as a ring, and the state of browsing them with Up and Down.
// Up walks back from the newest line and stops at the oldest; Down walks forward to the newest.
#include <array>

#include "VarnothTypes.h"

namespace Varnoth::Core {

class CCommandHistory {
public:
  static constexpr Long kEntries = 10;
  static constexpr std::size_t kEntrySize = 256;

  // A line of up to 255 characters is kept whole, a longer one as 250 of them and "[...]".
  void Store(const char* line);
  // The entry to show for Up.
  const char* Back();
  // The entry to show for Down, or null when no browsing is going on.
  const char* Forward();
  // Tab completes; a second Tab in a row lists.
  void NoteTab();
  bool TabWasLast() const { return m_tab; }
  void NoteOtherKey();

private:
  const char* Shown() const { return m_entries[m_cursor].data(); }
  bool Browsing() const { return m_up || m_down; }

  std::array<std::array<char, kEntrySize>, kEntries> m_entries{};
  bool m_wrapped = false;
  Long m_next = 0;
  Long m_cursor = 0;
  bool m_up = false;
  bool m_down = false;
  bool m_tab = false;
};

}  // namespace Varnoth::Core
