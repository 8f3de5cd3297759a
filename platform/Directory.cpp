/*
 * Lists one folder, without descending into subfolders, by appending its entries to the caller's
 * vector.
 */
#include "Platform/Directory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

namespace Varnoth::Platform {

bool ListDirectory(const char* folder, std::vector<DirectoryEntry>& entries) {
  DIR* dir = opendir(folder);
  if (dir == nullptr) return false;
  while (dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    std::string path = std::string(folder) + "/" + entry->d_name;
    struct stat info {};
    // lstat looks at a link itself, so a link to a folder is marked as a link, not a folder.
    if (lstat(path.c_str(), &info) != 0) continue;
    entries.push_back(DirectoryEntry{entry->d_name, S_ISDIR(info.st_mode), S_ISLNK(info.st_mode)});
  }
  closedir(dir);
  return true;
}

}  // namespace Varnoth::Platform
