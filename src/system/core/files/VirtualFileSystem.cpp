/*
 * Merges the folders and files of several mounted file systems into one virtual tree with links
 * between folders. The tree starts at m_root and fills lazily: a file lookup searches it first,
 * then asks the mounts, and records what it finds. FindDirectory walks the tree and follows links,
 * MountDirectory lists a folder from the mounts, and OpenThrough turns a tree path back into a
 * path of the mount that holds the file. File entries refer into m_mounts, so the mounts must
 * outlive the tree. Init must run first, since lookups find nothing without m_root.
 */
#include "VirtualFileSystem.h"

#include <new>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Logger.h"
#include "MemoryManager.h"
#include "SimpleParser.h"

namespace Varnoth::Core {

using namespace FileSystem;

namespace {


// ASCII folding only, so that the answer does not depend on the locale.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Settles contradictory flags: no access means read, read wins over write, truncate over append,
// and binary over text. Append and truncate are dropped without write, so that test must follow
// the one that may remove write. Read, write and truncate together therefore end as plain read.
ULong AdjustOpenMode(ULong mode) {
  if ((mode & (eFileRead | eFileWrite)) == 0) mode |= eFileRead;
  if ((mode & eFileRead) != 0 && (mode & eFileWrite) != 0) mode &= ~eFileWrite;
  if ((mode & eFileAppend) != 0 && (mode & eFileTruncate) != 0) mode &= ~eFileAppend;
  if ((mode & (eFileAppend | eFileTruncate)) != 0 && (mode & eFileWrite) == 0) mode &= ~(eFileAppend | eFileTruncate);
  if ((mode & eFileText) != 0 && (mode & eFileBinary) != 0) mode &= ~eFileText;
  return mode;
}

// Clears every link below a directory, so no directory kept by a caller points into a dead tree.
void ClearLinks(CVirtualFileDirectory* directory) {
  directory->m_link = nullptr;
  for (auto& entry : directory->m_subdirectories) ClearLinks(entry.second.Get());
}

void LogUsage(const char* text) {
  if (ILogger* logger = CKernel::GetInstance().GetLogger()) logger->Log(ILogger::eMsgUsage, "VirtualFileSystem", "%s", text);
}

}  // namespace

// The path data/maps/a.txt gives the directories data and maps and the final name a.txt;
// data/maps/ gives the same directories and an empty final name. Leading separators are skipped,
// but a doubled one further on yields an empty directory name.
void SplitPath(const char* path, std::vector<std::string>& directories, std::string& finalName) {
  directories.clear();
  finalName.clear();
  while (*path == '/' || *path == '\\') ++path;
  for (const char* c = path; *c != '\0'; ++c) {
    if (*c == '/' || *c == '\\') {
      directories.push_back(finalName);
      finalName.clear();
    } else {
      finalName += *c;
    }
  }
}

CVirtualFileSystem::CVirtualFileSystem() : m_lookupKey{0, "./", "./"} {}

CVirtualFileSystem::~CVirtualFileSystem() {
  Shutdown();
  // Cleared only after Shutdown has let go of the tree, whose file entries refer to these mounts.
  m_mounts.clear();
}

// May be called again, because Shutdown first removes the old tree and the properties. The mounts
// stay, so the new tree fills from them. If the allocation fails, m_root is null and lookups find
// nothing.
void CVirtualFileSystem::Init() {
  Shutdown();
  CConfigSystem* config = CKernel::GetInstance().GetConfigSystem();
  config->AddProperty("FileSystem.LinkDirectory", this, CProperty::eNone);
  config->AddProperty("FileSystem.UnLinkDirectory", this, CProperty::eNone);
  m_root = new (std::nothrow) CVirtualFileDirectory;
}

void CVirtualFileSystem::Shutdown() {
  if (m_root != nullptr) {
    ClearLinks(m_root);
    m_root->Release();
    m_root = nullptr;
  }
  if (CConfigSystem* config = CKernel::GetInstance().GetConfigSystem()) {
    config->RemoveProperty("FileSystem.LinkDirectory");
    config->RemoveProperty("FileSystem.UnLinkDirectory");
    config->RemoveSubDomain("FileSystem");
  }
}

// ---- mounts ----

void CVirtualFileSystem::MountFileSystem(ULong implID, const char* source, const char* mountPoint) {
  std::string normalized = NormalizeDirectoryPath(mountPoint);
  AutoPtr<IFileSystem> fileSystem = CKernel::GetInstance().CreateObject(implID);
  if (fileSystem.Get() == nullptr) Raise(Format("Class %u is not a file system", static_cast<unsigned>(implID)));
  fileSystem->Mount(source);
  // The key takes the root as the file system reports it, not the source as given. Mounting the
  // same key again replaces the file system, and file entries that refer to the mount then reach
  // the new one.
  m_lookupKey = FileSystemMountKey{implID, fileSystem->GetRoot(), normalized};
  m_mounts[m_lookupKey] = fileSystem;
  // Folders listed earlier lack the new mount's contents, so the whole tree is marked for listing
  // again.
  if (m_root != nullptr) ResetMount(m_root);
}

void CVirtualFileSystem::UnMountFileSystem(ULong, const char*, const char*) {}

AutoPtr<CFileSystemMountIterator> CVirtualFileSystem::EnumFileSystemMounts() {
  AutoPtr<CFileSystemMountIterator> iterator(new CFileSystemMountIterator(&m_mounts));
  // The AutoPtr holds a reference of its own, so this gives back the one the new object started
  // with.
  iterator->Release();
  return iterator;
}

IFileSystem* CVirtualFileSystem::GetFileSystemMount(ULong implID, const char* rootName, const char* mountPoint) {
  MountReference mount;
  return GetFileSystemMount(implID, rootName, mountPoint, mount) ? mount->second.Get() : nullptr;
}

bool CVirtualFileSystem::GetFileSystemMount(ULong implID, const char* rootName, const char* mountPoint,
                                            MountReference& mount) {
  // The names are not normalized here, so callers must pass the form that MountFileSystem stored.
  // The reference in mount may be used only when the result is true.
  m_lookupKey = FileSystemMountKey{implID, rootName, mountPoint};
  mount = m_mounts.find(m_lookupKey);
  return mount != m_mounts.end();
}

// ---- files ----

bool CVirtualFileSystem::ExistFile(const char* path) {
  MountReference mount;
  std::string treePath;
  return ExistFile(path, mount, treePath);
}

bool CVirtualFileSystem::ExistFile(const char* path, IFileSystem*& fileSystem) {
  MountReference mount;
  std::string treePath;
  bool exists = ExistFile(path, mount, treePath);
  fileSystem = exists ? mount->second.Get() : nullptr;
  return exists;
}

// Asks the mounts, in the order of m_mounts, only if the tree does not know the file. The first
// mount that has it wins and is recorded by AddFile, so later lookups can end in the tree. The two
// outputs count only when the result is true.
bool CVirtualFileSystem::ExistFile(const char* path, MountReference& mount, std::string& treePath) {
  // A path that climbs out of the tree names nothing.
  if (m_root == nullptr || LeavesItsRoot(path)) return false;
  std::string directoryPath, finalName;
  if (CVirtualFileDirectory* directory = FindDirectory(path, directoryPath, finalName, false, true)) {
    auto entry = directory->m_files.find(finalName);
    if (entry != directory->m_files.end()) {
      mount = entry->second.mount;
      // Built from the directory reached, not from the path given: if mods links to data/maps,
      // mods/a.txt gives data/maps/a.txt.
      treePath = directory->m_description.path + finalName;
      return true;
    }
  }
  for (MountReference candidate = m_mounts.begin(); candidate != m_mounts.end(); ++candidate) {
    std::string systemPath = candidate->second->GetSystemPath(path, candidate->first.mountPoint.c_str());
    if (!candidate->second->ExistFile(systemPath.c_str())) continue;
    mount = candidate;
    AddFile(path, mount, treePath);
    return true;
  }
  return false;
}

// The file system may return a null file, which ReadWholeFile and CreateFile test for.
AutoPtr<IFile> CVirtualFileSystem::OpenThrough(MountReference mount, const std::string& treePath, ULong mode) {
  std::string systemPath = mount->second->GetSystemPath(treePath.c_str(), mount->first.mountPoint.c_str());
  return mount->second->OpenFile(systemPath.c_str(), mode);
}

AutoPtr<IFile> CVirtualFileSystem::OpenFile(const char* path, ULong mode) {
  mode = AdjustOpenMode(mode);
  MountReference mount;
  std::string treePath;
  if (!ExistFile(path, mount, treePath)) Raise(Format("Can't open %s, file not found", path));
  return OpenThrough(mount, treePath, mode);
}

std::string CVirtualFileSystem::GetFilePath(const char* path) {
  MountReference mount;
  std::string treePath;
  if (!ExistFile(path, mount, treePath)) return std::string();
  std::string directoryPath, finalName;
  CVirtualFileDirectory* directory = FindDirectory(treePath.c_str(), directoryPath, finalName, false, true);
  if (directory == nullptr) return treePath;
  auto entry = directory->m_files.find(finalName);
  return entry != directory->m_files.end() ? entry->second.description.path : treePath;
}

std::string CVirtualFileSystem::ReadWholeFile(const char* path) {
  AutoPtr<IFile> file = OpenFile(path, eFileRead | eFileBinary);
  if (file.Get() == nullptr) Raise(Format("Can't open %s, file not found", path));
  const ULong size = file->GetSize();
  // A file larger than the heap can hold is refused here, not by the heap's fatal error.
  CMemoryManager* heap = CKernel::GetInstance().GetMemoryManager();
  if (heap != nullptr && size > heap->GetLargestAllocatable()) {
    Raise(Format("Can't read %s, %u bytes do not fit in the memory left", path, size));
  }
  std::string bytes(size, '\0');
  std::size_t total = 0;
  // One read may deliver less than asked, for example 6 and then 4 of 10 bytes. A read of nothing
  // before the end raises an error, since the rest of the buffer would still be zeros. An empty
  // file skips the loop.
  while (total < bytes.size()) {
    ULong read = file->Read(bytes.data() + total, static_cast<ULong>(bytes.size() - total));
    if (read == 0) Raise(Format("Can't read %s", path));
    total += read;
  }
  return bytes;
}

// Opens a file for writing and makes it if it does not exist. A request to read becomes one to
// write, and an existing file is truncated unless append alone was asked for.
AutoPtr<IFile> CVirtualFileSystem::CreateFile(const char* path, ULong mode, ULong implID, const char* source,
                                              const char* mountPoint) {
  if ((mode & eFileRead) != 0) mode = (mode & ~eFileRead) | eFileWrite;
  if ((mode & eFileAppend) != 0 && (mode & eFileTruncate) != 0) {
    mode &= ~eFileAppend;
  } else if ((mode & (eFileAppend | eFileTruncate)) == 0 && ExistFile(path)) {
    mode |= eFileTruncate;
  }
  if ((mode & eFileText) != 0 && (mode & eFileBinary) != 0) mode &= ~eFileText;

  MountReference mount;
  std::string treePath;
  // An existing file is opened on the mount where it was found; implID, source and mountPoint
  // matter only for a new one.
  if (ExistFile(path, mount, treePath)) return OpenThrough(mount, treePath, mode);

  // MountFileSystem stores a normalized mount point, so the search can match only a normalized
  // one.
  std::string normalSource = NormalizeDirectoryPath(source);
  std::string normalMountPoint = NormalizeDirectoryPath(mountPoint);
  // A path that climbs out of the tree is refused like a missing mount.
  if (m_root == nullptr || LeavesItsRoot(path) ||
      !GetFileSystemMount(implID, normalSource.c_str(), normalMountPoint.c_str(), mount)) {
    Raise(Format("Can't create file %s, file system mount point not found", path));
  }
  // A path that ends with a separator names a folder, and so does one the tree knows as a folder.
  if (NamesOnlyAFolder(path)) Raise(Format("Can't create file %s", path));
  std::string directoryPath, finalName;
  // Not null, because m_root was tested above and create is set. Links are followed, so the new
  // file goes into the linked folder, and its path must come from the directory returned.
  CVirtualFileDirectory* directory = FindDirectory(path, directoryPath, finalName, true, true);
  if (directory->m_subdirectories.count(finalName) != 0) Raise(Format("Can't create file %s", path));
  AutoPtr<IFile> file = OpenThrough(mount, directory->m_description.path + finalName, mode);
  // The file system made nothing (a folder of that name, for one): the tree records nothing either,
  // and the caller must not go on to save into a file that does not exist.
  if (file.Get() == nullptr) Raise(Format("Can't create file %s", path));
  AddFile(directory, finalName, mount);
  return file;
}

// ---- directories ----

AutoPtr<IFileDirectory> CVirtualFileSystem::FindDirectory(const char* path) {
  return AutoPtr<IFileDirectory>(FindAndMountDirectory(path));
}

// The target must exist on a mount or in the tree, while the virtual folder is created if the tree
// lacks it. The link is set last, after every test has passed.
void CVirtualFileSystem::LinkDirectory(const char* virtualDirectory, const char* realDirectory) {
  std::string virtualPath = NormalizeDirectoryPath(virtualDirectory);
  std::string realPath = NormalizeDirectoryPath(realDirectory);
  if (CompareNames(virtualPath.c_str(), realPath.c_str()) == 0) {
    Raise("Unable to link directory, real and virtual directories are the same directory");
  }
  // A folder cannot link to one that contains it, such as data/maps/ to data/, because its listing
  // would then contain itself. An empty real path is found in every text and so is refused here
  // too.
  if (Lower(virtualPath).find(Lower(realPath)) != std::string::npos) Raise("Unable to link directory, recursion can occur!");
  CVirtualFileDirectory* target = FindAndMountDirectory(realPath.c_str());
  if (target == nullptr) Raise(Format("Unable to link directory, real directory \"%s\" not found", realPath.c_str()));

  std::string directoryPath, finalName;
  // With mount false, a folder that is already linked is returned itself and not its target, so a
  // new link replaces the old one.
  CVirtualFileDirectory* directory = FindDirectory(virtualPath.c_str(), directoryPath, finalName, true, false);
  if (!directory->m_subdirectories.empty() || !directory->m_files.empty()) {
    Raise(Format("Unable to link directory, virtual directory \"%s\" is not empty", virtualPath.c_str()));
  }
  // A link whose target leads back to the linked directory would be followed for ever.
  if (target == directory || target->LinkTarget() == directory) Raise("Unable to link directory, recursion can occur!");
  directory->m_link = target;
}

void CVirtualFileSystem::UnLinkDirectory(const char* virtualDirectory) {
  if (m_root == nullptr) return;
  std::string path = NormalizeDirectoryPath(virtualDirectory);
  std::string directoryPath, finalName;
  // The last link is not followed here either, because the link to clear sits on the folder
  // itself. A folder unknown to the tree is not created just to be unlinked.
  if (CVirtualFileDirectory* directory = FindDirectory(path.c_str(), directoryPath, finalName, false, false)) {
    directory->m_link = nullptr;
  }
}

void CVirtualFileSystem::Exec(const char* line) {
  CSimpleParser parser("LinkDirectory UnLinkDirectory", line);
  // The index is the position in the parser's list of names, so 0 is LinkDirectory. With a wrong
  // number of parameters the usage is logged and no link changes.
  if (parser.m_commandIndex == 0) {
    if (parser.GetNumParams() != 2) return LogUsage("Usage: FileSystem.LinkDirectory(VirtualDirectory, RealDirectory)");
    LinkDirectory(parser.GetParam(0), parser.GetParam(1));
  } else {
    if (parser.GetNumParams() != 1) return LogUsage("Usage: FileSystem.UnLinkDirectory(VirtualDirectory)");
    UnLinkDirectory(parser.GetParam(0));
  }
}

// ---- the tree ----

CVirtualFileDirectory* CVirtualFileSystem::FindDirectory(const char* path, std::string& directoryPath,
                                                         std::string& finalName, bool create, bool mount) {
  if (m_root == nullptr) return nullptr;
  std::vector<std::string> names;
  SplitPath(path, names, finalName);
  directoryPath.clear();
  CVirtualFileDirectory* current = m_root;
  bool redirected = false;
  // A link is followed before the next name is looked up. From then on each folder on the way is
  // listed from the mounts if it was not yet, so that the names below the target can be found.
  // directoryPath collects the names as given, not as redirected. Without create, a missing name
  // ends the walk with null.
  for (const std::string& name : names) {
    directoryPath += name + "/";
    if (current->m_link != nullptr) {
      redirected = true;
      current = current->LinkTarget();
    }
    if (redirected && !current->m_mounted) MountDirectory(current);
    auto found = current->m_subdirectories.find(name);
    if (found != current->m_subdirectories.end()) {
      current = found->second.Get();
      continue;
    }
    if (!create) return nullptr;
    // The new folder takes its path from current, so below a link it lands in the target. The
    // table keeps its own reference, which is why current stays valid after made is gone.
    AutoPtr<CVirtualFileDirectory> made(new CVirtualFileDirectory(name, current->GetDescription().path));
    made->Release();
    current->m_subdirectories.emplace(name, made);
    current = made.Get();
  }
  // For a link on the last folder, mount chooses between the listed target and the folder itself.
  // A folder reached without any link is returned unlisted; MountedTarget lists it when its
  // contents are needed.
  if (mount && current->m_link != nullptr) {
    current = current->LinkTarget();
    if (!current->m_mounted) MountDirectory(current);
  } else if (redirected && !current->m_mounted) {
    MountDirectory(current);
  }
  return current;
}

AutoPtr<IFileDirectory> CVirtualFileSystem::SystemDirectory(MountReference mount, const std::string& path) {
  std::string systemPath = mount->second->GetSystemPath(path.c_str(), mount->first.mountPoint.c_str());
  return mount->second->FindDirectory(systemPath.c_str());
}

void CVirtualFileSystem::MountDirectory(CVirtualFileDirectory* directory) {
  std::string path = directory->GetDescription().path;
  for (MountReference mount = m_mounts.begin(); mount != m_mounts.end(); ++mount) {
    AutoPtr<IFileDirectory> systemDirectory = SystemDirectory(mount, path);
    if (systemDirectory.Get() != nullptr) MountDirectory(directory, systemDirectory.Get(), mount);
  }
  // Set only after all the mounts, so an error on the way leaves the folder to be listed again.
  directory->m_mounted = true;
}

void CVirtualFileSystem::MountDirectory(CVirtualFileDirectory* directory, IFileDirectory* systemDirectory,
                                        MountReference mount) {
  std::string path = directory->GetDescription().path;
  for (AutoPtr<IDirectoryIterator> it = systemDirectory->FindDirectories(""); !it->IsEnd(); it->Next()) {
    std::string name = it->GetCurrent().name;
    // Subfolders of the same name from several mounts share one node. Only one level is added
    // here; a new subfolder gets its own contents when it is listed in turn.
    if (directory->m_subdirectories.count(name) != 0) continue;
    AutoPtr<CVirtualFileDirectory> made(new CVirtualFileDirectory(name, path));
    made->Release();
    directory->m_subdirectories.emplace(name, made);
  }
  for (AutoPtr<IFileIterator> it = systemDirectory->FindFiles(""); !it->IsEnd(); it->Next()) {
    AddFile(directory, it->GetCurrent().name, mount);
  }
}

CVirtualFileDirectory* CVirtualFileSystem::FindAndMountDirectory(const char* path) {
  std::string normal = NormalizeDirectoryPath(path);
  // The root has no name to search for, so it is returned directly, and is null before Init.
  if (normal.empty() || normal == "./") return m_root;
  if (m_root == nullptr || LeavesItsRoot(normal.c_str())) return nullptr;
  std::string directoryPath, finalName;
  if (CVirtualFileDirectory* known = FindDirectory(normal.c_str(), directoryPath, finalName, false, true)) return known;
  CVirtualFileDirectory* created = nullptr;
  for (MountReference mount = m_mounts.begin(); mount != m_mounts.end(); ++mount) {
    AutoPtr<IFileDirectory> systemDirectory = SystemDirectory(mount, normal);
    if (systemDirectory.Get() == nullptr) continue;
    // The folder enters the tree only once a mount has it, and later mounts add to the same node.
    // If no mount has it, the result is null.
    if (created == nullptr) created = FindDirectory(normal.c_str(), directoryPath, finalName, true, true);
    MountDirectory(created, systemDirectory.Get(), mount);
  }
  if (created != nullptr) created->m_mounted = true;
  return created;
}

// Only the flags change: the entries stay, and the next listing adds to them. Links are not
// followed, since a linked folder is reached through its own parent.
void CVirtualFileSystem::ResetMount(CVirtualFileDirectory* directory) {
  directory->m_mounted = false;
  for (auto& entry : directory->m_subdirectories) ResetMount(entry.second.Get());
}

bool CVirtualFileSystem::AddFile(const char* path, const MountReference& mount, std::string& treePath) {
  std::string directoryPath, finalName;
  CVirtualFileDirectory* directory = FindDirectory(path, directoryPath, finalName, true, true);
  treePath = directory->GetDescription().path + finalName;
  return AddFile(directory, finalName, mount);
}

bool CVirtualFileSystem::AddFile(CVirtualFileDirectory* directory, const std::string& name,
                                 const MountReference& mount) {
  // The first entry for a name stays, so the mount listed earlier wins when two hold the same
  // file.
  if (directory->m_files.count(name) != 0) return false;
  const std::string& location = directory->m_description.path;
  directory->m_files.emplace(name, VirtualFileEntry{FileDescription{name, location, location + name}, mount});
  return true;
}

// ---- directories and their listings ----

CVirtualFileDirectory::CVirtualFileDirectory(const std::string& name, const std::string& parentPath)
    : m_description{name, parentPath, parentPath + name + "/"} {}

CVirtualFileDirectory* CVirtualFileDirectory::LinkTarget() {
  constexpr int kMaxLinks = 64;  // links are checked for cycles, but a walk must end whatever happens
  CVirtualFileDirectory* target = this;
  for (int hops = 0; target->m_link != nullptr && hops < kMaxLinks; ++hops) target = target->m_link;
  return target;
}

// Lists the folder on first use and again after ResetMount, so both kinds of listing start from
// current contents.
CVirtualFileDirectory* CVirtualFileDirectory::MountedTarget() {
  CVirtualFileDirectory* target = LinkTarget();
  CVirtualFileSystem* fileSystem = CKernel::GetInstance().GetVirtualFileSystem();
  if (!target->m_mounted && fileSystem != nullptr) fileSystem->MountDirectory(target);
  return target;
}

AutoPtr<IDirectoryIterator> CVirtualFileDirectory::FindDirectories(const char* pattern) {
  AutoPtr<IDirectoryIterator> iterator(new CVirtualFileDirectoryIterator(MountedTarget(), pattern));
  iterator->Release();
  return iterator;
}

AutoPtr<IFileIterator> CVirtualFileDirectory::FindFiles(const char* pattern) {
  AutoPtr<IFileIterator> iterator(new CVirtualFileIterator(MountedTarget(), pattern));
  iterator->Release();
  return iterator;
}

namespace {

// MatchPattern lets an empty pattern match only an empty name, but in a listing it means all
// names, so it must bypass that test.
bool FiltersNames(const std::string& pattern) { return !pattern.empty() && pattern != "*"; }

const std::string& NameOf(const VirtualFileEntry& entry) { return entry.description.name; }
const std::string& NameOf(const AutoPtr<CVirtualFileDirectory>& directory) { return directory->m_description.name; }

// Moves a listing on past the entries whose names do not match its pattern.
template <class Table>
void SkipUnmatched(typename Table::const_iterator& position, const Table& table, const std::string& pattern, bool filter) {
  while (filter && position != table.end() && !MatchPattern(pattern.c_str(), NameOf(position->second).c_str())) ++position;
}

}  // namespace

// The position moves to the first match at once, so a listing without matches starts at its end.
// m_filter is computed from m_pattern, so the class must declare m_pattern before it.
CVirtualFileIterator::CVirtualFileIterator(CVirtualFileDirectory* directory, const char* pattern)
    : m_directory(directory),
      m_position(directory->m_files.begin()),
      m_pattern(pattern != nullptr ? pattern : ""),
      m_filter(FiltersNames(m_pattern)) {
  SkipUnmatched(m_position, m_directory->m_files, m_pattern, m_filter);
}

void CVirtualFileIterator::Next() {
  // The listing must not be at its end here, because the end position cannot be advanced.
  ++m_position;
  SkipUnmatched(m_position, m_directory->m_files, m_pattern, m_filter);
}

CVirtualFileDirectoryIterator::CVirtualFileDirectoryIterator(CVirtualFileDirectory* directory, const char* pattern)
    : m_directory(directory),
      m_position(directory->m_subdirectories.begin()),
      m_pattern(pattern != nullptr ? pattern : ""),
      m_filter(FiltersNames(m_pattern)) {
  // As with files, the first entry seen must already match, or GetCurrent would give an unwanted
  // folder.
  SkipUnmatched(m_position, m_directory->m_subdirectories, m_pattern, m_filter);
}

void CVirtualFileDirectoryIterator::Next() {
  ++m_position;
  SkipUnmatched(m_position, m_directory->m_subdirectories, m_pattern, m_filter);
}

}  // namespace Varnoth::Core
