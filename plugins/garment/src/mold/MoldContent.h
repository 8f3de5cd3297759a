#pragma once
// What a mold is made of once its folder has been read or another mold copied: the line collection
// holding one curve per section (line index = section index), the sections and strips, and the
// per-section lists. A load or a copy builds a whole new content and the mold takes it in one step,
// so that a refused folder never leaves half of one behind.
#include <cstdint>
#include <vector>

#include "BaseObject.h"
#include "Mirevo/ILineCollection.h"
#include "Mirevo/IMold.h"
#include "Mirevo/IStrip.h"
#include "Mirevo/StripGeometry.h"

namespace Mirevo {

struct MoldContent {
  static constexpr std::uint16_t kNone = 0xFFFF;

  // Strips are noted in ascending order, so a strip already on the list is its last entry.
  void NoteSectionStrip(std::uint16_t section, std::uint16_t strip) {
    std::vector<std::uint16_t>& list = sectionStrips[section];
    if (list.empty() || list.back() < strip) list.push_back(strip);
  }

  Varnoth::AutoPtr<ILineCollection> lines;
  std::vector<Varnoth::AutoPtr<ISection>> sections;  // file order
  std::vector<Varnoth::AutoPtr<IStrip>> strips;      // file order; strip k has id k
  // Per section: the strips with a vertex on it, ascending, each once.
  std::vector<std::vector<std::uint16_t>> sectionStrips;
  // Per section: 0 outside every pair group, else 2g + 1 or 2g + 2 for the runs of group g.
  std::vector<std::uint16_t> partNumbers;
  // Per section: its mirror section, kNone for none.
  std::vector<std::uint16_t> symmetricSections;
  // Per strip, its lists as they were when the mold was copied; empty on a loaded mold. Strips are
  // rebuilt from them and the sections' current points.
  std::vector<StripGeometry> stripSnapshots;
};

}  // namespace Mirevo
