#pragma once
// A subsystem that only reports its start and its end.
#include "Kelm/IKelmSubSystem.h"
#include "StandInLog.h"

namespace StandIn {

class CLoggingSubSystem : public Varnoth::CObject<Varnoth::CBaseObject, Varnoth::Kelm::IKelmSubSystem> {
public:
  const char* GetName() override = 0;
  void Init() override { Log("Init %s", GetName()); }
  void Shutdown() override { Log("Shutdown %s", GetName()); }
};

}  // namespace StandIn
