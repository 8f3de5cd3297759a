#pragma once
// Builds grobs from grob files, templates and components (the format: GrobFiles.md beside the
// library). One reader serves one load: Build gives the new grob, placed nowhere yet; once the
// caller has put it under its parent, Finish makes the attachments and links (whose targets may
// name the parent, siblings or the root) and initialises every grob built, children first.
#include <string>
#include <vector>

#include "GrobFileSet.h"
#include "Voxadel/IGrob.h"

namespace Varnoth::Voxadel {

class IGrobManager;

class CGrobFileReader {
public:
  explicit CGrobFileReader(IGrobManager& manager);
  ~CGrobFileReader();
  CGrobFileReader(const CGrobFileReader&) = delete;
  CGrobFileReader& operator=(const CGrobFileReader&) = delete;

  AutoPtr<IGrob> BuildInstance(const std::string& path);
  // A name without a folder is looked for in the manager's template folder.
  AutoPtr<IGrob> BuildTemplate(const std::string& name);
  void Finish();

private:
  // An attachment or a link, made once the whole tree stands.
  struct Deferred {
    AutoPtr<IGrob> grob;
    const TiXmlElement* element;
    std::string file;
  };
  struct Built {
    AutoPtr<IGrob> grob;
    GrobFileOrigin origin;
  };

  // The first file of the load, once the files it uses have been surveyed.
  AutoPtr<IGrob> BuildFirst(const GrobFileReference& first);
  const TiXmlElement& Root(const GrobFileReference& reference, ULong depth);
  AutoPtr<IGrob> BuildFile(const GrobFileReference& reference, ULong depth);
  AutoPtr<IGrob> BuildGrob(const TiXmlElement& element, const std::string& file, ULong depth);
  AutoPtr<IGrob> CreateGrob(const TiXmlElement& element, const std::string& file, ULong depth);
  void ApplyContent(IGrob& grob, const TiXmlElement& element, const std::string& file, ULong depth, bool component);
  void ApplyComponent(IGrob& grob, const TiXmlElement& use, const std::string& file, ULong depth);
  void ApplyProperty(IGrob& grob, const TiXmlElement& element, const std::string& prefix, const std::string& file);
  void ApplyObject(IGrob& grob, const TiXmlElement& element, const std::string& prefix, const std::string& file,
                   ULong depth);
  void ApplySubGrobs(IGrob& grob, const TiXmlElement& element, const std::string& file, ULong depth);
  void MakeDeferred(const Deferred& deferred);
  IGrob* ResolveTarget(IGrob& from, const std::string& path, const std::string& file, const TiXmlElement& element);

  IGrobManager& m_manager;
  CGrobFileSet m_files;
  std::vector<Deferred> m_deferred;
  std::vector<Built> m_built;  // children before their parents
};

}  // namespace Varnoth::Voxadel
