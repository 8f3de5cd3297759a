#pragma once
// The registries every tools kernel object works on: one tool registry (none until InitKernel) and
// one cursor registry for the whole library. They are made when the library is loaded and
// destroyed when it is unloaded (plugin/ViewportModule.cpp).
#include <memory>

#include "tools/kernel/CursorRegistry.h"
#include "tools/kernel/ToolRegistry.h"

namespace Mirevo {

struct CToolsKernelRegistries {
  std::unique_ptr<CToolRegistry> tools;
  CCursorRegistry cursors;
};

CToolsKernelRegistries& ToolsKernelRegistries();
void CreateToolsKernelRegistries();
void DestroyToolsKernelRegistries();

}  // namespace Mirevo
