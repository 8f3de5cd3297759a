#pragma once
// One section of a mold loosened toward loose templates: every point back at its base position,
// then moved by each template's weight times its displacement, in template order, the
// contributions adding up. A weight of 0 leaves the base position, 1 reaches the template's.
#include <cstdint>
#include <vector>

#include "loosetemplates/LooseTemplate.h"

namespace Mirevo {

class IMold;

// The templates are read within their own lists: a template made for another mold has no weight
// and no displacement where it lacks a section or a point.
void LoosenSection(IMold& mold, std::uint16_t section, const std::vector<LooseTemplate*>& templates);

}  // namespace Mirevo
