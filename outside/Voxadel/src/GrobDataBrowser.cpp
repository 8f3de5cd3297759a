// A grob's properties as folders of their dotted names.
#include <algorithm>
#include <string>
#include <vector>

#include "BaseGrobState.h"

namespace Varnoth::Voxadel {

namespace {

// One property as seen from a folder: the name is relative to that folder and gets shorter with
// each level down, while the full name and the handle stay those of the grob's property.
struct FolderEntry {
  std::string name;
  std::string fullName;
  PropertyType type;
  ULong handle;
};

class CGrobFolder;

// Walks its own copy of the entries, so it does not depend on the folder that made it. At the end
// the getters give an empty string, ePropertyNone or kNoHandle instead of reading outside the
// vector. The strings belong to the iterator and must not be used after it is gone.
class CPropertyIterator : public CObject<CBaseObject, IGrobPropertyIterator> {
public:
  explicit CPropertyIterator(std::vector<FolderEntry> entries) : m_entries(std::move(entries)) {}
  const char* GetName() override { return "GrobPropertyIterator"; }
  bool IsEnd() override { return m_at >= m_entries.size(); }
  void Next() override {
    if (!IsEnd()) ++m_at;
  }
  const char* GetPropertyName() override { return IsEnd() ? "" : m_entries[m_at].name.c_str(); }
  const char* GetFullName() override { return IsEnd() ? "" : m_entries[m_at].fullName.c_str(); }
  PropertyType GetPropertyType() override { return IsEnd() ? ePropertyNone : m_entries[m_at].type; }
  ULong GetHandle() override { return IsEnd() ? kNoHandle : m_entries[m_at].handle; }

private:
  std::vector<FolderEntry> m_entries;
  std::size_t m_at = 0;
};

// Holds a reference to each sub-folder, so the plain pointer from GetCurrent stays valid while the
// iterator lives; a caller who needs it longer must hold it.
class CFolderIterator : public CObject<CBaseObject, IGrobFolderIterator> {
public:
  explicit CFolderIterator(std::vector<AutoPtr<IGrobFolder>> folders) : m_folders(std::move(folders)) {}
  const char* GetName() override { return "GrobFolderIterator"; }
  bool IsEnd() override { return m_at >= m_folders.size(); }
  void Next() override {
    if (!IsEnd()) ++m_at;
  }
  IGrobFolder* GetCurrent() override { return IsEnd() ? nullptr : m_folders[m_at].Get(); }

private:
  std::vector<AutoPtr<IGrobFolder>> m_folders;
  std::size_t m_at = 0;
};

// The new object starts with a reference of its own and the AutoPtr adds a second. Release drops
// the first only once the AutoPtr holds the object, so the returned pointer is left as the sole
// owner.
template <class T, class... Args>
AutoPtr<T> Make(Args&&... args) {
  T* object = new T(std::forward<Args>(args)...);
  AutoPtr<T> held(object);
  object->Release();
  return held;
}

// A snapshot of the properties below one folder name: each full name and its type.
class CGrobFolder : public CObject<CBaseObject, IGrobFolder> {
public:
  CGrobFolder(std::string fullName, std::vector<FolderEntry> below)
      : m_fullName(std::move(fullName)), m_below(std::move(below)) {
    // Keeps what follows the last dot: "A.B" gives "B". A name without a dot, such as the root's
    // empty one, is kept whole.
    std::size_t dot = m_fullName.rfind('.');
    m_name = dot == std::string::npos ? m_fullName : m_fullName.substr(dot + 1);
  }
  const char* GetName() override { return "GrobFolder"; }
  const char* GetFolderName() override { return m_name.c_str(); }
  const char* GetFullName() override { return m_fullName.c_str(); }

  AutoPtr<IGrobFolderIterator> GetFolders() override {
    // The distinct first parts of the dotted names, in the order they first appear: "A.x", "B.y",
    // "A.z" give "A" and "B". Each comes from an entry below it, so Sub finds something for each
    // and no null folder gets into the list.
    std::vector<std::string> names;
    for (const FolderEntry& entry : m_below) {
      std::size_t dot = entry.name.find('.');
      if (dot == std::string::npos) continue;
      std::string first = entry.name.substr(0, dot);
      if (std::find(names.begin(), names.end(), first) == names.end()) names.push_back(first);
    }
    std::vector<AutoPtr<IGrobFolder>> folders;
    for (const std::string& name : names) folders.push_back(AutoPtr<IGrobFolder>(Sub(name)));
    return AutoPtr<IGrobFolderIterator>(Make<CFolderIterator>(std::move(folders)));
  }

  AutoPtr<IGrobPropertyIterator> GetProperties() override {
    std::vector<FolderEntry> own;
    // Names without a dot lie directly in this folder. With both "A" and "A.x" present, "A" is a
    // property here and also the name of a sub-folder.
    for (const FolderEntry& entry : m_below) {
      if (entry.name.find('.') == std::string::npos) own.push_back(entry);
    }
    return AutoPtr<IGrobPropertyIterator>(Make<CPropertyIterator>(std::move(own)));
  }

  // The folder `name` inside this one; null when no property lies in it.
  AutoPtr<CGrobFolder> Sub(const std::string& name) {
    // The dot at the end keeps "AB.x" out of the folder "A".
    const std::string prefix = name + ".";
    std::vector<FolderEntry> below;
    for (const FolderEntry& entry : m_below) {
      if (entry.name.compare(0, prefix.size(), prefix) != 0) continue;
      below.push_back({entry.name.substr(prefix.size()), entry.fullName, entry.type, entry.handle});
    }
    if (below.empty()) return AutoPtr<CGrobFolder>();
    return Make<CGrobFolder>(m_fullName.empty() ? name : m_fullName + "." + name, std::move(below));
  }

private:
  std::string m_name;
  std::string m_fullName;
  std::vector<FolderEntry> m_below;  // names relative to this folder
};

}  // namespace

AutoPtr<IGrobFolder> CBaseGrob::GetFolder(const char* name) {
  // The property list is read anew on each call, so folders given earlier don't show properties
  // added later. A null or empty name gives the root, even for a grob without properties.
  std::vector<FolderEntry> all;
  for (ULong i = 0; i < GetNumProperties(); ++i) {
    ULong handle = GetPropertyHandleAt(i);
    all.push_back({GetPropertyName(handle), GetPropertyName(handle), GetPropertyType(handle), handle});
  }
  AutoPtr<CGrobFolder> root = Make<CGrobFolder>(std::string(), std::move(all));
  const std::string path = name != nullptr ? name : "";
  if (path.empty()) return AutoPtr<IGrobFolder>(root);
  // Step by step, so that "A.B" is the sub-folder "B" of "A".
  AutoPtr<CGrobFolder> folder = root;
  std::size_t start = 0;
  // For "A.B" the steps are "A" from 0 and "B" from 2; start then becomes 4, past the length 3,
  // and the loop ends. The bound includes the length itself, so "A." takes a last step with an
  // empty name.
  while (folder != nullptr && start <= path.size()) {
    std::size_t dot = path.find('.', start);
    if (dot == std::string::npos) dot = path.size();
    folder = folder->Sub(path.substr(start, dot - start));
    start = dot + 1;
  }
  return AutoPtr<IGrobFolder>(folder);
}

}  // namespace Varnoth::Voxadel
