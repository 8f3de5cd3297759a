#include "Launcher.h"

#include <stdexcept>
#include <string>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kelm/IKelm.h"
#include "Kernel.h"
#include "Render/IRenderSystem.h"

#ifndef GRAPHICS_DOWNLOAD_URL
#define GRAPHICS_DOWNLOAD_URL "http://www.microsoft.com/windows/directx/"
#endif

namespace Mirevo {

namespace {

using Varnoth::AutoPtr;
using Varnoth::ICommon;
using Varnoth::Core::CException;
using Varnoth::Core::IKernel;
using Varnoth::Kelm::IKelm;
using Varnoth::Render::IRenderSystem;

constexpr const char kEngineDirectory[] = "VarnothEngine";
constexpr const char kProductDirectory[] = "Mirevo++";
constexpr const char kRenderSystemCategory[] = "RenderSystem";
constexpr unsigned long kKelmImplID = 2;

constexpr const char kErrorCaption[] = "Error";
constexpr const char kUnexpectedCaption[] = "Unexpected Error";
constexpr const char kUnexpectedText[] = "An unexpected error was found. Please, reinstall the program";

std::string NoGraphicsRuntimeText() {
  return std::string("Error: Lumena Vaviza can not launch.\n\nReason: The latest version of DirectX is not installed. "
                     "Please visit ") +
         GRAPHICS_DOWNLOAD_URL +
         " to download version 9.0c.\nAfter installing DirectX your machine will restart. Lumi Vaviza can now be "
         "launched.";
}

constexpr const char kOldDriverText[] =
    "Error: Lumena Vaviza can not launch.\n\nReason: Your graphics card drivers are not up to date. Please visit "
    "the web site of your graphics card manufacturer to download the latest version.";

// Unloads the kernel when left, on every path, unless the result was taken on the normal one.
class UnloadGuard {
public:
  explicit UnloadGuard(const LauncherServices& services) : m_services(services) {}
  ~UnloadGuard() {
    if (m_armed) m_services.unloadKernel();
  }
  int Unload() {
    m_armed = false;
    return m_services.unloadKernel();
  }

private:
  const LauncherServices& m_services;
  bool m_armed = true;
};

// Shuts the kernel down when left by an exception.
class ShutdownOnFailure {
public:
  explicit ShutdownOnFailure(IKernel& kernel) : m_kernel(kernel) {}
  ~ShutdownOnFailure() {
    if (m_armed) m_kernel.Shutdown();
  }
  void Disarm() { m_armed = false; }

private:
  IKernel& m_kernel;
  bool m_armed = true;
};

AutoPtr<IRenderSystem> CreateRenderSystem(IKernel& kernel) {
  AutoPtr<ICommon> created = kernel.CreateObjectByCategory(kRenderSystemCategory);
  if (created == nullptr) throw std::logic_error("The render system could not be made");
  AutoPtr<IRenderSystem> renderSystem = created;  // asks for its interface and adds a reference
  if (renderSystem == nullptr) throw std::logic_error("The render system has no IRenderSystem");
  return renderSystem;
}

// Status 1 and 2 end the program here, with nothing shut down or unloaded.
void StopOnUnusableGraphics(const LauncherServices& services, Varnoth::Long status) {
  if (status == kNoGraphicsRuntime) {
    services.showErrorBox(kErrorCaption, NoGraphicsRuntimeText().c_str());
    services.exitNow(1);
  }
  if (status == kOldGraphicsDriver) {
    services.showErrorBox(kErrorCaption, kOldDriverText);
    services.exitNow(1);
  }
}

std::string NoRootProcessText() {
  return std::string("Error: Mirevo++ can not launch.\n\nReason: The root process ") + kRootProcessClass + " (class " +
         std::to_string(kRootProcessImplID) + ") is not registered: " + kRootPlugin + " is missing or did not load.";
}

AutoPtr<ICommon> CreateKelm(IKernel& kernel) {
  try {
    return kernel.CreateObject(kKelmImplID);
  } catch (...) {
    throw std::logic_error("Unable to create Kelm");
  }
}

// True when a failure ended the run (the window layer handled and showed it).
bool RunFailed(IKernel& kernel) {
  Varnoth::Core::CConfigSystem* config = kernel.GetConfigSystem();
  return config != nullptr && config->ExistProperty(Varnoth::Kelm::kRunFailedKey) &&
         config->GetPropertyBool(Varnoth::Kelm::kRunFailedKey);
}

// False when a failure ended the run.
bool RunWindowLayer(IKernel& kernel) {
  AutoPtr<ICommon> kelmObject = CreateKelm(kernel);
  ICommon* kelmInterface = kelmObject != nullptr ? kelmObject->GetInterface(IKelm::iid) : nullptr;
  if (kelmInterface == nullptr) throw std::logic_error("Can't get IKelm interface from Kelm object");
  static_cast<IKelm*>(kelmInterface)->Run(kRootProcessImplID);
  return !RunFailed(kernel);
}

// False when a failure ended the run.
bool StartAndRun(const LauncherServices& services, IKernel& kernel) {
  kernel.SetReservedMemory(kReservedMemory);
  kernel.Init();
  ShutdownOnFailure shutdownOnFailure(kernel);
  kernel.RegisterDirectory(kEngineDirectory);
  kernel.RegisterDirectory(kProductDirectory);
  StopOnUnusableGraphics(services, CreateRenderSystem(kernel)->GetStatus());
  // Named here: the window layer would only know the class id it could not create.
  if (!services.isRegistered(kRootProcessImplID)) {
    services.showErrorBox(kErrorCaption, NoRootProcessText().c_str());
    return false;  // the kernel is shut down on the way out
  }
  const bool succeeded = RunWindowLayer(kernel);  // the window layer object is released when this returns
  shutdownOnFailure.Disarm();
  kernel.Shutdown();
  return succeeded;
}

}  // namespace

int RunLauncher(const LauncherServices& services) {
  try {
    // The engine folder and the data's relative paths ("Dat/...", "Dumps/") start there.
    if (!services.enterProgramFolder()) throw std::logic_error("Can't enter the program's folder");
    UnloadGuard unload(services);
    IKernel* kernel = services.loadKernel();
    if (kernel == nullptr) throw std::logic_error("Can't load Varnoth Kernel");
    bool succeeded = false;
    try {
      succeeded = StartAndRun(services, *kernel);
    } catch (const std::logic_error&) {
      services.showErrorBox(kUnexpectedCaption, kUnexpectedText);
      return 1;
    } catch (const CException&) {
      services.showErrorBox(kUnexpectedCaption, kUnexpectedText);
      return 1;
    }
    const int unloaded = unload.Unload();
    return succeeded ? unloaded : 1;
  } catch (const std::logic_error&) {
    services.showErrorBox(kUnexpectedCaption, kUnexpectedText);
    return 1;
  }
}

}  // namespace Mirevo
