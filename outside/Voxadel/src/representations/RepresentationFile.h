#pragma once
// Reading a representation file (".Representation.qxx", the format: GrobFiles.md beside the
// library): its one node's geometry file and the subsets' materials, in order.
#include <string>
#include <vector>

namespace Varnoth::Voxadel {

struct SubsetDescription {
  std::string name;
  std::string effect;  // empty: no material
  int line = 0;
};

struct RepresentationDescription {
  std::string geometryPath;  // resolved against the representation file's folder
  int geometryLine = 0;      // the line of the <Content> that names it
  std::vector<SubsetDescription> subsets;
};

// An error naming the file and line for anything the format does not allow, a geometry path that
// leaves the file's folder included.
RepresentationDescription ReadRepresentationFile(const std::string& path, const std::string& text);

}  // namespace Varnoth::Voxadel
