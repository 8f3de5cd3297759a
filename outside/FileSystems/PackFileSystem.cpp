/*
 * Serves the files of a data pack as a read-only file system. Mount reads the pack's index once
 * and builds two views of it: a map from folded name to entry, used to find and open files, and a
 * tree of folders, used for listings. Lookups fold the caller's path with KeyOf, as Mount folded
 * the stored names, while descriptions and listings keep the pack's own spelling. File contents
 * are read from the pack only when a file is opened, and then whole.
 */
#include "PackFileSystem.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "ErrorHandler.h"
#include "HostFileSystem.h"
#include "ListedDirectory.h"

namespace Varnoth::FileSystems {

using namespace FileSystem;

namespace {

// A key that finds a name whatever its letter case or separators.
std::string KeyOf(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  while (!path.empty() && path.back() == '/') path.pop_back();
  // Trailing slashes are already gone, so "./Data\Maps/" ends as "data/maps", while "./" has
  // become "." and is left to the next line.
  if (path.compare(0, 2, "./") == 0) path.erase(0, 2);
  // The empty key stands for the root folder.
  return path == "." ? std::string() : path;
}

// A file read whole out of a pack.
class CMemoryFile : public CObject<CBaseObject, IFile> {
public:
  CMemoryFile(FileDescription description, std::vector<char> bytes)
      : m_description(std::move(description)), m_bytes(std::move(bytes)) {}
  const char* GetName() override { return "MemoryFile"; }
  FileDescription GetDescription() override { return m_description; }
  ULong GetSize() override { return static_cast<ULong>(m_bytes.size()); }
  void Reserved3() override {}
  void Reserved4() override {}
  void Reserved5() override {}
  ULong Read(void* buffer, ULong bytes) override {
    // m_position never passes the size, so the subtraction cannot wrap. With 10 bytes and the
    // position at 8, a request for 5 gives 2, and the next gives 0.
    std::size_t count = std::min<std::size_t>(bytes, m_bytes.size() - m_position);
    std::copy_n(m_bytes.data() + m_position, count, static_cast<char*>(buffer));
    m_position += count;
    return static_cast<ULong>(count);
  }
  ULong Write(const void*, ULong) override { return 0; }
  bool Close() override { return false; }

private:
  FileDescription m_description;
  std::vector<char> m_bytes;
  std::size_t m_position = 0;
};

}  // namespace

bool CPackFileSystem::Mount(const char* source) {
  char real[PATH_MAX];
  std::vector<PackEntry> entries;
  std::string error;
  if (realpath(source, real) == nullptr || !ReadPackIndex(real, entries, error)) {
    // When realpath fails the index is never read, so there is no error text yet.
    if (error.empty()) error = "file not found";
    Raise(Format("Can't mount data pack %s, %s", source, error.c_str()));
  }
  // The resolved path is absolute, so later reads do not depend on the working directory.
  m_pack = real;
  m_rootName = NormalizeDirectoryPath(source);
  m_entries.clear();
  // The root is folder 0 and its own parent. Assigning also drops the tree of an earlier mount.
  m_folders.assign(1, Folder{"", 0, {}, {}, {}});
  for (const PackEntry& entry : entries) {
    // Of two names with the same key, the later entry is the one found.
    m_entries[KeyOf(entry.name)] = entry;
    AddToFolders(entry);
  }
  return true;
}

// Walks the entry's name from the root, adding folders not met before. "Data/Maps/a.txt" in a new
// tree makes folder 1 "Data" and folder 2 "Maps", and lists "a.txt" in folder 2.
void CPackFileSystem::AddToFolders(const PackEntry& entry) {
  std::size_t current = 0;
  std::size_t start = 0;
  for (std::size_t slash = entry.name.find('/'); slash != std::string::npos; slash = entry.name.find('/', start)) {
    std::string name = entry.name.substr(start, slash - start);
    // The size of m_folders is the index the new folder gets when it is pushed below, so nothing
    // may be pushed in between. A folder met again under another letter case keeps its first
    // spelling.
    auto [child, added] = m_folders[current].children.try_emplace(KeyOf(name), m_folders.size());
    if (added) {
      m_folders[current].folders.push_back(name);
      m_folders.push_back(Folder{name, current, {}, {}, {}});
    }
    current = child->second;
    start = slash + 1;
  }
  m_folders[current].files.push_back(entry.name.substr(start));
}

// The result points into m_entries and must not be kept across another Mount.
const PackEntry* CPackFileSystem::FindEntry(const char* systemPath) const {
  if (LeavesItsRoot(systemPath)) return nullptr;
  auto found = m_entries.find(KeyOf(systemPath));
  return found != m_entries.end() ? &found->second : nullptr;
}

const CPackFileSystem::Folder* CPackFileSystem::FindFolder(const char* systemPath) const {
  if (LeavesItsRoot(systemPath)) return nullptr;
  const std::string key = KeyOf(systemPath);
  std::size_t current = 0;
  // An empty key skips the loop and gives the root. For "data/maps" start goes 0, 5, 10, and 10 is
  // past the key's 9 characters, which ends the walk.
  for (std::size_t start = 0; !key.empty() && start <= key.size();) {
    std::size_t slash = std::min(key.find('/', start), key.size());
    auto child = m_folders[current].children.find(key.substr(start, slash - start));
    if (child == m_folders[current].children.end()) return nullptr;
    current = child->second;
    start = slash + 1;
  }
  return &m_folders[current];
}

std::string CPackFileSystem::PathOf(const Folder& folder) const {
  std::vector<const std::string*> names;
  // The root is recognised by its address, so the folder must be an element of m_folders, not a
  // copy.
  for (const Folder* at = &folder; at != &m_folders[0]; at = &m_folders[at->parent]) names.push_back(&at->name);
  std::string path;
  // Names were gathered from the innermost outwards, so they are joined in reverse: "Data/Maps/",
  // or "" for the root.
  for (auto name = names.rbegin(); name != names.rend(); ++name) path += **name + "/";
  return path;
}

const char* CPackFileSystem::GetSystemPath(const char* virtualPath, const char* mountPoint) {
  // Kept in a member because the caller gets a bare pointer, which the next call makes stale.
  m_systemPath = PathUnderMountPoint(virtualPath, mountPoint);
  return m_systemPath.c_str();
}

bool CPackFileSystem::ExistFile(const char* systemPath) { return FindEntry(systemPath) != nullptr; }

AutoPtr<IFile> CPackFileSystem::OpenFile(const char* systemPath, ULong mode) {
  const PackEntry* entry = FindEntry(systemPath);
  std::vector<char> bytes;
  // A pack is read only.
  if (entry == nullptr || (mode & eFileWrite) != 0 || !ReadPackEntry(m_pack.c_str(), *entry, bytes)) {
    return AutoPtr<IFile>();
  }
  std::size_t slash = entry->name.rfind('/');
  // The location keeps its slash, so its length is where the bare name starts: "Data/a.txt" splits
  // into "Data/" and "a.txt".
  std::string location = slash == std::string::npos ? "" : entry->name.substr(0, slash + 1);
  AutoPtr<IFile> file(new CMemoryFile(FileDescription{entry->name.substr(location.size()), location, entry->name},
                                      std::move(bytes)));
  file->Release();
  return file;
}

AutoPtr<IFileDirectory> CPackFileSystem::FindDirectory(const char* systemPath) {
  const Folder* folder = FindFolder(systemPath);
  if (folder == nullptr) return AutoPtr<IFileDirectory>();
  // The name lists are copied, so the directory stays as it is if another pack is mounted later.
  AutoPtr<IFileDirectory> directory(new CListedDirectory(PathOf(*folder), folder->folders, folder->files));
  directory->Release();
  return directory;
}

}  // namespace Varnoth::FileSystems
