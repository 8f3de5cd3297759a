#pragma once
// The launcher's whole work: enter the program's folder, bring the engine up through the kernel loader, check that the render
// system can run and that the root process is there, run the window layer with the application's root process, take the
// engine down.
namespace Varnoth::Core {
class IKernel;
}

namespace Mirevo {

// What the launcher uses from outside the engine; tests give their own.
struct LauncherServices {
  // Makes the program's own folder the working folder, where the engine and the data lie; false
  // when it cannot.
  bool (*enterProgramFolder)();
  Varnoth::Core::IKernel* (*loadKernel)();
  int (*unloadKernel)();
  void (*showErrorBox)(const char* caption, const char* text);
  // Ends the process with `code` at once, running nothing more of the engine.
  [[noreturn]] void (*exitNow)(int code);
  // Whether a library of the registered folders registered the class: the loaded kernel's registry,
  // which its interface does not show.
  bool (*isRegistered)(unsigned long implID);
};

// The program's exit code: the loader's unload result after a normal quit, 1 after any failure,
// also one that the window layer handled itself.
int RunLauncher(const LauncherServices& services);

// What the render system's status query answers when the graphics stack cannot run it.
enum RenderSystemStatus : long { kNoGraphicsRuntime = 1, kOldGraphicsDriver = 2 };

// Engine settings the launcher passes.
constexpr unsigned long kReservedMemory = 536870912;  // 512 MB for the memory manager
constexpr unsigned long kRootProcessImplID = 184754;
// What a missing root process is named by: its class and the plug-in that registers it.
constexpr const char kRootProcessClass[] = "Mirevo::CRootProcess";
constexpr const char kRootPlugin[] = "Mirevo++/Mirevo++.Root.so";

}  // namespace Mirevo
