#include "HostFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ErrorHandler.h"
#include "FileReplacement.h"
#include "ListedDirectory.h"

namespace Varnoth::FileSystems {

using namespace FileSystem;

namespace {

std::vector<std::string> Components(const char* path) {
  std::vector<std::string> parts;
  std::string part;
  for (const char* c = path;; ++c) {
    if (*c == '\0' || *c == '/' || *c == '\\') {
      if (!part.empty() && part != ".") parts.push_back(part);
      part.clear();
      if (*c == '\0') return parts;
    } else {
      part += *c;
    }
  }
}

bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` named `name`: the exact name when there is one, else the first that
// differs only in letter case; empty when there is none.
std::string FindEntry(const std::string& folder, const std::string& name) {
  if (Exists(folder + "/" + name)) return name;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return std::string();
  std::string found;
  while (dirent* entry = readdir(dir)) {
    if (CompareNames(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

bool IsUnder(const std::string& path, const std::string& root) {
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

// Resolves a system path under the mounted folder. With `newLeaf` the last component may be
// missing (a file about to be created). Empty when the path names nothing or would leave the folder.
std::string Resolve(const std::string& root, const char* systemPath, bool newLeaf) {
  if (LeavesItsRoot(systemPath)) return std::string();
  std::vector<std::string> parts = Components(systemPath);
  std::string current = root;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string entry = FindEntry(current, parts[i]);
    if (entry.empty()) {
      if (!newLeaf || i + 1 != parts.size()) return std::string();
      entry = parts[i];
    }
    current += "/" + entry;
  }
  // A link inside the folder must not lead out of it.
  std::string real = RealPath(Exists(current) ? current : current.substr(0, current.rfind('/')));
  return IsUnder(real, root) ? current : std::string();
}

// A symbolic link is listed only when it leads to something inside the folder.
bool StaysInside(const std::string& path, const std::string& root) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return false;
  return !S_ISLNK(info.st_mode) || IsUnder(RealPath(path), root);
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FileDescription DescribeFile(const char* systemPath) {
  std::string path = systemPath;
  std::size_t slash = path.find_last_of("/\\");
  std::string location = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  return FileDescription{path.substr(location.size()), location, path};
}

// An open file of the disk. A file being replaced is written beside its target and takes its
// place only when Close has written, synced and renamed it without a fault, so the earlier file
// survives a crash, a full disk, a failed rename and a save that is dropped half-way.
class CHostFile : public CObject<CBaseObject, IFile> {
public:
  CHostFile(int fd, FileDescription description, std::string replacing = std::string(), std::string temporary = std::string())
      : m_fd(fd), m_description(std::move(description)), m_target(std::move(replacing)), m_temporary(std::move(temporary)) {}
  ~CHostFile() override {
    if (m_fd < 0) return;
    // Never closed: whatever was written is abandoned.
    if (m_target.empty()) {
      close(m_fd);
    } else {
      FinishReplacement(m_fd, false, m_temporary, m_target);
    }
  }
  const char* GetName() override { return "HostFile"; }

  FileDescription GetDescription() override { return m_description; }
  ULong GetSize() override {
    struct stat info {};
    return fstat(m_fd, &info) == 0 ? static_cast<ULong>(info.st_size) : 0;
  }
  void Reserved3() override {}
  void Reserved4() override {}
  void Reserved5() override {}
  ULong Read(void* buffer, ULong bytes) override { return Transfer(bytes, [&](ULong done, ULong left) {
      return read(m_fd, static_cast<char*>(buffer) + done, left); }); }
  ULong Write(const void* buffer, ULong bytes) override {
    ULong written = Transfer(bytes, [&](ULong done, ULong left) {
      return write(m_fd, static_cast<const char*>(buffer) + done, left);
    });
    m_failed |= written < bytes;
    return written;
  }
  // Writes go straight to the system, so completing the file is syncing, closing and renaming it.
  bool Close() override {
    if (m_fd < 0) return !m_failed;
    bool whole;
    if (m_target.empty()) {
      whole = !m_failed && (fsync(m_fd) == 0 || errno == EINVAL);
      whole = close(m_fd) == 0 && whole;
    } else {
      whole = FinishReplacement(m_fd, !m_failed, m_temporary, m_target);
    }
    m_fd = -1;
    m_failed = !whole;
    return whole;
  }

private:
  template <class Step>
  static ULong Transfer(ULong bytes, Step step) {
    ULong done = 0;
    while (done < bytes) {
      ssize_t moved = step(done, bytes - done);
      if (moved < 0 && errno == EINTR) continue;
      if (moved <= 0) break;
      done += static_cast<ULong>(moved);
    }
    return done;
  }

  int m_fd;
  FileDescription m_description;
  std::string m_target;
  std::string m_temporary;
  bool m_failed = false;
};

AutoPtr<IFile> Adopt(CHostFile* file) {
  AutoPtr<IFile> held(file);
  file->Release();
  return held;
}

AutoPtr<IFile> OpenForReading(const std::string& path, const char* systemPath) {
  if (!IsRegularFile(path)) return AutoPtr<IFile>();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return fd < 0 ? AutoPtr<IFile>() : Adopt(new CHostFile(fd, DescribeFile(systemPath)));
}

AutoPtr<IFile> OpenForAppending(const std::string& path, const char* systemPath) {
  // A new file gets the usual mode under the user's umask.
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  return fd < 0 ? AutoPtr<IFile>() : Adopt(new CHostFile(fd, DescribeFile(systemPath)));
}

// Writing without appending replaces the whole file once the writer is done.
AutoPtr<IFile> OpenForReplacing(const std::string& path, const char* systemPath) {
  std::string temporary;
  int fd = CreateReplacement(path, temporary);
  if (fd < 0) return AutoPtr<IFile>();
  return Adopt(new CHostFile(fd, DescribeFile(systemPath), path, temporary));
}

}  // namespace

std::string PathUnderMountPoint(const char* virtualPath, const char* mountPoint) {
  std::string point = mountPoint != nullptr ? mountPoint : "";
  std::string path = virtualPath != nullptr ? virtualPath : "";
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (point.empty() || point == "./") return path;
  if (path.size() < point.size() || CompareNames(path.substr(0, point.size()).c_str(), point.c_str()) != 0) return "/";
  return path.substr(point.size());
}

bool CHostFileSystem::Mount(const char* source) {
  m_root = RealPath(source);
  if (m_root.empty() || !IsFolder(m_root)) {
    Raise(Format("Can't mount %s, folder not found", source));
  }
  m_rootName = NormalizeDirectoryPath(source);
  return true;
}

const char* CHostFileSystem::GetSystemPath(const char* virtualPath, const char* mountPoint) {
  m_systemPath = PathUnderMountPoint(virtualPath, mountPoint);
  return m_systemPath.c_str();
}

bool CHostFileSystem::ExistFile(const char* systemPath) {
  std::string path = Resolve(m_root, systemPath, false);
  return !path.empty() && IsRegularFile(path);
}

AutoPtr<IFile> CHostFileSystem::OpenFile(const char* systemPath, ULong mode) {
  bool writing = (mode & eFileWrite) != 0;
  std::string path = Resolve(m_root, systemPath, writing);
  if (path.empty()) return AutoPtr<IFile>();
  if (!writing) return OpenForReading(path, systemPath);
  // Only a file is written: a save that named a folder would be lost in its place.
  if (NamesOnlyAFolder(systemPath) || (Exists(path) && !IsRegularFile(path))) return AutoPtr<IFile>();
  if ((mode & eFileAppend) != 0) return OpenForAppending(path, systemPath);
  return OpenForReplacing(path, systemPath);
}

AutoPtr<IFileDirectory> CHostFileSystem::FindDirectory(const char* systemPath) {
  std::string path = Resolve(m_root, systemPath, false);
  DIR* dir = path.empty() ? nullptr : opendir(path.c_str());
  if (dir == nullptr) return AutoPtr<IFileDirectory>();
  std::vector<std::string> folders, files;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    std::string entryPath = path + "/" + name;
    if (name == "." || name == ".." || !StaysInside(entryPath, m_root)) continue;
    (IsFolder(entryPath) ? folders : files).push_back(name);
  }
  closedir(dir);
  std::string directoryPath = systemPath;
  for (char& c : directoryPath) {
    if (c == '\\') c = '/';
  }
  if (!directoryPath.empty() && directoryPath.back() != '/') directoryPath += '/';
  AutoPtr<IFileDirectory> directory(new CListedDirectory(directoryPath, std::move(folders), std::move(files)));
  directory->Release();
  return directory;
}

}  // namespace Varnoth::FileSystems
