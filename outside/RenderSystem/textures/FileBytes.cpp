#include "textures/FileBytes.h"

#include "ErrorHandler.h"
#include "FileSystem.h"
#include "Kernel.h"
#include "VirtualFileSystem.h"

namespace Varnoth::Render {

bool ReadFileBytes(const char* path, std::string& bytes) {
  Core::CVirtualFileSystem* files = Core::CKernel::GetInstance().GetVirtualFileSystem();
  if (!files->ExistFile(path)) return false;
  AutoPtr<FileSystem::IFile> file = files->OpenFile(path, FileSystem::eFileRead | FileSystem::eFileBinary);
  if (file == nullptr) Raise(Format("%s cannot be opened", path));
  bytes.resize(file->GetSize());
  ULong read = bytes.empty() ? 0 : file->Read(bytes.data(), static_cast<ULong>(bytes.size()));
  if (read != bytes.size()) Raise(Format("%s: only %u of %u bytes could be read", path, read, static_cast<ULong>(bytes.size())));
  return true;
}

}  // namespace Varnoth::Render
