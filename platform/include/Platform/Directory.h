#pragma once
// Listing the entries of a folder of the disk.
#include <string>
#include <vector>

namespace Varnoth::Platform {

struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;
  bool isLink = false;  // a symbolic link, whatever it points to
};

// The entries of a folder other than "." and "..", in the order the file system gives them.
// False when the folder cannot be read.
bool ListDirectory(const char* folder, std::vector<DirectoryEntry>& entries);

}  // namespace Varnoth::Platform
