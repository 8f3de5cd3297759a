/*
 * Reads a representation's XML into a description: the path and line of its geometry, and its
 * materials as subsets in file order. The text passes the limits check, then the parser; the
 * root's single node is walked child by child to fill the description. The geometry's path is only
 * put together here, and its file is not opened. Anything unexpected ends the reading with an
 * error naming the file and the place.
 */
#include "representations/RepresentationFile.h"

#include <tinyxml.h>

#include <memory>

#include "GrobFileElements.h"
#include "GrobFileLimits.h"
#include "VirtualFileSystem.h"
#include "representations/RepresentationLimits.h"

namespace Varnoth::Voxadel {

namespace {

// The geometry file, named relative to the representation file's folder: no absolute path, no
// drive or scheme, no ".." component, and a file name at the end.
std::string GeometryPath(const std::string& file, const TiXmlElement& content) {
  const std::string mesh = Required(content, "mesh", file);
  auto refuse = [&](const char* why) { Fail(file, content, "the mesh \"" + mesh + "\" " + why); };
  // A colon is refused anywhere, which covers drives and schemes alike.
  if (mesh.front() == '/' || mesh.front() == '\\' || mesh.find(':') != std::string::npos)
    refuse("is not a path relative to the representation file's folder");
  std::vector<std::string> folders;
  std::string name;
  Core::SplitPath(mesh.c_str(), folders, name);
  // Only a whole component counts: a folder "a..b" passes, while "a/../b" is refused even though
  // it would stay inside.
  for (const std::string& folder : folders)
    if (folder == "..") refuse("leaves the representation file's folder");
  if (name.empty() || name == "." || name == "..") refuse("names no file");

  std::vector<std::string> ownFolders;
  std::string ownName;
  Core::SplitPath(file.c_str(), ownFolders, ownName);
  std::string path;
  // The representation's own folders come first, then the mesh's, without "." and empty parts:
  // "grobs/tree/tree.xml" with the mesh "./lod/a.obj" gives "grobs/tree/lod/a.obj".
  for (const std::vector<std::string>* list : {&ownFolders, &folders})
    for (const std::string& folder : *list)
      if (folder != "." && !folder.empty()) path += folder + "/";
  return path + name;
}

// Names must be unique because faces choose their subset by material name. The line is kept so
// that the error for a duplicate can point to the first one.
SubsetDescription ReadMaterial(const std::string& file, const TiXmlElement& element,
                               const std::vector<SubsetDescription>& earlier) {
  SubsetDescription subset{Required(element, "name", file), Attribute(element, "effect"), element.Row()};
  for (const SubsetDescription& other : earlier)
    if (other.name == subset.name)
      Fail(file, element, "a second <Material> named \"" + subset.name + "\" (line " + std::to_string(other.line) + ")");
  // Tested before the caller appends, so the list can reach the limit but not pass it.
  if (earlier.size() >= RepresentationLimits::kMaxSubsets)
    Fail(file, element, "more than " + std::to_string(RepresentationLimits::kMaxSubsets) + " materials");
  return subset;
}

// Serves both places where a further node can turn up: beside the first one and nested in it.
[[noreturn]] void RefuseSecondNode(const std::string& file, const TiXmlElement& element) {
  Fail(file, element, "a second <Node>: representations of several nodes are not read yet");
}

// Content and materials may come in any order. The node must have a name, but the description does
// not keep it.
void ReadNode(const std::string& file, const TiXmlElement& node, RepresentationDescription& description) {
  Required(node, "name", file);
  const TiXmlElement* content = nullptr;
  for (const TiXmlElement* child = node.FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
    if (Is(*child, "Content")) {
      if (content != nullptr) Fail(file, *child, "a second <Content> in one <Node>");
      content = child;
      description.geometryPath = GeometryPath(file, *child);
      description.geometryLine = child->Row();
    } else if (Is(*child, "Material")) {
      // The list is passed as it stands before this material; the push happens only after the call
      // has returned, so the reference stays valid while it is searched.
      description.subsets.push_back(ReadMaterial(file, *child, description.subsets));
    } else if (Is(*child, "Morph")) {
      Fail(file, *child, "<Morph>: morphs are not read yet");
    } else if (Is(*child, "Node")) {
      RefuseSecondNode(file, *child);
    } else {
      Fail(file, *child, std::string("<") + child->Value() + "> has no place in a <Node>");
    }
  }
  if (content == nullptr) Fail(file, node, "the <Node> has no <Content mesh=\"...\"/>");
}

}  // namespace

RepresentationDescription ReadRepresentationFile(const std::string& path, const std::string& text) {
  GrobFileLimits::CheckText(path, text);
  // The document owns the elements that the pointers below refer to, so it must live until the
  // description, which keeps its own copies, is filled.
  auto document = std::make_unique<TiXmlDocument>(path.c_str());
  document->Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  if (document->Error()) Fail(path, document->ErrorRow(), std::string("malformed XML: ") + document->ErrorDesc());
  const TiXmlElement* root = document->RootElement();
  if (root == nullptr) Fail(path, 1, "the file holds no element");
  if (!Is(*root, "Representation")) Fail(path, *root, std::string("the root is <") + root->Value() + ">, not <Representation>");

  RepresentationDescription description;
  const TiXmlElement* node = nullptr;
  for (const TiXmlElement* child = root->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
    if (!Is(*child, "Node")) Fail(path, *child, std::string("<") + child->Value() + "> has no place in a <Representation>");
    // Tested before the node is read, so a second one cannot add to the first one's description.
    if (node != nullptr) RefuseSecondNode(path, *child);
    node = child;
    ReadNode(path, *child, description);
  }
  if (node == nullptr) Fail(path, *root, "the <Representation> has no <Node>");
  return description;
}

}  // namespace Varnoth::Voxadel
