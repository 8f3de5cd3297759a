// File names in the file dialogs.
#include "files/FileNames.h"

#include <array>

#include "FileSystem.h"

namespace Varnoth::Wexel {

namespace {

constexpr std::array<const char*, 5> kImageExtensions = {"jpg", "tga", "bmp", "gif", "dds"};
constexpr const char* kParentEntry = "../";

bool IsWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// The cast matters where char is signed: a byte such as 0xE9 would be negative there and count as
// below 0x20.
bool IsControl(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code < 0x20 || code == 0x7F;
}

}  // namespace

// Only the last dot counts: "a.tar.gz" gives "gz". A name without a dot, or ending in one, gives
// an empty string.
std::string ExtensionOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool IsImageFile(const std::string& name) {
  // Just the first three characters are compared, so "photo.jpgx" counts as "jpg", while a shorter
  // extension is refused.
  const std::string extension = ExtensionOf(name).substr(0, 3);
  if (extension.size() < 3) return false;
  for (const char* image : kImageExtensions) {
    if (FileSystem::CompareNames(extension.c_str(), image) == 0) return true;
  }
  return false;
}

std::string WithMaskExtension(const std::string& name, const std::string& mask) {
  const size_t maskDot = mask.rfind('.');
  // A mask without a dot is itself the extension, so "*.txt" and "txt" act alike.
  const std::string maskExtension = maskDot == std::string::npos ? mask : mask.substr(maskDot + 1);
  if (maskExtension.empty() || IsWildcard(maskExtension)) return name;
  const size_t dot = name.rfind('.');
  const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  // The comparison is exact in case: with "*.txt", "map.bak" and "map.TXT" both become "map.txt".
  return extension == maskExtension ? name : base + "." + maskExtension;
}

bool IsNameInsideFolder(const std::string& name) {
  if (name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == ':' || IsControl(c)) return false;
  }
  return true;
}

// Expects the closing "/": it is cut first, then the last name. "a/b/" becomes "a/b" and then
// "a/"; "a/" gives the empty root.
std::string ParentFolder(const std::string& folder) {
  std::string parent = folder;
  const size_t last = parent.rfind('/');
  if (last != std::string::npos) parent.erase(last);
  const size_t previous = parent.rfind('/');
  return previous == std::string::npos ? std::string() : parent.substr(0, previous + 1);
}

// The result ends in "/", as ParentFolder needs: "maps" and "maps/" in "data/" both give
// "data/maps/".
std::string FolderOfEntry(const std::string& folder, const std::string& entry) {
  if (entry == kParentEntry) return ParentFolder(folder);
  return folder + entry + (!entry.empty() && entry.back() == '/' ? "" : "/");
}

}  // namespace Varnoth::Wexel
