#pragma once
// The loose modifier's saved form: the loosened sections ("Sections"), how many (template, weights)
// pairs each has ("SectionMolds"), and the pair lists themselves ("Parameters"), each template named
// by its key. "Parameters" holds a list only for the sections whose pair count is not 0, so it is
// read with a cursor of its own, never by a section's position.
#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "HashString.h"

namespace Mirevo {

struct LooseSavedWeights {
  using u16 = std::uint16_t;
  using Pair = std::pair<Varnoth::HashString, std::vector<float>>;
  using PairList = std::vector<Pair>;

  std::vector<u16> sections;
  std::vector<u16> pairCounts;
  std::vector<PairList> parameters;

  bool HasSections() const { return !sections.empty(); }
  void Clear() {
    sections.clear();
    pairCounts.clear();
    parameters.clear();
  }

  // visit(section, pairs) for each saved section in order, with the pairs saved for it. A file may
  // hold fewer counts or lists than sections, or shorter lists than their counts: what is missing
  // counts as no pair.
  template <class Visit>
  void ForEachSection(Visit visit) const {
    std::size_t cursor = 0;
    for (std::size_t s = 0; s < sections.size(); ++s) {
      const std::size_t count = s < pairCounts.size() ? pairCounts[s] : 0;
      std::span<const Pair> pairs;
      if (count != 0 && cursor < parameters.size()) {
        const PairList& list = parameters[cursor++];
        pairs = std::span<const Pair>(list.data(), std::min(count, list.size()));
      }
      visit(sections[s], pairs);
    }
  }
};

}  // namespace Mirevo
