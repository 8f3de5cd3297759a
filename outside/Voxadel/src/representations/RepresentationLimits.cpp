/*
 * Reads a whole file of the virtual file system into a string, comparing its size with the
 * caller's limit before the buffer is made.
 */
#include "representations/RepresentationLimits.h"

#include "ErrorHandler.h"
#include "FileSystem.h"
#include "IFile.h"
#include "Kernel.h"
#include "VirtualFileSystem.h"

namespace Varnoth::Voxadel::RepresentationLimits {

std::string ReadFileWithin(const std::string& path, ULong limit, const std::string& where) {
  Core::CVirtualFileSystem* files = Core::CKernel::GetInstance().GetVirtualFileSystem();
  AutoPtr<FileSystem::IFile> file;
  if (files != nullptr && files->ExistFile(path.c_str()))
    file = files->OpenFile(path.c_str(), FileSystem::eFileRead | FileSystem::eFileBinary);
  if (file == nullptr) Raise((where + path + ": file not found").c_str());
  const ULong size = file->GetSize();
  if (size > limit) {
    Raise((where + path + ": " + std::to_string(size) + " bytes, more than the " + std::to_string(limit) +
           " such a file may hold").c_str());
  }
  std::string bytes(size, '\0');
  // One Read may return fewer bytes than asked, so the loop goes on from `total` until the buffer
  // is full. A read of zero bytes is an error, since it would otherwise repeat for ever.
  for (std::size_t total = 0; total < bytes.size();) {
    const ULong read = file->Read(bytes.data() + total, static_cast<ULong>(bytes.size() - total));
    if (read == 0) Raise((where + path + ": the file ends before its size").c_str());
    total += read;
  }
  return bytes;
}

}  // namespace Varnoth::Voxadel::RepresentationLimits
