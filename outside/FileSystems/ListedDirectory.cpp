/*
 * Turns lists of names held in memory into a directory and the iterators over it. The constructor
 * sorts both lists once and works out the directory's own description from its path. That
 * description's path then goes to each iterator as the location its entries are described with.
 * Iterators apply the pattern as they move and work on their own copy of the names, so they do not
 * depend on the directory staying alive. IsEnd has to be false before GetCurrent is called.
 */
#include "ListedDirectory.h"

#include <algorithm>

namespace Varnoth::FileSystems {

using namespace FileSystem;

namespace {

// Walks names of a listing that match a pattern; the empty pattern and "*" take every name.
class CNameWalk {
public:
  CNameWalk(const std::vector<std::string>& names, const char* pattern)
      : m_names(names), m_pattern(pattern != nullptr ? pattern : "") {
    // Moves to the first match at once, so a walk with no match is at its end before any call to
    // Next.
    Skip();
  }
  bool IsEnd() const { return m_position >= m_names.size(); }
  // Indexes without a check, so it is valid only while IsEnd is false.
  const std::string& Current() const { return m_names[m_position]; }
  void Next() {
    ++m_position;
    Skip();
  }

private:
  void Skip() {
    bool filter = !m_pattern.empty() && m_pattern != "*";
    while (filter && !IsEnd() && !MatchPattern(m_pattern.c_str(), Current().c_str())) ++m_position;
  }

  // A copy, not a reference: an iterator may outlive the directory it came from.
  std::vector<std::string> m_names;
  std::string m_pattern;
  std::size_t m_position = 0;
};

class CListedFileIterator : public CObject<CBaseObject, IFileIterator> {
public:
  CListedFileIterator(const std::string& location, const std::vector<std::string>& names, const char* pattern)
      : m_location(location), m_walk(names, pattern) {}
  const char* GetName() override { return "ListedFileIterator"; }
  FileDescription GetCurrent() override { return Describe(m_location, m_walk.Current(), false); }
  void Next() override { m_walk.Next(); }
  bool IsEnd() override { return m_walk.IsEnd(); }

private:
  std::string m_location;
  CNameWalk m_walk;
};

class CListedDirectoryIterator : public CObject<CBaseObject, IDirectoryIterator> {
public:
  CListedDirectoryIterator(const std::string& location, const std::vector<std::string>& names, const char* pattern)
      : m_location(location), m_walk(names, pattern) {}
  const char* GetName() override { return "ListedDirectoryIterator"; }
  FileDescription GetCurrent() override { return Describe(m_location, m_walk.Current(), true); }
  // The listing holds names only.
  IFileDirectory* GetCurrentDirectory() override { return nullptr; }
  void Next() override { m_walk.Next(); }
  bool IsEnd() override { return m_walk.IsEnd(); }

private:
  std::string m_location;
  CNameWalk m_walk;
};

template <class Iterator, class Interface>
AutoPtr<Interface> MakeIterator(const std::string& location, const std::vector<std::string>& names,
                                const char* pattern) {
  AutoPtr<Interface> iterator(new Iterator(location, names, pattern));
  // The AutoPtr keeps its own reference, so the one from creation is given back here.
  iterator->Release();
  return iterator;
}

// Letters folded first, then bytes, so that no two names tie.
void SortByName(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const int folded = CompareNames(a.c_str(), b.c_str());
    // "Map" and "map" fold to the same name, so byte order puts "Map" first.
    return folded != 0 ? folded < 0 : a < b;
  });
}

}  // namespace

// A folder's path ends in '/', so it can serve as the location of its own entries: "data/" and
// "maps" give "data/maps/".
FileDescription Describe(const std::string& location, const std::string& name, bool directory) {
  return FileDescription{name, location, location + name + (directory ? "/" : "")};
}

CListedDirectory::CListedDirectory(const std::string& path, std::vector<std::string> directories,
                                   std::vector<std::string> files)
    : m_directories(std::move(directories)), m_files(std::move(files)) {
  SortByName(m_directories);
  SortByName(m_files);
  // The closing '/' goes first, or rfind would find it and leave an empty name. "data/maps/"
  // becomes "data/maps", then location "data/" and name "maps".
  std::string trimmed = path.empty() || path.back() != '/' ? path : path.substr(0, path.size() - 1);
  std::size_t slash = trimmed.rfind('/');
  std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
  std::string location = slash == std::string::npos ? "" : trimmed.substr(0, slash + 1);
  // The root keeps an empty path, so its entries are described by their bare names.
  m_description = trimmed.empty() ? FileDescription{} : Describe(location, name, true);
}

AutoPtr<IDirectoryIterator> CListedDirectory::FindDirectories(const char* pattern) {
  return MakeIterator<CListedDirectoryIterator, IDirectoryIterator>(m_description.path, m_directories, pattern);
}

AutoPtr<IFileIterator> CListedDirectory::FindFiles(const char* pattern) {
  return MakeIterator<CListedFileIterator, IFileIterator>(m_description.path, m_files, pattern);
}

}  // namespace Varnoth::FileSystems
