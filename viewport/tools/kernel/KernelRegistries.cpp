/*
 * Holds the library's one set of registries behind a single pointer, which create fills and
 * destroy empties.
 */
#include "tools/kernel/KernelRegistries.h"

#include "ErrorHandler.h"

namespace Mirevo {

namespace {

CToolsKernelRegistries* g_registries = nullptr;

}  // namespace

CToolsKernelRegistries& ToolsKernelRegistries() {
  if (g_registries == nullptr) Varnoth::Raise("The tools kernel's registries are used before the viewport library made them");
  return *g_registries;
}

void CreateToolsKernelRegistries() {
  // A repeated call keeps the existing registries and their contents.
  if (g_registries == nullptr) g_registries = new CToolsKernelRegistries;
}

void DestroyToolsKernelRegistries() {
  delete g_registries;
  // Access after this raises again.
  g_registries = nullptr;
}

}  // namespace Mirevo
