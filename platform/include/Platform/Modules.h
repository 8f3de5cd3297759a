#pragma once
// Loading shared libraries and finding what they export.
#include <string>
#include <vector>

#include "VarnothTypes.h"

namespace Varnoth::Platform {

// The file-name suffix of a loadable module.
constexpr const char kModuleSuffix[] = ".so";

// Loads a module by path, binding every symbol now; null with `error` set when it cannot be loaded.
// A path without a folder names a file of the current directory, never one of the system's folders.
void* LoadModule(const char* path, std::string& error);
void UnloadModule(void* module);
// An export defined by the module itself (never one of a library the module depends on), or null.
void* FindExport(void* module, const char* name);
// True while the module at `path` is loaded in this process.
bool IsModuleLoaded(const char* path);

// One module mapped into this process: its file and the lowest address of its image.
struct LoadedModule {
  std::string path;  // the program's own file for the program; empty for the kernel's vDSO
  UInt64 baseAddress = 0;
};

// Every module of this process, the program first, in the dynamic linker's order; false when the
// list could not be read.
bool ListLoadedModules(std::vector<LoadedModule>& modules);

bool GetCurrentDirectory(std::string& directory);
bool SetCurrentDirectory(const char* directory);

}  // namespace Varnoth::Platform
