// The GUI's image files.
#include "files/ImageFiles.h"

#include "ErrorHandler.h"
#include "Image/ImageFactory.h"
#include "Kernel.h"
#include "VirtualFileSystem.h"

namespace Varnoth::Wexel {

namespace {

// The virtual file system of the running kernel, looked up at each read: kernels come and go.
bool ReadThroughVirtualFileSystem(const char* file, std::string& bytes, std::string& error) {
  Core::CVirtualFileSystem* vfs = Core::CKernel::GetInstance().GetVirtualFileSystem();
  if (vfs == nullptr || !vfs->ExistFile(file)) return false;
  try {
    bytes = vfs->ReadWholeFile(file);
  } catch (const Core::CException& failure) {
    error = failure.GetDescription();
    return false;
  }
  return true;
}

}  // namespace

// The opener is set at each load, not once: another library may have pointed it at code of its own
// since, which may be unloaded by now.
bool LoadImageFile(const std::string& path, Image::CImage& image, std::string& reason) {
  Image::CImageFactory::SetFileOpener(ReadThroughVirtualFileSystem);
  return Image::CImageFactory::LoadImage(path.c_str(), image, true, &reason) == Image::CImageFactory::kLoaded;
}

}  // namespace Varnoth::Wexel
