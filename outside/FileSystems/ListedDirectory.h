#pragma once
// A file system's own directory: a listing taken when it was asked for, read through the
// directory and iterator interfaces. Folders and files come in name order (letters folded, and
// names that differ only in case in byte order), whatever order the disk or the pack gave them,
// so that scans and listings do not depend on where the files came from.
#include <string>
#include <vector>

#include "FileSystem.h"

namespace Varnoth::FileSystems {

class CListedDirectory : public CObject<CBaseObject, FileSystem::IFileDirectory> {
public:
  // `path` is the directory's system path ("" for the root, else ending in '/').
  CListedDirectory(const std::string& path, std::vector<std::string> directories, std::vector<std::string> files);
  const char* GetName() override { return "ListedDirectory"; }

  FileSystem::FileDescription GetDescription() override { return m_description; }
  AutoPtr<FileSystem::IDirectoryIterator> FindDirectories(const char* pattern) override;
  AutoPtr<FileSystem::IFileIterator> FindFiles(const char* pattern) override;

  const std::vector<std::string>& Directories() const { return m_directories; }
  const std::vector<std::string>& Files() const { return m_files; }

private:
  FileSystem::FileDescription m_description;
  std::vector<std::string> m_directories;
  std::vector<std::string> m_files;
};

// The description of an entry `name` in the directory whose path is `location`.
FileSystem::FileDescription Describe(const std::string& location, const std::string& name, bool directory);

}  // namespace Varnoth::FileSystems
