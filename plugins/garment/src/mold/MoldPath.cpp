/*
 * Splits a load path into folder and name by its last separator and last dot.
 */
#include "mold/MoldPath.h"

#include <cctype>

namespace Mirevo {

MoldPathParts SplitMoldPath(const std::string& path) {
  const bool hasDrive = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
  const std::string rest = hasDrive ? path.substr(2) : path;
  const std::size_t nameStart = rest.find_last_of("/\\") + 1;  // 0 without a separator
  const std::string fileName = rest.substr(nameStart);
  const std::size_t dot = fileName.find_last_of('.');
  // "C:\molds\shirt.v2.txt" gives the folder "\molds\" and the name "shirt.v2".
  return {rest.substr(0, nameStart), dot == std::string::npos ? fileName : fileName.substr(0, dot)};
}

}  // namespace Mirevo
