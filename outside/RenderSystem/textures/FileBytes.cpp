/*
 * Checks that the path exists before reading, so a missing file returns false and leaves the
 * caller's bytes as they were.
 */
#include "textures/FileBytes.h"

#include "ErrorHandler.h"
#include "FileSystem.h"
#include "Kernel.h"
#include "VirtualFileSystem.h"

namespace Varnoth::Render {

bool ReadFileBytes(const char* path, std::string& bytes) {
  Core::CVirtualFileSystem* files = Core::CKernel::GetInstance().GetVirtualFileSystem();
  if (!files->ExistFile(path)) return false;
  bytes = files->ReadWholeFile(path);
  return true;
}

}  // namespace Varnoth::Render
