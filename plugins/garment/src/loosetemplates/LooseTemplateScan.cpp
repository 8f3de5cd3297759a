// Finding and loading the loose templates below a mold folder: every ".pkt" file of every folder
// named exactly "LooseTemplates", each file read once for the whole run of the plug-in.
#include <cstring>
#include <memory>

#include "ErrorHandler.h"
#include "FileSystem.h"
#include "Kernel.h"
#include "VirtualFileSystem.h"
#include "loosetemplates/LooseTemplatesPanel.h"
#include "loosetemplates/TemplateNames.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kLoosenMoldDataClass = 230713;
// Compared as written: a folder of that name in another letter case is searched as any other.
constexpr const char* kTemplatesFolderName = "LooseTemplates";
constexpr const char* kTemplateFiles = "*.pkt";
constexpr const char* kDefaultName = "default";

AutoPtr<FileSystem::IFileDirectory> FindFolder(const std::string& folder) {
  Core::CVirtualFileSystem* files = Core::CKernel::GetInstance().GetVirtualFileSystem();
  return files != nullptr ? files->FindDirectory(folder.c_str()) : AutoPtr<FileSystem::IFileDirectory>();
}

// One weight and one displacement per stored point of each section; what was there stays.
void FitTablesToData(LooseTemplate& loose) {
  ILoosenMoldData& data = *loose.data;
  const ULong sections = data.GetNumSections();
  loose.weights.resize(sections);
  loose.displacements.resize(sections);
  for (ULong i = 0; i < sections; ++i) {
    const std::size_t points = data.GetSectionPoints(static_cast<std::uint16_t>(i))->size();
    loose.weights[i].resize(points, 0.0f);
    loose.displacements[i].resize(points, LooseTemplate::CPoint3f{0.0f, 0.0f, 0.0f});
  }
}

}  // namespace

void CLooseTemplatesPanel::ScanTemplates(const std::string& folder) {
  AutoPtr<FileSystem::IFileDirectory> directory = FindFolder(folder);
  if (directory == nullptr) return;
  const std::string prefix = FolderPrefix(folder);
  for (AutoPtr<FileSystem::IDirectoryIterator> it = directory->FindDirectories(""); !it->IsEnd(); it->Next()) {
    const std::string name = it->GetCurrent().name;
    const std::string path = prefix + name + "/";
    if (name == kTemplatesFolderName) {
      LoadTemplatesFolder(path);
    } else {
      ScanTemplates(path);
    }
  }
}

void CLooseTemplatesPanel::LoadTemplatesFolder(const std::string& folder) {
  AutoPtr<FileSystem::IFileDirectory> directory = FindFolder(folder);
  if (directory == nullptr) return;
  for (AutoPtr<FileSystem::IFileIterator> it = directory->FindFiles(kTemplateFiles); !it->IsEnd(); it->Next()) {
    LoadTemplate(folder + it->GetCurrent().name);
  }
}

// A file that cannot be read whole still becomes a template, one without sections.
void CLooseTemplatesPanel::LoadTemplate(const std::string& path) {
  TemplateNames names = NamesOfTemplateFile(path);
  CLooseTemplateList& templates = CLooseTemplateList::Shared();
  if (LooseTemplate* known = templates.Find(names.key)) return FitTablesToData(*known);
  auto loose = std::make_unique<LooseTemplate>();
  loose->data = AutoPtr<ILoosenMoldData>(Core::CreateObjectByImplID(kLoosenMoldDataClass));
  if (loose->data == nullptr) Raise("The loose templates need the loosen mold data (class 230713)");
  loose->data->SetMold(m_mold);
  loose->sortOrder = names.name == kDefaultName ? -1 : 0;
  loose->data->Load(path.c_str());
  loose->key = std::move(names.key);
  loose->folderKey = std::move(names.folderKey);
  loose->name = std::move(names.name);
  FitTablesToData(*loose);
  templates.Add(std::move(loose));
}

}  // namespace Mirevo
