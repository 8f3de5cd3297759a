#pragma once
// What the shift modifier holds per section of its mold: the amount the section is moved along its
// normal (within [-1, 1]) and whether the modifier moves it at all; and the compact form that is
// saved: the moved sections and their amounts, entry by entry.
#include <cstdint>
#include <vector>

#include "VarnothTypes.h"

namespace Mirevo {

struct ShiftAmounts {
  using ULong = Varnoth::ULong;

  std::vector<float> amounts;
  std::vector<bool> shifted;
  std::vector<float> savedAmounts;
  std::vector<std::uint16_t> savedSections;

  // `count` sections at 0, none moved.
  void Reset(ULong count);
  bool HasSaved() const { return !savedSections.empty(); }
  void ClearSaved();
  // The saved form of every moved section below `count`, unless one is held already.
  void Compact(ULong count);
  // The per-section lists made anew for `count` sections from the saved form. Saved entries that
  // name a section at or past the count, or have no partner in the other list, are dropped; the
  // number dropped.
  ULong Expand(ULong count);
  // The per-section lists cut or grown to `count` sections (new ones at 0, not moved), the saved
  // entries past it dropped; the number dropped.
  ULong Refit(ULong count);

private:
  ULong DropSavedFrom(ULong count);
};

}  // namespace Mirevo
