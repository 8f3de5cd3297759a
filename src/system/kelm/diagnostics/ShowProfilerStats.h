#pragma once
// The profiler's on-screen statistics, a process the window layer adds when a render system
// exists. It draws nothing yet: the overlay comes with the diagnostics.
#include "Kelm/BaseKelmProcess.h"

namespace Varnoth::Kelm {

class CShowProfilerStats : public CBaseKelmProcess {
public:
  static constexpr ULong implID = 388794;

  const char* GetName() override { return "ShowProfilerStats"; }
  ULong GetImplID() override { return implID; }
};

}  // namespace Varnoth::Kelm
