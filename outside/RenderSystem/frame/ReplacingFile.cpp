/*
 * Writes a file under a temporary name and renames it onto the target in Commit, so that readers
 * find either the earlier file or the complete new one. Each failure goes through Fail, which
 * records the reason and drops the temporary.
 */
#include "frame/ReplacingFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "FileReplacement.h"

namespace Varnoth::Render {

CReplacingFile::CReplacingFile(std::string target) : m_target(std::move(target)) {
  int fd = FileSystems::CreateReplacement(m_target, m_temporary);
  if (fd < 0) {
    m_temporary.clear();
    Fail("cannot be created", errno);
    return;
  }
  m_stream = fdopen(fd, "wb");
  if (m_stream == nullptr) {
    // Saved first, since close may change errno.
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
  // EINVAL means that this kind of file cannot be synced, which is not a failed write.
  if (fsync(fileno(m_stream)) != 0 && errno != EINVAL) return Fail("cannot be written", errno);
  // fclose ends the stream even when it fails, so the member is emptied first; otherwise Drop
  // would close it again.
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
