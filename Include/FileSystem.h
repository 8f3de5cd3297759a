#pragma once
// What the virtual file system asks of a mounted file system, and the directory listings both of
// them hand out.
#include <string>

#include "BaseObject.h"
#include "IFile.h"

namespace Varnoth::FileSystem {

// Open-mode bits of OpenFile and CreateFile.
enum OpenMode : ULong {
  eFileRead = 0x01,
  eFileWrite = 0x02,
  eFileText = 0x04,
  eFileBinary = 0x08,
  eFileAppend = 0x10,
  eFileTruncate = 0x20,
};

class IFileIterator : public ICommon {
public:
  static constexpr Long iid = 591584;
  virtual FileDescription GetCurrent() = 0;
  virtual void Next() = 0;
  virtual bool IsEnd() = 0;

protected:
  ~IFileIterator() = default;
};

class IFileDirectory;

class IDirectoryIterator : public ICommon {
public:
  static constexpr Long iid = 402924;
  virtual FileDescription GetCurrent() = 0;
  // Borrowed: no reference is added.
  virtual IFileDirectory* GetCurrentDirectory() = 0;
  virtual void Next() = 0;
  virtual bool IsEnd() = 0;

protected:
  ~IDirectoryIterator() = default;
};

class IFileDirectory : public ICommon {
public:
  static constexpr Long iid = 905518;
  virtual FileDescription GetDescription() = 0;
  // The empty pattern and "*" list every entry.
  virtual AutoPtr<IDirectoryIterator> FindDirectories(const char* pattern) = 0;
  virtual AutoPtr<IFileIterator> FindFiles(const char* pattern) = 0;

protected:
  ~IFileDirectory() = default;
};

// A mounted store of files: a folder of the disk or a data pack. The slots follow the outside
// file systems' table, including the two the engine never calls.
class IFileSystem : public ICommon {
public:
  static constexpr Long iid = 6;

  virtual void Reserved1() = 0;
  // What the file system was mounted on, as NormalizeDirectoryPath writes it.
  virtual const char* GetRoot() = 0;
  // Attaches the file system to its source; raises when the source cannot be used.
  virtual bool Mount(const char* source) = 0;
  virtual void Reserved4() = 0;
  // The file system's own path for a virtual path under the given normalised mount point.
  virtual const char* GetSystemPath(const char* virtualPath, const char* mountPoint) = 0;
  virtual bool ExistFile(const char* systemPath) = 0;
  // The opened file, or null when it cannot be opened in that mode.
  virtual AutoPtr<IFile> OpenFile(const char* systemPath, ULong mode) = 0;
  virtual AutoPtr<IFileDirectory> FindDirectory(const char* systemPath) = 0;

protected:
  ~IFileSystem() = default;
};

// The key of a mount: texts compare without regard to letter case.
struct FileSystemMountKey {
  ULong implID = 0;
  std::string rootName;
  std::string mountPoint;

  bool operator<(const FileSystemMountKey& other) const;
};

// Backslashes become slashes, a directory path ends in a slash, and a leading "./" is dropped
// from anything longer: "" stays "", "./" stays "./", "Dat\Scripts" becomes "Dat/Scripts/".
std::string NormalizeDirectoryPath(const char* path);

// "*" stands for any run of characters, "?" for one; ASCII letters match in either case.
bool MatchPattern(const char* pattern, const char* name);

// Names compare with ASCII letters folded, the same everywhere whatever the locale.
int CompareNames(const char* a, const char* b);

struct NameLess {
  bool operator()(const std::string& a, const std::string& b) const { return CompareNames(a.c_str(), b.c_str()) < 0; }
};

// True when a path has a ".." component, with either separator: such a path could leave the
// folder it is resolved under, and is treated as naming nothing.
bool HasParentComponent(const char* path);

// True when a path is absolute or has a ".." component: it names nothing in a file system.
bool LeavesItsRoot(const char* path);

// True when a path is empty or ends with a separator: it can name a folder but no file.
bool NamesOnlyAFolder(const char* path);

}  // namespace Varnoth::FileSystem
