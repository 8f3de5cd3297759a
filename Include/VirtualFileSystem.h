#pragma once
// The one virtual file system: mounted file systems merged into one tree of virtual paths, with
// linked directories and listings filtered by wildcard patterns.
#include <map>
#include <string>
#include <vector>

#include "BaseObject.h"
#include "FileSystem.h"
#include "ICommand.h"

namespace Varnoth::Core {

class CVirtualFileDirectory;

using MountTable = std::map<FileSystem::FileSystemMountKey, AutoPtr<FileSystem::IFileSystem>>;
// A position in the mount table; mounts are never removed, so it stays valid.
using MountReference = MountTable::const_iterator;

struct VirtualFileEntry {
  FileSystem::FileDescription description;
  MountReference mount;
};

using SubdirectoryTable = std::map<std::string, AutoPtr<CVirtualFileDirectory>, FileSystem::NameLess>;
using FileTable = std::map<std::string, VirtualFileEntry, FileSystem::NameLess>;

class CVirtualFileDirectory : public CObject<CBaseObject, FileSystem::IFileDirectory> {
public:
  static constexpr ULong implID = 383240;

  // The root: all three texts empty.
  CVirtualFileDirectory() = default;
  // A directory `name` inside the directory whose path is `parentPath`.
  CVirtualFileDirectory(const std::string& name, const std::string& parentPath);
  const char* GetName() override { return "VirtualFileDirectory"; }
  ULong GetImplID() override { return implID; }

  FileSystem::FileDescription GetDescription() override { return m_description; }
  AutoPtr<FileSystem::IDirectoryIterator> FindDirectories(const char* pattern) override;
  AutoPtr<FileSystem::IFileIterator> FindFiles(const char* pattern) override;

  // The directory this one stands for, following every link.
  CVirtualFileDirectory* LinkTarget();

  FileSystem::FileDescription m_description;
  CVirtualFileDirectory* m_link = nullptr;  // not counted: the tree owns both ends
  bool m_mounted = false;
  SubdirectoryTable m_subdirectories;
  FileTable m_files;

private:
  // The link target, gathered from the file systems when it has not been yet.
  CVirtualFileDirectory* MountedTarget();
};

class CVirtualFileIterator : public CObject<CBaseObject, FileSystem::IFileIterator> {
public:
  static constexpr ULong implID = 503571;
  CVirtualFileIterator(CVirtualFileDirectory* directory, const char* pattern);
  const char* GetName() override { return "VirtualFileIterator"; }
  ULong GetImplID() override { return implID; }
  FileSystem::FileDescription GetCurrent() override { return m_position->second.description; }
  void Next() override;
  bool IsEnd() override { return m_position == m_directory->m_files.end(); }

private:
  AutoPtr<CVirtualFileDirectory> m_directory;  // keeps the table alive while it is walked
  FileTable::const_iterator m_position;
  std::string m_pattern;
  bool m_filter;
};

class CVirtualFileDirectoryIterator : public CObject<CBaseObject, FileSystem::IDirectoryIterator> {
public:
  static constexpr ULong implID = 433808;
  CVirtualFileDirectoryIterator(CVirtualFileDirectory* directory, const char* pattern);
  const char* GetName() override { return "VirtualFileDirectoryIterator"; }
  ULong GetImplID() override { return implID; }
  FileSystem::FileDescription GetCurrent() override { return m_position->second->GetDescription(); }
  FileSystem::IFileDirectory* GetCurrentDirectory() override { return m_position->second.Get(); }
  void Next() override;
  bool IsEnd() override { return m_position == m_directory->m_subdirectories.end(); }

private:
  AutoPtr<CVirtualFileDirectory> m_directory;
  SubdirectoryTable::const_iterator m_position;
  std::string m_pattern;
  bool m_filter;
};

class CFileSystemMountIterator : public CBaseObject {
public:
  explicit CFileSystemMountIterator(const MountTable* table) : m_table(table), m_position(table->begin()) {}
  const char* GetName() override { return "FileSystemMountIterator"; }

private:
  const MountTable* m_table;
  MountReference m_position;
};

class CVirtualFileSystem : public CObject<CBaseObject, ICommand> {
public:
  CVirtualFileSystem();
  ~CVirtualFileSystem() override;
  CVirtualFileSystem(const CVirtualFileSystem&) = delete;
  CVirtualFileSystem& operator=(const CVirtualFileSystem&) = delete;
  const char* GetName() override { return "VirtualFileSystem"; }

  void Init();
  void Shutdown();

  void MountFileSystem(ULong implID, const char* source, const char* mountPoint);
  // Mounts stay until the file system is destroyed.
  void UnMountFileSystem(ULong implID, const char* rootName, const char* mountPoint);
  AutoPtr<CFileSystemMountIterator> EnumFileSystemMounts();
  FileSystem::IFileSystem* GetFileSystemMount(ULong implID, const char* rootName, const char* mountPoint);

  bool ExistFile(const char* path);
  bool ExistFile(const char* path, FileSystem::IFileSystem*& fileSystem);
  AutoPtr<FileSystem::IFile> OpenFile(const char* path, ULong mode);
  // The path under which the tree keeps a file, the same however `path` spells it (letter case,
  // either separator, linked directories); empty when no mount has the file.
  std::string GetFilePath(const char* path);
  // Every byte of a file, or "Can't open %s, file not found" when no mount can open it (a file
  // listed earlier may be gone since), "Can't read %s" when it ends before its size, and an error
  // before anything is allocated for a file larger than the engine heap can still hand out.
  std::string ReadWholeFile(const char* path);
  AutoPtr<FileSystem::IFile> CreateFile(const char* path, ULong mode, ULong implID, const char* source,
                                        const char* mountPoint);
  AutoPtr<FileSystem::IFileDirectory> FindDirectory(const char* path);

  void LinkDirectory(const char* virtualDirectory, const char* realDirectory);
  void UnLinkDirectory(const char* virtualDirectory);

  void Exec(const char* line) override;

protected:
  friend class CVirtualFileDirectory;
  // Gathers a directory's entries from every file system, in mount order.
  void MountDirectory(CVirtualFileDirectory* directory);

private:
  bool ExistFile(const char* path, MountReference& mount, std::string& treePath);
  bool GetFileSystemMount(ULong implID, const char* rootName, const char* mountPoint, MountReference& mount);
  AutoPtr<FileSystem::IFile> OpenThrough(MountReference mount, const std::string& treePath, ULong mode);

  CVirtualFileDirectory* FindDirectory(const char* path, std::string& directoryPath, std::string& finalName, bool create,
                                       bool mount);
  CVirtualFileDirectory* FindAndMountDirectory(const char* path);
  void MountDirectory(CVirtualFileDirectory* directory, FileSystem::IFileDirectory* systemDirectory,
                      MountReference mount);
  void ResetMount(CVirtualFileDirectory* directory);
  bool AddFile(const char* path, const MountReference& mount, std::string& treePath);
  bool AddFile(CVirtualFileDirectory* directory, const std::string& name, const MountReference& mount);
  // The file system's directory for a virtual directory path, or null.
  AutoPtr<FileSystem::IFileDirectory> SystemDirectory(MountReference mount, const std::string& path);

  MountTable m_mounts;
  CVirtualFileDirectory* m_root = nullptr;
  FileSystem::FileSystemMountKey m_lookupKey;
};

// "Dat/Scripts/StartUp.qxs" -> directories {"Dat", "Scripts"}, final name "StartUp.qxs".
void SplitPath(const char* path, std::vector<std::string>& directories, std::string& finalName);

}  // namespace Varnoth::Core
