#pragma once
// A subsystem that only reports its start and its end; its start fails when STANDIN_FAIL_INIT names it.
#include <cstdlib>
#include <cstring>

#include "ErrorHandler.h"
#include "Kelm/IKelmSubSystem.h"
#include "StandInLog.h"

namespace StandIn {

class CLoggingSubSystem : public Varnoth::CObject<Varnoth::CBaseObject, Varnoth::Kelm::IKelmSubSystem> {
public:
  const char* GetName() override = 0;
  void Init() override {
    Log("Init %s", GetName());
    const char* failing = std::getenv("STANDIN_FAIL_INIT");
    if (failing != nullptr && std::strcmp(failing, GetName()) == 0) Varnoth::Raise("The stand-in was told to fail");
  }
  void Shutdown() override { Log("Shutdown %s", GetName()); }
};

}  // namespace StandIn
