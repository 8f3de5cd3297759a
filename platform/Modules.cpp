#include "Platform/Modules.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace Varnoth::Platform {

namespace {

// dlopen searches the system's folders for a bare name; a name of this folder must say so.
std::string LocalPath(const char* path) {
  return std::strchr(path, '/') != nullptr ? std::string(path) : std::string("./") + path;
}

int AddLoadedModule(dl_phdr_info* info, size_t, void* list) {
  // The image starts at its lowest loaded segment, which need not lie at the load bias.
  ElfW(Addr) lowest = ~ElfW(Addr){0};
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type == PT_LOAD && info->dlpi_phdr[i].p_vaddr < lowest) lowest = info->dlpi_phdr[i].p_vaddr;
  }
  if (lowest == ~ElfW(Addr){0}) return 0;
  auto& modules = *static_cast<std::vector<LoadedModule>*>(list);
  std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
  // The program itself comes first, without a name of its own.
  if (path.empty() && modules.empty()) {
    char program[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length > 0) path.assign(program, static_cast<std::size_t>(length));
  }
  modules.push_back(LoadedModule{path, static_cast<UInt64>(info->dlpi_addr + lowest)});
  return 0;
}

}  // namespace

bool ListLoadedModules(std::vector<LoadedModule>& modules) {
  modules.clear();
  dl_iterate_phdr(AddLoadedModule, &modules);
  return !modules.empty();
}

void* LoadModule(const char* path, std::string& error) {
  void* module = dlopen(LocalPath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* why = dlerror();
    error = why != nullptr ? why : "unknown error";
  }
  return module;
}

void UnloadModule(void* module) {
  if (module != nullptr) dlclose(module);
}

void* FindExport(void* module, const char* name) {
  void* symbol = dlsym(module, name);
  if (symbol == nullptr) return nullptr;
  // dlsym also searches the module's dependencies: keep only what the module defines itself.
  link_map* map = nullptr;
  Dl_info info{};
  if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || dladdr(symbol, &info) == 0) return nullptr;
  return reinterpret_cast<ElfW(Addr)>(info.dli_fbase) == map->l_addr ? symbol : nullptr;
}

bool IsModuleLoaded(const char* path) {
  void* module = dlopen(LocalPath(path).c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (module == nullptr) return false;
  dlclose(module);
  return true;
}

bool GetCurrentDirectory(std::string& directory) {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) == nullptr) return false;
  directory = buffer;
  return true;
}

bool SetCurrentDirectory(const char* directory) { return chdir(directory) == 0; }

}  // namespace Varnoth::Platform
