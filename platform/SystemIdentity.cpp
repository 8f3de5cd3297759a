#include "Platform/SystemIdentity.h"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>

namespace Varnoth::Platform {

bool GetKernelIdentity(KernelIdentity& identity) {
  utsname names{};
  if (uname(&names) != 0) return false;
  identity.systemName = names.sysname;
  identity.release = names.release;
  identity.machine = names.machine;
  return true;
}

std::string ReadOsRelease() {
  // The distribution's file, then the vendor default that it may override.
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream file(path);
    if (!file) continue;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  return std::string();
}

}  // namespace Varnoth::Platform
