#include "VarnothEngine/KernelLoader.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "Kernel.h"

namespace {

constexpr const char kCoreFile[] = "VarnothEngine/Core.so";
constexpr const char kCoreName[] = "Core.so";

void* g_core = nullptr;

// Opened by full path: a bare name would search the system's folders.
std::string CorePath() {
  char directory[4096];
  if (getcwd(directory, sizeof directory) == nullptr) return kCoreFile;
  return std::string(directory) + "/" + kCoreFile;
}

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool known = false;
};

FileIdentity IdentityOf(const char* path) {
  struct stat status {};
  if (stat(path, &status) != 0) return {};
  return {status.st_dev, status.st_ino, true};
}

bool IsCoreFileName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return std::strcmp(slash != nullptr ? slash + 1 : path, kCoreName) == 0;
}

// True when a Core.so other than `wanted` is mapped into the process.
bool AnotherCoreIsLoaded(const FileIdentity& wanted) {
  struct Search {
    FileIdentity wanted;
    bool found = false;
  } search{wanted};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* search = static_cast<Search*>(data);
        if (info->dlpi_name == nullptr || !IsCoreFileName(info->dlpi_name)) return 0;
        FileIdentity loaded = IdentityOf(info->dlpi_name);
        if (!loaded.known || loaded.device != search->wanted.device || loaded.inode != search->wanted.inode) {
          search->found = true;
        }
        return 0;
      },
      &search);
  return search.found;
}

// The Core already in the process when it is this file (the launcher links it), else a newly
// loaded one; null when that would make a second Core.
void* OpenCore(const std::string& path) {
  FileIdentity wanted = IdentityOf(path.c_str());
  if (!wanted.known) return nullptr;
  if (void* loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD)) return loaded;
  if (AnotherCoreIsLoaded(wanted)) return nullptr;
  return dlopen(path.c_str(), RTLD_NOW);
}

}  // namespace

extern "C" Varnoth::Core::IKernel* LoadVarnothKernel() {
  if (g_core == nullptr) g_core = OpenCore(CorePath());
  if (g_core == nullptr) return nullptr;
  using GetKernelFunction = Varnoth::Core::CKernel* (*)();
  auto getKernel = reinterpret_cast<GetKernelFunction>(dlsym(g_core, "GetKernel"));
  if (getKernel == nullptr) {
    UnloadVarnothKernel();
    return nullptr;
  }
  return getKernel();
}

extern "C" int UnloadVarnothKernel() {
  if (g_core != nullptr) dlclose(g_core);
  g_core = nullptr;
  return 0;
}
