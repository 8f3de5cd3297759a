#pragma once
// For programs outside the test runner (fuzzers, benchmarks): the kernel started with the engine's
// libraries and, from a folder of their own, the viewport library and the garment plug-in; the run
// tree mounted, a work folder mounted writable over it, the resource manager the molds load
// through, the grob manager the modifiers load their panels with, and "Mirevo.ActionManager"
// holding no history. Shut down when it goes.
#include <filesystem>
#include <string>

#include "ConfigSystem.h"
#include "Kelm/IKelmSubSystem.h"
#include "Kelm/ResourceManager.h"
#include "Kernel.h"
#include "VirtualFileSystem.h"
#include "support/QuietLogger.h"

namespace GarmentPrograms {

using namespace Varnoth;

constexpr ULong kWritableFolder = 65583;
constexpr ULong kGrobManagerClass = 737427;

class CStartedGarmentKernel {
public:
  CStartedGarmentKernel(const char* engine, const char* viewport, const char* garment, const char* run,
                        const std::filesystem::path& work)
      : m_work(work) {
    kernel.Init();
    kernel.SetLogger(m_logger);
    kernel.RegisterDirectory(engine);
    const std::filesystem::path plugins = work / "plugins";
    std::filesystem::remove_all(plugins);
    std::filesystem::create_directories(plugins);
    std::filesystem::create_symlink(viewport, plugins / "Viewport.so");
    std::filesystem::create_symlink(garment, plugins / "Mirevo++.3D.so");
    kernel.RegisterDirectory(plugins.c_str());
    kernel.GetConfigSystem()->AddPropertyPointer("Kelm.iFrameCount", &m_frame, Core::CProperty::eNone);
    kernel.GetConfigSystem()->AddPropertyObject("Mirevo.ActionManager", nullptr);
    vfs().MountFileSystem(500, (std::string(run) + "/").c_str(), "./");
    vfs().MountFileSystem(kWritableFolder, (work.string() + "/").c_str(), "./");
    m_resources = new Kelm::CResourceManager;
    m_resources->Release();
    m_resources->Init();
    m_grobs = kernel.CreateObject(kGrobManagerClass);
    m_grobs->Init();
  }
  ~CStartedGarmentKernel() {
    m_grobs->Shutdown();
    m_grobs = nullptr;
    m_resources->Shutdown();
    m_resources = nullptr;
    kernel.Shutdown();
    m_logger->Release();
  }
  CStartedGarmentKernel(const CStartedGarmentKernel&) = delete;
  CStartedGarmentKernel& operator=(const CStartedGarmentKernel&) = delete;

  Core::CVirtualFileSystem& vfs() { return *kernel.GetVirtualFileSystem(); }
  // Whether the objects the program publishes are still there.
  bool Intact() {
    Core::CConfigSystem& config = *kernel.GetConfigSystem();
    return config.ExistProperty("Kelm.resourceManager") && config.ExistProperty("Kelm.grobManager");
  }
  // A file of the work folder, opened for writing from its start.
  AutoPtr<FileSystem::IFile> CreateFile(const char* path) {
    return vfs().CreateFile(path, 34, kWritableFolder, (m_work.string() + "/").c_str(), "./");
  }
  template <class I>
  AutoPtr<I> Make(ULong implID) {
    return AutoPtr<I>(kernel.CreateObject(implID));
  }

  Core::CKernel& kernel = Core::CKernel::GetInstance();

private:
  std::filesystem::path m_work;
  Testing::CQuietLogger* m_logger = new Testing::CQuietLogger;
  Long m_frame = 0;  // what the resources see of the frame loop
  AutoPtr<Kelm::CResourceManager> m_resources;
  AutoPtr<Kelm::IKelmSubSystem> m_grobs;
};

}  // namespace GarmentPrograms
