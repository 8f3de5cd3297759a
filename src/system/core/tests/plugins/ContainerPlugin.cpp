// Two plug-ins built from this file share standard containers: the maker fills them, the taker
// grows, trims and destroys them, so that every node and buffer is freed by the other library.
#include <map>
#include <string>
#include <vector>

#include "ModuleContract.h"

using Names = std::vector<std::string>;
using Index = std::map<std::string, Names>;

#ifdef CONTAINER_MAKER

VARNOTH_MODULE_EXPORT Index* MakeIndex(int count) {
  auto* index = new Index;
  for (int i = 0; i < count; ++i) {
    Names& names = (*index)["entry " + std::to_string(i)];
    names.assign(static_cast<std::size_t>(i % 5 + 1), std::string(40, static_cast<char>('a' + i % 26)));
  }
  return index;
}

VARNOTH_MODULE_EXPORT char* MakeBlock(int size) { return new char[static_cast<std::size_t>(size)]; }

#else

// Answers the number of names left before destroying everything.
VARNOTH_MODULE_EXPORT int GrowTrimAndDestroy(Index* index) {
  for (auto& [key, names] : *index) {
    for (int i = 0; i < 50; ++i) names.push_back(key + " grown " + std::to_string(i));
    names.erase(names.begin());
  }
  index->erase(index->begin());
  int left = 0;
  for (auto& entry : *index) left += static_cast<int>(entry.second.size());
  delete index;
  return left;
}

VARNOTH_MODULE_EXPORT void DropBlock(char* block) { delete[] block; }

#endif
