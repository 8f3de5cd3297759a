#pragma once
// The list rules both point sets select by: ordered lists of point indexes, where a Shift pick
// appends and a Ctrl rectangle toggles against the selection the press started from.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace Mirevo {

using IndexList = std::vector<std::int32_t>;

inline bool Contains(const IndexList& list, std::int32_t index) {
  return std::find(list.begin(), list.end(), index) != list.end();
}

// The base followed by each hit it does not hold yet.
inline IndexList AppendMissing(const IndexList& base, const IndexList& hits) {
  IndexList result = base;
  for (std::int32_t hit : hits)
    if (!Contains(result, hit)) result.push_back(hit);
  return result;
}

// The base's entries that are not hits, then the hits the base did not hold.
inline IndexList ToggledByHits(const IndexList& base, const IndexList& hits) {
  IndexList result;
  for (std::int32_t kept : base)
    if (!Contains(hits, kept)) result.push_back(kept);
  for (std::int32_t hit : hits)
    if (!Contains(base, hit)) result.push_back(hit);
  return result;
}

}  // namespace Mirevo
