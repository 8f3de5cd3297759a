#include "frame/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

namespace Varnoth::Render {

namespace {

constexpr int kNameTries = 100;

// Made with O_EXCL under a fresh name: the umask applies to the mode, as for any new file.
int CreateBeside(const std::string& target, mode_t mode, std::string& temporary) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    temporary = target + ".";
    for (int i = 0; i < 6; ++i) temporary += kLetters[random() % (sizeof kLetters - 1)];
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

CReplacingFile::CReplacingFile(std::string target) : m_target(std::move(target)) {
  struct stat replaced {};
  bool replacing = stat(m_target.c_str(), &replaced) == 0;
  int fd = CreateBeside(m_target, 0666, m_temporary);
  if (fd < 0) {
    m_temporary.clear();
    Fail("cannot be created", errno);
    return;
  }
  // The umask may have taken permissions the replaced file had.
  if (replacing && fchmod(fd, replaced.st_mode & 07777) != 0) {
    int error = errno;
    close(fd);
    Fail("cannot keep its permissions", error);
    return;
  }
  m_stream = fdopen(fd, "wb");
  if (m_stream == nullptr) {
    int error = errno;
    close(fd);
    Fail("cannot be written", error);
  }
}

CReplacingFile::~CReplacingFile() { Drop(); }

bool CReplacingFile::Commit() {
  if (m_stream == nullptr) return false;
  errno = 0;
  if (std::fflush(m_stream) != 0 || std::ferror(m_stream)) return Fail("cannot be written", errno);
  if (fsync(fileno(m_stream)) != 0 && errno != EINVAL) return Fail("cannot be written", errno);
  std::FILE* stream = std::exchange(m_stream, nullptr);
  if (std::fclose(stream) != 0) return Fail("cannot be closed", errno);
  if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0) return Fail("cannot take the earlier file's place", errno);
  m_temporary.clear();
  return true;
}

bool CReplacingFile::Fail(const char* step, int error) {
  m_error = m_target + ": " + step + (error != 0 ? std::string(" (") + std::strerror(error) + ")" : std::string());
  Drop();
  return false;
}

void CReplacingFile::Drop() {
  if (m_stream != nullptr) std::fclose(std::exchange(m_stream, nullptr));
  if (!m_temporary.empty()) unlink(m_temporary.c_str());
  m_temporary.clear();
}

}  // namespace Varnoth::Render
