/*
 * Takes the difference of two weight lists and adds it back under a sign, so that one list serves
 * both directions.
 */
#include "loose/WeightDeltas.h"

#include <algorithm>

#include "Mirevo/IMold.h"

namespace Mirevo {

std::vector<float> WeightChanges(const std::vector<float>& before, const std::vector<float>& after) {
  std::vector<float> changes(after.size());
  // Before {0.25} and after {0.75, 0.5} give {0.5, 0.5}; entries of the old list beyond the new
  // one's length are dropped.
  for (std::size_t i = 0; i < after.size(); ++i) changes[i] = after[i] - (i < before.size() ? before[i] : 0.0f);
  return changes;
}

void AddWeightChanges(IMold& mold, std::uint16_t section, std::vector<float>* weights, const std::vector<float>& deltas,
                      float sign) {
  if (weights == nullptr || section >= mold.GetNumSections()) return;
  const std::size_t points = mold.GetSection(section)->GetNumPoints();
  const std::size_t count = std::min({points, weights->size(), deltas.size()});
  for (std::size_t i = 0; i < count; ++i) (*weights)[i] += sign * deltas[i];
}

}  // namespace Mirevo
