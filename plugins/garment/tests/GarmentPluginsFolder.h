#pragma once
// The viewport library and the garment plug-in registered from a folder of their own below a
// test's folder, as the program loads them.
#include <filesystem>

#include "Kernel.h"

namespace GarmentTesting {

inline void RegisterGarmentPlugins(Varnoth::Core::CKernel& kernel, const std::filesystem::path& testFolder) {
  const std::filesystem::path plugins = testFolder / "plugins";
  std::filesystem::create_directories(plugins);
  std::filesystem::create_symlink(VIEWPORT_LIBRARY, plugins / "Viewport.so");
  std::filesystem::create_symlink(GARMENT_LIBRARY, plugins / "Mirevo++.3D.so");
  kernel.RegisterDirectory(plugins.c_str());
}

}  // namespace GarmentTesting
