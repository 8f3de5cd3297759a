/*
 * Compares, normalizes and matches path names, folding only ASCII letters so that their case does
 * not count. CompareNames also gives FileSystemMountKey its order, so keys that differ only in
 * case are the same mount. The functions at the end judge a path by its text alone, without asking
 * a file system.
 */
#include <cstring>

#include "FileSystem.h"

namespace Varnoth::FileSystem {

namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameCharacter(char pattern, char name) { return pattern == '?' || FoldAscii(pattern) == FoldAscii(name); }

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

// A name sorts before a longer one that starts with it, since the zero byte is the smallest.
int CompareNames(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(FoldAscii(*a));
    unsigned char y = static_cast<unsigned char>(FoldAscii(*b));
    if (x != y || x == 0) return x < y ? -1 : (x > y ? 1 : 0);
  }
}

bool FileSystemMountKey::operator<(const FileSystemMountKey& other) const {
  if (implID != other.implID) return implID < other.implID;
  int root = CompareNames(rootName.c_str(), other.rootName.c_str());
  if (root != 0) return root < 0;
  return CompareNames(mountPoint.c_str(), other.mountPoint.c_str()) < 0;
}

// Null gives an empty path, data\maps gives data/maps/, and ./data gives data/, while ./ alone
// stays as it is.
std::string NormalizeDirectoryPath(const char* path) {
  std::string normal = path != nullptr ? path : "";
  for (char& c : normal) {
    if (c == '\\') c = '/';
  }
  if (!normal.empty() && normal.back() != '/') normal += '/';
  if (normal.size() > 2 && normal.compare(0, 2, "./") == 0) normal.erase(0, 2);
  return normal;
}

bool MatchPattern(const char* pattern, const char* name) {
  while (*name != '\0' && *pattern != '*') {
    if (!SameCharacter(*pattern, *name)) return false;
    ++pattern;
    ++name;
  }
  // From the first "*" on: on a mismatch, let the last "*" swallow one more character.
  const char* starPattern = pattern;
  const char* starName = name;
  while (*name != '\0') {
    if (*pattern == '*') {
      if (*++pattern == '\0') return true;
      starPattern = pattern;
      starName = name + 1;
    } else if (SameCharacter(*pattern, *name)) {
      ++pattern;
      ++name;
    } else {
      pattern = starPattern;
      // With a*c and abcbc, the first c leads to a mismatch on the next b, so the star grows until
      // the last c matches.
      name = starName++;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

bool HasParentComponent(const char* path) {
  const char* start = path;
  for (const char* c = path;; ++c) {
    if (*c == '\0' || IsSeparator(*c)) {
      if (c - start == 2 && start[0] == '.' && start[1] == '.') return true;
      if (*c == '\0') return false;
      start = c + 1;
    }
  }
}

// Any parent component counts, even in a/../b, which would end inside the root.
bool LeavesItsRoot(const char* path) { return IsSeparator(path[0]) || HasParentComponent(path); }

bool NamesOnlyAFolder(const char* path) {
  std::size_t length = std::strlen(path);
  return length == 0 || IsSeparator(path[length - 1]);
}

}  // namespace Varnoth::FileSystem
