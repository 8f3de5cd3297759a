// A kernel loader that finds no kernel: it only reports its unload.
#include "StandInLog.h"

namespace Varnoth::Core {
class IKernel;
}

extern "C" __attribute__((visibility("default"))) Varnoth::Core::IKernel* LoadVarnothKernel() {
  StandIn::Log("load");
  return nullptr;
}

extern "C" __attribute__((visibility("default"))) int UnloadVarnothKernel() {
  StandIn::Log("unload");
  return 0;
}
