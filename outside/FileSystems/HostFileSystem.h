#pragma once
// A folder of the disk as a file system. Each path component is matched without regard to letter
// case (an exact match first), both separators are accepted, and no path leaves the folder.
#include <string>

#include "FileSystem.h"

namespace Varnoth::FileSystems {

class CHostFileSystem : public CObject<CBaseObject, FileSystem::IFileSystem> {
public:
  explicit CHostFileSystem(ULong implID) : m_implID(implID) {}
  const char* GetName() override { return "HostFileSystem"; }
  ULong GetImplID() override { return m_implID; }

  void Reserved1() override {}
  const char* GetRoot() override { return m_rootName.c_str(); }
  bool Mount(const char* source) override;
  void Reserved4() override {}
  const char* GetSystemPath(const char* virtualPath, const char* mountPoint) override;
  bool ExistFile(const char* systemPath) override;
  AutoPtr<FileSystem::IFile> OpenFile(const char* systemPath, ULong mode) override;
  AutoPtr<FileSystem::IFileDirectory> FindDirectory(const char* systemPath) override;

private:
  ULong m_implID;
  std::string m_rootName;  // the source as mounted, normalised
  std::string m_root;      // the folder's real path
  std::string m_systemPath;
};

// A folder that data is read from.
class CDataFolder : public CHostFileSystem {
public:
  static constexpr ULong implID = 500;
  static constexpr const char* category = "FileSystem";
  static constexpr const char* className = "FileSystems::CDataFolder";
  CDataFolder() : CHostFileSystem(implID) {}
};

// A folder that the program writes to.
class CWritableFolder : public CHostFileSystem {
public:
  static constexpr ULong implID = 65583;
  static constexpr const char* category = "FileSystem";
  static constexpr const char* className = "FileSystems::CWritableFolder";
  CWritableFolder() : CHostFileSystem(implID) {}
};

// The path under a mount point, for file systems mounted there; "/" (a path that names nothing)
// for a virtual path outside it.
std::string PathUnderMountPoint(const char* virtualPath, const char* mountPoint);

}  // namespace Varnoth::FileSystems
