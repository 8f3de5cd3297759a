#pragma once
// The weight changes the loose modifier's undo actions keep: per point of a section, the new weight
// minus the old (or the old minus the new), replayed onto a template's weights of that section.
#include <cstdint>
#include <vector>

namespace Mirevo {

class IMold;

// after[i] − before[i] for every entry of `after`; an entry `before` lacks counts as 0.
std::vector<float> WeightChanges(const std::vector<float>& before, const std::vector<float>& after);

// Adds sign × deltas[i] to weights[i] over the points the section, the weights and the deltas all
// have: the section's points may have changed in number since the deltas were taken. Null weights
// (a template without the section) and a section the mold lacks change nothing.
void AddWeightChanges(IMold& mold, std::uint16_t section, std::vector<float>* weights, const std::vector<float>& deltas,
                      float sign);

}  // namespace Mirevo
