#include "textures/ImageHost.h"

#include "ErrorHandler.h"
#include "Image/ImageFactory.h"
#include "Kernel.h"
#include "MemoryManager.h"
#include "textures/FileBytes.h"

namespace Varnoth::Render {

namespace {

// A file the file system cannot read is the image's error, not the caller's.
bool OpenThroughFileSystem(const char* file, std::string& bytes, std::string& error) {
  try {
    return ReadFileBytes(file, bytes);
  } catch (const Core::CException& e) {
    error = e.GetDescription();
    return false;
  }
}

// What the heap can still hand out in one block: the image library gives the pixels half of it, and
// refuses a decoder that would need more than all of it at its peak.
std::uint64_t HeapBytesToSpare() {
  Core::CMemoryManager* heap = Core::CKernel::GetInstance().GetMemoryManager();
  return heap != nullptr ? heap->GetLargestAllocatable() : UINT32_MAX;
}

int g_hosts = 0;

}  // namespace

void HostImageLibrary() {
  ++g_hosts;
  Image::CImageFactory::SetFileOpener(&OpenThroughFileSystem);
  Image::CImageFactory::SetSpareBytes(&HeapBytesToSpare);
}

void LeaveImageLibrary() {
  if (--g_hosts == 0) Image::CImageFactory::SetSpareBytes(nullptr);
}

}  // namespace Varnoth::Render
