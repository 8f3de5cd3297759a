// mirevo++: the program users start, from the folder that holds VarnothEngine/ and Mirevo++/.
#include <unistd.h>

#include <cstdio>

#include "Launcher.h"
#include "Platform/Window.h"
#include "VarnothEngine/KernelLoader.h"

namespace {

// No owner window: the launcher has none.
void ShowErrorBox(const char* caption, const char* text) {
  using namespace Varnoth::Platform;
  ShowMessageBox(nullptr, text, caption, MB_OK | MB_ICONERROR);
}

[[noreturn]] void ExitNow(int code) {
  std::fflush(nullptr);
  _exit(code);
}

}  // namespace

int main() {
  const Mirevo::LauncherServices services{LoadVarnothKernel, UnloadVarnothKernel, ShowErrorBox, ExitNow};
  return Mirevo::RunLauncher(services);
}
