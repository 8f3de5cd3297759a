#pragma once
// Resource names are compared without regard to the case of ASCII letters, as the file systems
// compare paths. The hash folds exactly the same letters, so that names that compare equal
// always hash alike.
#include <cstddef>
#include <string>

#include "VarnothTypes.h"

namespace Varnoth::Kelm {

// djb2 over the name with ASCII capitals taken as small letters.
ULong HashResourceName(const char* name);
bool SameResourceName(const char* a, const char* b);

struct ResourceNameHash {
  std::size_t operator()(const std::string& name) const { return HashResourceName(name.c_str()); }
};

struct ResourceNameEqual {
  bool operator()(const std::string& a, const std::string& b) const { return SameResourceName(a.c_str(), b.c_str()); }
};

}  // namespace Varnoth::Kelm
