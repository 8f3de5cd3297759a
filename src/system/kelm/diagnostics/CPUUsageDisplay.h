#pragma once
// The processes' CPU use on screen, a process that any library may add. It draws nothing yet: the
// display comes with the diagnostics.
#include "Kelm/BaseKelmProcess.h"

namespace Varnoth::Kelm {

class CCPUUsageDisplay : public CBaseKelmProcess {
public:
  static constexpr ULong implID = 4000;
  static constexpr const char* category = "None";
  static constexpr const char* className = "CCPUUsageDisplay";

  const char* GetName() override { return "CCPUUsageDisplay"; }
  ULong GetImplID() override { return implID; }
};

}  // namespace Varnoth::Kelm
