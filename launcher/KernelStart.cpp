// Starts the kernel, loads the engine's libraries, prints the engine version and shuts it down.
#include <cstdio>
#include <string>

#include "ConfigSystem.h"
#include "Kernel.h"

int main() {
  using Varnoth::Core::CKernel;
  CKernel& kernel = CKernel::GetInstance();
  try {
    kernel.Init();
    kernel.RegisterDirectory("VarnothEngine");
    std::string version = kernel.GetConfigSystem()->GetPropertyString("Kernel.sVersion");
    std::printf("%s\n", version.c_str());
    kernel.Shutdown();
  } catch (const Varnoth::Core::CException& e) {
    std::fprintf(stderr, "%s\n", e.GetDescription());
    kernel.Shutdown();
    return 1;
  }
  return 0;
}
