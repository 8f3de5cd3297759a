#pragma once
// A data pack as a read-only file system: its index is read when it is mounted, and each file's
// bytes are read from the pack when the file is opened.
#include <map>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "PackFormat.h"

namespace Varnoth::FileSystems {

class CPackFileSystem : public CObject<CBaseObject, FileSystem::IFileSystem> {
public:
  static constexpr ULong implID = 501;
  static constexpr const char* category = "FileSystem";
  static constexpr const char* className = "FileSystems::CDataPack";

  const char* GetName() override { return "PackFileSystem"; }
  ULong GetImplID() override { return implID; }

  void Reserved1() override {}
  const char* GetRoot() override { return m_rootName.c_str(); }
  bool Mount(const char* source) override;
  void Reserved4() override {}
  const char* GetSystemPath(const char* virtualPath, const char* mountPoint) override;
  bool ExistFile(const char* systemPath) override;
  AutoPtr<FileSystem::IFile> OpenFile(const char* systemPath, ULong mode) override;
  AutoPtr<FileSystem::IFileDirectory> FindDirectory(const char* systemPath) override;

private:
  // The folders form a tree that holds each name once, so that the memory a pack takes grows
  // with its index and not with the square of its deepest path.
  struct Folder {
    std::string name;    // as the pack writes it (empty for the top)
    std::size_t parent;  // index in m_folders
    std::map<std::string, std::size_t> children;  // by the name folded to one letter case
    std::vector<std::string> folders;
    std::vector<std::string> files;
  };
  // Keys are folded to one letter case.
  const PackEntry* FindEntry(const char* systemPath) const;
  const Folder* FindFolder(const char* systemPath) const;
  // The folder's path as the pack writes it, ending in '/' (empty for the top).
  std::string PathOf(const Folder& folder) const;
  void AddToFolders(const PackEntry& entry);

  std::string m_pack;      // the pack file's real path
  std::string m_rootName;  // the source as mounted, normalised
  std::map<std::string, PackEntry> m_entries;
  std::vector<Folder> m_folders;  // the top first
  std::string m_systemPath;
};

}  // namespace Varnoth::FileSystems
