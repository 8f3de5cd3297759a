#pragma once
// A mold's load path split as the standard path splitter splits it: a drive letter dropped, the
// folder up to and with its last separator ("/" or "\"), and the base name without its extension.
#include <string>

namespace Mirevo {

struct MoldPathParts {
  std::string folder;
  std::string name;
};

MoldPathParts SplitMoldPath(const std::string& path);

}  // namespace Mirevo
