/*
 * Turns a two-level folder tree into registry entries by loading each matching file and asking its
 * grob which interface it answers. A factory's tools are loaded before the factory is registered,
 * because the registry takes the finished list in one call. Only then is an earlier factory of the
 * same ID detached from the kernel, and the new one initialised and attached. Grobs that do not
 * answer the wanted interface are taken out of their parent again.
 */
#include "tools/kernel/ToolScan.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Kernel.h"
#include "Logger.h"
#include "VirtualFileSystem.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"
#include "tools/InterfaceOf.h"

namespace Mirevo {

using namespace Varnoth;
using FileSystem::FileDescription;
using FileSystem::IFileDirectory;

namespace {

constexpr const char kGrobFiles[] = "*.Grob.qxx";

// Name order as the file system compares names; names equal but for case by their bytes.
bool NameBefore(const std::string& a, const std::string& b) {
  // std::sort is not stable, so a tie would leave the order to chance; the byte comparison settles
  // it. "A.Grob.qxx" and "a.Grob.qxx" fold to 0, then compare as 65 against 97, so the capital
  // comes first.
  const int folded = FileSystem::CompareNames(a.c_str(), b.c_str());
  return folded != 0 ? folded < 0 : a < b;
}

std::vector<AutoPtr<IFileDirectory>> SubFoldersByName(IFileDirectory& folder) {
  std::vector<std::pair<std::string, AutoPtr<IFileDirectory>>> named;
  for (AutoPtr<FileSystem::IDirectoryIterator> it = folder.FindDirectories(""); !it->IsEnd(); it->Next()) {
    named.emplace_back(it->GetCurrent().name, AutoPtr<IFileDirectory>(it->GetCurrentDirectory()));
  }
  // Only the names are compared; the default order of pairs would fall back on the pointers for
  // equal names.
  std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return NameBefore(a.first, b.first); });
  std::vector<AutoPtr<IFileDirectory>> folders;
  for (auto& entry : named) folders.push_back(std::move(entry.second));
  return folders;
}

std::vector<FileDescription> GrobFilesByName(IFileDirectory& folder) {
  std::vector<FileDescription> files;
  for (AutoPtr<FileSystem::IFileIterator> it = folder.FindFiles(kGrobFiles); !it->IsEnd(); it->Next()) {
    files.push_back(it->GetCurrent());
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return NameBefore(a.name, b.name); });
  return files;
}

// A std::string must not be built from a null pointer, so a null name or ID becomes an empty one.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

// A grob that is neither factory nor tool leaves the tree it was loaded into.
void LetGo(Voxadel::IGrob* grob) {
  if (Voxadel::IGrobContainer* parent = grob->GetParent()) parent->RemoveSubGrob(grob);
}

void LogMissingFolder(const std::string& path) {
  if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
    logger->Log(ILogger::eMsgError, "Mirevo", "Warning: the tools path \"%s\" names no folder; no tool is registered",
                path.c_str());
  }
}

}  // namespace

CToolScan::CToolScan(Voxadel::IGrobManager& grobManager, Voxadel::IGrobContainer& kernel, CToolRegistry& registry)
    : m_grobManager(grobManager), m_kernel(kernel), m_registry(registry) {}

void CToolScan::ScanToolsFolder(const std::string& path) {
  // An empty path would be the root of the file system, whose every folder is no factory folder.
  Core::CVirtualFileSystem* files = Core::CKernel::GetInstance().GetVirtualFileSystem();
  // A missing file system, an empty path and an unknown folder all end as a null folder and share
  // one report.
  AutoPtr<IFileDirectory> folder = files != nullptr && !path.empty() ? files->FindDirectory(path.c_str()) : nullptr;
  if (folder == nullptr) return LogMissingFolder(path);
  ScanFolder(*folder);
}

void CToolScan::ScanFolder(IFileDirectory& toolsFolder) {
  for (const AutoPtr<IFileDirectory>& factoryFolder : SubFoldersByName(toolsFolder)) ScanFactoryFolder(*factoryFolder);
}

void CToolScan::ScanFactoryFolder(IFileDirectory& folder) {
  for (const FileDescription& file : GrobFilesByName(folder)) CreateToolFactory(folder, file);
}

void CToolScan::CreateToolFactory(IFileDirectory& folder, const FileDescription& file) {
  AutoPtr<Voxadel::IGrob> grob = Load(file);
  AutoPtr<IToolsFactory> factory(As<IToolsFactory>(grob));
  if (factory == nullptr) return LetGo(grob);
  // A factory that is no container passes null here; its tools are still registered, but not
  // attached under it.
  CToolRegistry::ToolList tools = LoadTools(folder, As<Voxadel::IGrobContainer>(grob));
  AutoPtr<IToolsFactory> replaced = m_registry.Add(Text(factory->GetFactoryID()), factory, std::move(tools));
  // The factory it replaces goes with its tools.
  if (auto* replacedGrob = As<Voxadel::IGrob>(replaced); replacedGrob != nullptr && replacedGrob->GetParent() == &m_kernel) {
    // A replaced factory that hangs under some other parent is left where it is.
    m_kernel.RemoveSubGrob(replacedGrob);
  }
  // By now the registry has been given the factory with its tools, but the factory's grob is not
  // yet under the kernel.
  factory->InitFactory();
  m_kernel.AddSubGrob(grob);
}

CToolRegistry::ToolList CToolScan::LoadTools(IFileDirectory& factoryFolder, Voxadel::IGrobContainer* factory) {
  CToolRegistry::ToolList tools;
  for (const AutoPtr<IFileDirectory>& toolFolder : SubFoldersByName(factoryFolder)) {
    for (const FileDescription& file : GrobFilesByName(*toolFolder)) {
      AutoPtr<Voxadel::IGrob> grob = Load(file);
      ITool* tool = As<ITool>(grob);
      if (tool == nullptr) {
        LetGo(grob);
        continue;
      }
      // Name, ID and order are copied once here, so a tool that answers differently later keeps
      // its old entry.
      tools.push_back({Text(tool->GetToolName()), Text(tool->GetToolID()), AutoPtr<ITool>(tool), tool->GetToolOrder()});
      if (factory != nullptr) factory->AddSubGrob(grob);
    }
  }
  return tools;
}

AutoPtr<Voxadel::IGrob> CToolScan::Load(const FileDescription& file) {
  AutoPtr<Voxadel::IGrob> grob;
  // Every grob first lands under the default parent, which is why a rejected one has to be taken
  // out by LetGo.
  m_grobManager.LoadInstance(grob, m_grobManager.GetDefaultParent(), file.path.c_str(), file.name.c_str(), 0);
  return grob;
}

}  // namespace Mirevo
