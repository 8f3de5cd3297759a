/*
 * Turns names and elements into file references and gives the parsed root element for a reference.
 * A reference carries the path, the kind of root the file must have and the place that asked for
 * it. The text goes through the raw scan, the parser and the length and count checks, in that
 * order, before the document is stored under its path. Later requests for the same path get the
 * stored document, which the set owns together with its elements.
 */
#include "GrobFileSet.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "GrobFileElements.h"
#include "GrobFileLimits.h"
#include "Kernel.h"
#include "VirtualFileSystem.h"

namespace Varnoth::Voxadel {

namespace {

using namespace GrobFileLimits;

std::string ReadWholeFile(const std::string& path, const std::string& where) {
  Core::CVirtualFileSystem* files = Core::CKernel::GetInstance().GetVirtualFileSystem();
  if (files == nullptr || !files->ExistFile(path.c_str())) Raise((where + path + ": file not found").c_str());
  try {
    return files->ReadWholeFile(path.c_str());
  } catch (const Core::CException& error) {
    // Raised again so that the message starts with the place that asked for the file.
    Raise((where + error.GetDescription()).c_str());
  }
}

// Every attribute of the document within the length limit, and no element with more children
// than a grob may have; the line of the first offence is named.
void CheckElement(const std::string& file, const TiXmlElement& element) {
  for (const TiXmlAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
    if (std::strlen(a->Name()) > kMaxTextLength || std::strlen(a->Value()) > kMaxTextLength) {
      Fail(file, element, "a name or value is longer than " + std::to_string(kMaxTextLength) + " bytes");
    }
  }
  ULong children = 0;
  for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    // Child elements of all kinds are counted together here, so only the larger limit can apply;
    // the reader checks children and properties separately on the grob.
    if (++children > std::max(kMaxChildren, kMaxProperties)) {
      Fail(file, element, "more than " + std::to_string(kMaxChildren) + " children or properties in one element");
    }
    CheckElement(file, *child);
  }
}

std::unique_ptr<TiXmlDocument> Parse(const std::string& path, const std::string& text) {
  // Has to come before the parser, which recurses into nested elements and takes its text as a C
  // string ending at the first zero byte.
  CheckText(path, text);
  auto document = std::make_unique<TiXmlDocument>(path.c_str());
  document->Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  if (document->Error()) Fail(path, document->ErrorRow(), std::string("malformed XML: ") + document->ErrorDesc());
  // A file with nothing but comments parses without an error yet has no root, which Root would
  // dereference.
  if (document->RootElement() == nullptr) Fail(path, 1, "the file holds no element");
  CheckElement(path, *document->RootElement());
  return document;
}

}  // namespace

// An origin without a file, as Template makes it, gives an empty string, so callers can put the
// result in front of a message without a test.
std::string GrobFileOrigin::Where() const { return file.empty() ? "" : file + ":" + std::to_string(line) + ": "; }

CGrobFileSet::CGrobFileSet(std::string templateFolder, std::string componentFolder)
    : m_templateFolder(std::move(templateFolder)), m_componentFolder(std::move(componentFolder)) {}
CGrobFileSet::~CGrobFileSet() = default;

// Makes the key for the stored documents: "UI\Main.xml" and "ui/main.xml" both give "ui/main.xml"
// and share one document. Only the letters A to Z are folded.
std::string CGrobFileSet::Identity(const std::string& path) {
  std::string identity = path;
  for (char& c : identity) {
    if (c == '\\') c = '/';
    else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return identity;
}

std::string CGrobFileSet::InFolder(const std::string& name, const std::string& folder) {
  if (name.find_first_of("/\\") != std::string::npos) return name;
  // Nothing is put between the two, so the folder has to end with its own separator.
  return folder + name;
}

GrobFileReference CGrobFileSet::Template(const std::string& name) const {
  return {InFolder(name, m_templateFolder), "Grob", {}};
}

std::optional<GrobFileReference> CGrobFileSet::ReferenceOf(const TiXmlElement& element, const std::string& file) const {
  const GrobFileOrigin here{file, element.Row()};
  if (Is(element, "Include")) return GrobFileReference{Required(element, "file", file), "Grob", here};
  if (Is(element, "Use")) {
    return GrobFileReference{InFolder(Required(element, "component", file), m_componentFolder), "GrobComponent", here};
  }
  const char* templateName = element.Attribute("template");
  if (Is(element, "Grob") && templateName != nullptr) {
    return GrobFileReference{InFolder(templateName, m_templateFolder), "Grob", here};
  }
  return std::nullopt;
}

const TiXmlElement& CGrobFileSet::Root(const GrobFileReference& reference) {
  // The lookup adds an empty entry first. If reading or parsing raises, the entry stays null and
  // the next call tries again.
  std::unique_ptr<TiXmlDocument>& document = m_documents[Identity(reference.path)];
  if (document == nullptr) document = Parse(reference.path, ReadWholeFile(reference.path, reference.origin.Where()));
  const TiXmlElement& root = *document->RootElement();
  // Tested on every call, since a stored file may be asked for once as a grob and once as a
  // component.
  if (!Is(root, reference.kind)) {
    Fail(reference.path, root, std::string("the file holds <") + root.Value() + ">, not <" + reference.kind + ">");
  }
  return root;
}

}  // namespace Varnoth::Voxadel
