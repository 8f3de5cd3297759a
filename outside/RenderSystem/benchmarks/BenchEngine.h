#pragma once
// What the benchmarks that run the engine share: a started kernel with a folder holding a file of
// their own mounted, the resource manager and an off-screen render system, all gone with this.
// Header only.
#include <filesystem>
#include <fstream>
#include <string>

#include "ConfigSystem.h"
#include "Kelm/ResourceManager.h"
#include "Kernel.h"
#include "Render/IMaterialResource.h"
#include "RenderSystem.h"
#include "VirtualFileSystem.h"

namespace Varnoth::Render::BenchEngine {

class CEngine {
public:
  // The file is written into the folder before the kernel mounts it.
  CEngine(const std::string& fileName, const std::string& text) : m_folder(std::filesystem::temp_directory_path() / "RenderBenchmark") {
    std::filesystem::create_directories(m_folder);
    std::ofstream(m_folder / fileName) << text;
    m_kernel.Init();
    Core::CConfigSystem& config = *m_kernel.GetConfigSystem();
    config.AddPropertyPointer("Kelm.iFrameCount", &m_frame, Core::CProperty::eNone);
    m_kernel.RegisterDirectory(ENGINE_DIR);
    m_kernel.GetVirtualFileSystem()->MountFileSystem(500, (m_folder.string() + "/").c_str(), "./");
    m_manager = new Kelm::CResourceManager;
    m_manager->Release();
    m_manager->Init();
    render = dynamic_cast<CRenderSystem*>(
        static_cast<IRenderSystem*>(m_kernel.CreateObjectByCategory("RenderSystem")->GetInterface(IRenderSystem::iid)));
    render->Init();
  }
  ~CEngine() {
    render->Shutdown();
    render = nullptr;
    m_manager->Shutdown();
    m_manager = nullptr;
    m_kernel.Shutdown();
    std::filesystem::remove_all(m_folder);
  }
  CEngine(const CEngine&) = delete;
  CEngine& operator=(const CEngine&) = delete;

  AutoPtr<IMaterialResource> LoadMaterial(const char* name) {
    AutoPtr<Kelm::IResource> material;
    m_manager->LoadResource(material, name, 702);
    return AutoPtr<IMaterialResource>(material);
  }

  AutoPtr<CRenderSystem> render;

private:
  Core::CKernel& m_kernel = Core::CKernel::GetInstance();
  Long m_frame = 0;
  std::filesystem::path m_folder;
  AutoPtr<Kelm::CResourceManager> m_manager;
};

}  // namespace Varnoth::Render::BenchEngine
