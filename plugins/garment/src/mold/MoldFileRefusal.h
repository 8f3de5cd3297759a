#pragma once
// Why a mold folder cannot be used: the file at fault, the position of its token at fault (counted
// from 1; 0 when the fault is the whole file's, such as a representation that does not load) and
// the reason. Thrown while a folder is read; the mold logs it in one line and stays empty.
#include <string>

#include "VarnothTypes.h"

namespace Mirevo {

struct MoldFileRefusal {
  std::string file;
  Varnoth::Long token = 0;
  std::string reason;
};

// The one log line of a refused folder.
void LogMoldFileRefusal(const MoldFileRefusal& refusal);

}  // namespace Mirevo
