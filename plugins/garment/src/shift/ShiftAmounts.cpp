/*
 * Converts shift amounts between lists with one slot per section and the compact pair of lists
 * that is saved. Compact goes from the first form to the second, Expand goes back, and Refit fits
 * both to another section count. The saved lists are paired by position: entry k of one names the
 * section, entry k of the other its amount.
 */
#include "shift/ShiftAmounts.h"

#include <algorithm>

using Varnoth::ULong;

namespace Mirevo {

void ShiftAmounts::Reset(ULong count) {
  amounts.assign(count, 0.0f);
  shifted.assign(count, false);
}

void ShiftAmounts::ClearSaved() {
  savedAmounts.clear();
  savedSections.clear();
}

void ShiftAmounts::Compact(ULong count) {
  if (HasSaved()) return;
  const ULong held = std::min<ULong>(count, static_cast<ULong>(amounts.size()));
  for (ULong s = 0; s < held; ++s) {
    if (!shifted[s]) continue;
    savedAmounts.push_back(amounts[s]);
    savedSections.push_back(static_cast<std::uint16_t>(s));
  }
}

Varnoth::ULong ShiftAmounts::Expand(ULong count) {
  // Entries past the count go first, because the loop below uses the saved section numbers as
  // indices into lists of `count` slots.
  const ULong dropped = DropSavedFrom(count);
  Reset(count);
  for (std::size_t k = 0; k < savedSections.size(); ++k) {
    shifted[savedSections[k]] = true;
    amounts[savedSections[k]] = savedAmounts[k];
  }
  return dropped;
}

Varnoth::ULong ShiftAmounts::Refit(ULong count) {
  amounts.resize(count, 0.0f);
  shifted.resize(count, false);
  return DropSavedFrom(count);
}

Varnoth::ULong ShiftAmounts::DropSavedFrom(ULong count) {
  // With count 5, sections 2, 7, 4 and two amounts, section 4 has no partner and 7 is too high:
  // one entry stays and 2 is returned.
  const std::size_t before = std::max(savedSections.size(), savedAmounts.size());
  const std::size_t paired = std::min(savedSections.size(), savedAmounts.size());
  savedSections.resize(paired);
  savedAmounts.resize(paired);
  std::size_t kept = 0;
  for (std::size_t k = 0; k < paired; ++k) {
    if (savedSections[k] >= count) continue;
    savedSections[kept] = savedSections[k];
    savedAmounts[kept] = savedAmounts[k];
    ++kept;
  }
  savedSections.resize(kept);
  savedAmounts.resize(kept);
  return static_cast<ULong>(before - kept);
}

}  // namespace Mirevo
