/*
 * Judges an image by its dimensions alone, first each side, then four bytes a pixel against half
 * the heap's largest allocatable block.
 */
#include "textures/ImageSize.h"

#include "Kernel.h"
#include "MemoryManager.h"

namespace Varnoth::Render {

namespace {

constexpr std::uint64_t kMegabyte = 1 << 20;

std::uint64_t HeapBytesToSpare() {
  Core::CMemoryManager* heap = Core::CKernel::GetInstance().GetMemoryManager();
  return heap != nullptr ? heap->GetLargestAllocatable() / 2 : UINT32_MAX;
}

}  // namespace

bool CheckImageSize(std::uint64_t width, std::uint64_t height, std::string& why) {
  auto size = [&] { return std::to_string(width) + " by " + std::to_string(height) + " pixels"; };
  // Checked before multiplying: huge sides could wrap the 64-bit product to a small one that
  // passes.
  if (width > kLargestImageSide || height > kLargestImageSide) {
    why = size() + ": more than " + std::to_string(kLargestImageSide) + " a side";
    return false;
  }
  std::uint64_t bytes = width * height * 4;
  std::uint64_t spare = HeapBytesToSpare();
  if (bytes > spare) {
    // Need rounds up and spare down, so the two never print equal: 1048577 bytes against 1048576
    // reads 2 MB against 1.
    why = size() + " need " + std::to_string((bytes + kMegabyte - 1) / kMegabyte) + " MB, more than the engine heap can spare (" +
          std::to_string(spare / kMegabyte) + " MB)";
    return false;
  }
  return true;
}

}  // namespace Varnoth::Render
