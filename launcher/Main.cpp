// mirevo++: the program users start. It lies in the folder that holds VarnothEngine/ and Mirevo++/
// and works there, from wherever it was started.
#include <unistd.h>

#include <cstdio>

#include "Kernel.h"
#include "Launcher.h"
#include "Platform/Window.h"
#include "VarnothEngine/KernelLoader.h"
#include "VarnothEngine/RunTree.h"

namespace {

bool EnterProgramFolder() { return Varnoth::EnterRunTree("."); }

// No owner window: the launcher has none.
void ShowErrorBox(const char* caption, const char* text) {
  using namespace Varnoth::Platform;
  ShowMessageBox(nullptr, text, caption, MB_OK | MB_ICONERROR);
}

// The launcher and the loader share one Core, and with it the kernel.
bool IsRegistered(unsigned long implID) {
  return Varnoth::Core::CKernel::GetInstance().IsRegistered(static_cast<Varnoth::ULong>(implID));
}

[[noreturn]] void ExitNow(int code) {
  std::fflush(nullptr);
  _exit(code);
}

}  // namespace

int main() {
  const Mirevo::LauncherServices services{EnterProgramFolder, LoadVarnothKernel, UnloadVarnothKernel, ShowErrorBox,
                                          ExitNow, IsRegistered};
  return Mirevo::RunLauncher(services);
}
