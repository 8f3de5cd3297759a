// mirevo++: the program users start, from the folder that holds VarnothEngine/ and Mirevo++/.
#include <unistd.h>

#include <cstdio>

#include "Launcher.h"
#include "Platform/Dialogs.h"
#include "VarnothEngine/KernelLoader.h"

namespace {

void ShowErrorBox(const char* caption, const char* text) {
  Varnoth::Platform::GetDialogProvider().ShowMessageBox(caption, text, nullptr);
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
