/*
 * Gathers facts about the running system: kernel names, user, host name and distribution text. The
 * functions share no state and can be called in any order. A failure shows in the result, as false
 * or an empty string, except that the user name falls back to the numeric id.
 */
#include "Platform/SystemIdentity.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <vector>

namespace Varnoth::Platform {

// On failure `identity` keeps what the caller put there.
bool GetKernelIdentity(KernelIdentity& identity) {
  utsname names{};
  if (uname(&names) != 0) return false;
  identity.systemName = names.sysname;
  identity.release = names.release;
  identity.machine = names.machine;
  return true;
}

std::string GetUserName() {
  uid_t user = geteuid();
  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  // The system may name no size and return -1, hence the fallback. The buffer holds the strings
  // that `found` points to, so it must live until the name is copied.
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A missing entry is no error to getpwuid_r: it returns 0 and leaves `found` null.
  if (getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) return found->pw_name;
  return std::to_string(user);
}

std::string GetComputerName() {
  char name[HOST_NAME_MAX + 1] = "";
  if (gethostname(name, sizeof name) != 0) return std::string();
  // A name cut to fit may arrive without its terminator.
  name[HOST_NAME_MAX] = '\0';
  return name;
}

std::string ReadOsRelease() {
  // The distribution's file, then the vendor default that it may override.
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream file(path);
    // The first file that opens decides, even if it is empty.
    if (!file) continue;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  return std::string();
}

}  // namespace Varnoth::Platform
