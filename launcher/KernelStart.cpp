// Starts the kernel and loads the engine's libraries, then prints the engine version. Where a
// display is present it shows the console, so that command lines can be typed, and runs until the
// console's window is closed; then it shuts the kernel down. It works in its own folder, the run
// tree, from wherever it was started.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Platform/ToolWindows.h"
#include "VarnothEngine/RunTree.h"

namespace {

using Varnoth::Platform::CToolWindow;

CToolWindow* ConsoleWindow(Varnoth::Core::CConfigSystem& config) {
  if (!config.ExistProperty("ControlCenter.hWnd")) return nullptr;
  return config.GetProperty("ControlCenter.hWnd").GetValue<CToolWindow*>();
}

// Pumps the desktop until the console's window is gone. A window without a desktop behind it
// (no display) is never shown to anybody, so there is nothing to wait for.
void RunConsole(CToolWindow& window) {
  window.Show();
  if (!window.HasPeer()) return;
  while (!window.IsDestroyed()) {
    Varnoth::Platform::PumpToolWindows();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

int main() {
  using Varnoth::Core::CKernel;
  if (!Varnoth::EnterRunTree(".")) {
    std::fprintf(stderr, "Can't enter the folder of %s\n", Varnoth::Platform::GetProgramPath());
    return 1;
  }
  CKernel& kernel = CKernel::GetInstance();
  try {
    kernel.Init();
    kernel.RegisterDirectory("VarnothEngine");
    Varnoth::Core::CConfigSystem& config = *kernel.GetConfigSystem();
    std::printf("%s\n", config.GetPropertyString("Kernel.sVersion").c_str());
    std::fflush(stdout);
    if (CToolWindow* window = ConsoleWindow(config)) RunConsole(*window);
    kernel.Shutdown();
  } catch (const Varnoth::Core::CException& e) {
    std::fprintf(stderr, "%s\n", e.GetDescription());
    kernel.Shutdown();
    return 1;
  }
  return 0;
}
