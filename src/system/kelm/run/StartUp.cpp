// Run's first stages: the working directory's file systems and the start-up scripts.
#include <string>

#include "ConfigSystem.h"
#include "ICommand.h"
#include "Kernel.h"
#include "Platform/Dialogs.h"
#include "VirtualFileSystem.h"
#include "run/Kelm.h"

namespace Varnoth::Kelm {

namespace {

constexpr ULong kFolderFileSystem = 500;
constexpr ULong kPackFileSystem = 501;
constexpr ULong kWritableFolderFileSystem = 65583;
constexpr std::size_t kMaxPath = 1024;

// The program's file name without its folder and extension.
std::string ProgramName() {
  std::string name = std::string(Platform::GetProgramPath()).substr(0, kMaxPath);
  // The folder goes before the extension, so a dot in a folder name cannot cut the result:
  // "/opt/v1.2/Game" gives "Game". Only the last dot counts after that, so "Game.b.exe" gives
  // "Game.b", and a name without a dot stays whole.
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// A start-up script may be missing, and one that fails does not stop the start.
void ExecuteIfPresent(Core::CVirtualFileSystem& files, ICommand& execScript, const std::string& path) {
  if (!files.ExistFile(path.c_str())) return;
  try {
    execScript.Exec(("ExecScript " + path).c_str());
  } catch (...) {
  }
}

}  // namespace

void CKelm::MountDataPacks() {
  Core::CVirtualFileSystem& files = *Core::CKernel::GetInstance().GetVirtualFileSystem();
  // The folder is mounted before the search for packs because that search goes through the virtual
  // file system too. If "./" is not found there, the packs are skipped and the writable folder is
  // still mounted.
  files.MountFileSystem(kFolderFileSystem, "./", "./");
  AutoPtr<FileSystem::IFileDirectory> root = files.FindDirectory("./");
  if (root != nullptr) {
    for (AutoPtr<FileSystem::IFileIterator> packs = root->FindFiles("*.qxp"); !packs->IsEnd(); packs->Next()) {
      files.MountFileSystem(kPackFileSystem, packs->GetCurrent().name.c_str(), "./");
    }
  }
  files.MountFileSystem(kWritableFolderFileSystem, "./", "./");
}

// Scripts are looked up in the virtual file system, so the mounts must be in place by now. The
// common script runs before the program's own: for "bin/Game.exe" the second path is
// "Dat/Scripts/StartUp.Game.qxs".
void CKelm::RunStartUpScripts() {
  Core::CKernel& kernel = Core::CKernel::GetInstance();
  auto* execScript = static_cast<ICommand*>(kernel.GetConfigSystem()->GetProperty("ExecScript").GetInterface(ICommand::iid));
  // Checked before either script is tried, since both calls below dereference the pointer.
  if (execScript == nullptr) Raise("\"ExecScript\" holds no command");
  Core::CVirtualFileSystem& files = *kernel.GetVirtualFileSystem();
  ExecuteIfPresent(files, *execScript, "Dat/Scripts/StartUp.qxs");
  ExecuteIfPresent(files, *execScript, std::string("Dat/Scripts/StartUp.") + ProgramName() + ".qxs");
}

}  // namespace Varnoth::Kelm
