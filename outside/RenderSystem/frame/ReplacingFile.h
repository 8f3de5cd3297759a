#pragma once
// A stream over the file systems' replacement of a file (FileReplacement.h): written beside its
// target and put in its place only once complete, with the target's permissions, and each failing
// step reported with the system's reason.
#include <cstdio>
#include <string>

namespace Varnoth::Render {

class CReplacingFile {
public:
  explicit CReplacingFile(std::string target);
  // Drops the temporary file unless it took the target's place.
  ~CReplacingFile();
  CReplacingFile(const CReplacingFile&) = delete;
  CReplacingFile& operator=(const CReplacingFile&) = delete;

  // Null when the temporary file cannot be made; Error() tells why.
  std::FILE* Stream() const { return m_stream; }
  const std::string& Error() const { return m_error; }
  // Flushes, syncs and closes the temporary file, then renames it onto the target; false with
  // Error() filled when any step fails, and the target untouched.
  bool Commit();

private:
  void Drop();
  // Keeps the error naming the target, the step and the system's reason, and drops the temporary.
  bool Fail(const char* step, int error);

  std::string m_target;
  std::string m_temporary;
  std::FILE* m_stream = nullptr;
  std::string m_error;
};

}  // namespace Varnoth::Render
