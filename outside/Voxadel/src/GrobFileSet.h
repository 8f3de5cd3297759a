#pragma once
// The grob files of one load: each read, checked and parsed once, and known by its identity, so
// that one file named in two ways is one file. Also where the file an element names lies.
#include <map>
#include <memory>
#include <optional>
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace Varnoth::Voxadel {

// Where a file was named: the naming file and the line of the element; no file for the file a
// load starts from.
struct GrobFileOrigin {
  std::string file;
  int line = 0;

  // "file:line: " (nothing for the first file): the start of an error about the file named there.
  std::string Where() const;
};

// A file to read: its path, the root element it must hold, and where it was named.
struct GrobFileReference {
  std::string path;
  const char* kind;
  GrobFileOrigin origin;
};

class CGrobFileSet {
public:
  CGrobFileSet(std::string templateFolder, std::string componentFolder);
  ~CGrobFileSet();
  CGrobFileSet(const CGrobFileSet&) = delete;
  CGrobFileSet& operator=(const CGrobFileSet&) = delete;

  // The same for every way of naming one file that the virtual file system accepts: letters in
  // either case, either separator.
  static std::string Identity(const std::string& path);

  GrobFileReference Instance(const std::string& path) const { return {path, "Grob", {}}; }
  // A name without a folder is looked for in the template folder.
  GrobFileReference Template(const std::string& name) const;
  // The file named by an <Include>, a <Use> or a <Grob template="...">; nothing for other elements.
  std::optional<GrobFileReference> ReferenceOf(const TiXmlElement& element, const std::string& file) const;

  // The file's root element, which must be <kind>.
  const TiXmlElement& Root(const GrobFileReference& reference);

private:
  static std::string InFolder(const std::string& name, const std::string& folder);

  std::string m_templateFolder;
  std::string m_componentFolder;
  std::map<std::string, std::unique_ptr<TiXmlDocument>> m_documents;  // by identity
};

}  // namespace Varnoth::Voxadel
