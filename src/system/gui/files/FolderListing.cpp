// Folders of the virtual file system, listed for the file dialogs.
#include "files/FolderListing.h"

#include "Kernel.h"
#include "VirtualFileSystem.h"

namespace Varnoth::Wexel {

// Copies the names out of the directory, so the entries outlive the iterators. "../" is added
// before the file system is asked, which leaves a way up from an unknown folder.
std::vector<CFolderEntry> ListFolder(const std::string& folder, const std::string& mask, bool withFolders) {
  std::vector<CFolderEntry> entries;
  if (!folder.empty() && withFolders) entries.push_back({CFolderEntry::eParent, "../"});
  Core::CVirtualFileSystem* vfs = Core::CKernel::GetInstance().GetVirtualFileSystem();
  if (vfs == nullptr) return entries;
  AutoPtr<FileSystem::IFileDirectory> directory = vfs->FindDirectory(folder.c_str());
  if (directory.Get() == nullptr) return entries;
  if (withFolders) {
    // The mask is not applied to folders: under "*.bmp" a folder "Maps" must stay listed to be
    // entered.
    for (AutoPtr<FileSystem::IDirectoryIterator> it = directory->FindDirectories(""); !it->IsEnd(); it->Next()) {
      entries.push_back({CFolderEntry::eFolder, it->GetCurrent().name});
    }
  }
  for (AutoPtr<FileSystem::IFileIterator> it = directory->FindFiles(mask.c_str()); !it->IsEnd(); it->Next()) {
    entries.push_back({CFolderEntry::eFile, it->GetCurrent().name});
  }
  return entries;
}

}  // namespace Varnoth::Wexel
