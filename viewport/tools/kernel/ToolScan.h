#pragma once
// Reads a tools folder into the tool registry through the file system and the grob manager: every
// sub-folder of it is a factory folder, every "*.Grob.qxx" file there a factory when its grob
// answers IToolsFactory, and every sub-folder of a factory folder a tool folder whose "*.Grob.qxx"
// files are that factory's tools when their grobs answer ITool. Folders and files are visited in
// name order, so the registry comes out the same on every run. Files that are neither are let go.
#include <string>

#include "FileSystem.h"
#include "tools/kernel/ToolRegistry.h"

namespace Varnoth::Voxadel {
class IGrob;
class IGrobContainer;
class IGrobManager;
}  // namespace Varnoth::Voxadel

namespace Mirevo {

class CToolScan {
public:
  // Factories found are put under `kernel`, their tools under them.
  CToolScan(Varnoth::Voxadel::IGrobManager& grobManager, Varnoth::Voxadel::IGrobContainer& kernel,
            CToolRegistry& registry);

  // A path naming no folder (or empty) leaves the registry empty and writes one log line naming it.
  void ScanToolsFolder(const std::string& path);
  // Every sub-folder of the tools folder, in name order, as a factory folder.
  void ScanFolder(Varnoth::FileSystem::IFileDirectory& toolsFolder);

private:
  using IFileDirectory = Varnoth::FileSystem::IFileDirectory;
  using FileDescription = Varnoth::FileSystem::FileDescription;

  void ScanFactoryFolder(IFileDirectory& folder);
  void CreateToolFactory(IFileDirectory& folder, const FileDescription& file);
  CToolRegistry::ToolList LoadTools(IFileDirectory& factoryFolder, Varnoth::Voxadel::IGrobContainer* factory);
  Varnoth::AutoPtr<Varnoth::Voxadel::IGrob> Load(const FileDescription& file);

  Varnoth::Voxadel::IGrobManager& m_grobManager;
  Varnoth::Voxadel::IGrobContainer& m_kernel;
  CToolRegistry& m_registry;
};

}  // namespace Mirevo
