#include "FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

namespace Varnoth::FileSystems {

namespace {

// Whatever a new file gets: the system applies the umask (and a folder's default access lists).
constexpr mode_t kNewFileMode = 0666;
constexpr int kMostAttempts = 100;

// A name no other writer is likely to pick: the process, a counter and the clock.
std::string TemporaryName(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".%d.%u.%llx~", static_cast<int>(getpid()), counter++,
                static_cast<unsigned long long>(now));
  return target + suffix;
}

}  // namespace

int CreateReplacement(const std::string& target, std::string& temporary) {
  for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
    temporary = TemporaryName(target);
    // Never follows or reuses what is there: a name taken meanwhile is tried again.
    int handle = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (handle < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    // A file system without permissions refuses this, and has none to keep.
    struct stat earlier {};
    if (stat(target.c_str(), &earlier) == 0) fchmod(handle, earlier.st_mode & 07777);
    return handle;
  }
  return -1;
}

bool FinishReplacement(int handle, bool written, const std::string& temporary, const std::string& target) {
  bool whole = written && (fsync(handle) == 0 || errno == EINVAL);
  whole = close(handle) == 0 && whole;
  if (whole) whole = rename(temporary.c_str(), target.c_str()) == 0;
  if (!whole) unlink(temporary.c_str());
  return whole;
}

}  // namespace Varnoth::FileSystems
