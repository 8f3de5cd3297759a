/*
 * Keeps chunks as elements of one TinyXML document, which the main chunk owns and its children
 * only point into, so the main chunk must outlive them. Opening a node moves m_current down to its
 * element and records its type; the value calls use that type to convert between bytes and text,
 * and closing moves back up. When reading, m_lastRead remembers the sibling closed last, so nodes
 * read in file order are found at once and others through an index. A write builds the whole tree
 * in memory, and WriteFile prints it.
 */
#include "serialization/ChunkXML.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "serialization/ChunkXMLValues.h"
#include "ErrorHandler.h"
#include "XmlNesting.h"

namespace Varnoth::Core {

using namespace SerializeHelper;

namespace {


// Bytes refused in node names (Windows-1252): \ ! | @ middle dot # $ ~ % euro & not-sign / ( ) = ' ?
// inverted ! and ? ` ^ [ + * ] acute diaeresis { c-cedilla } , ; . : < >
constexpr unsigned char kRefusedNameBytes[] = {
    0x5C, 0x21, 0x7C, 0x40, 0xB7, 0x23, 0x24, 0x7E, 0x25, 0x80, 0x26, 0xAC, 0x2F, 0x28, 0x29, 0x3D, 0x27, 0x3F, 0xA1,
    0xBF, 0x60, 0x5E, 0x5B, 0x2B, 0x2A, 0x5D, 0xB4, 0xA8, 0x7B, 0xE7, 0x7D, 0x2C, 0x3B, 0x2E, 0x3A, 0x3C, 0x3E};

bool IsRefusedNameByte(unsigned char c) {
  for (unsigned char refused : kRefusedNameBytes) {
    if (c == refused) return true;
  }
  return false;
}

[[noreturn]] void RefuseNodeName(const char* name) {
  Raise(Format("Invalid node name <%s>. Node name can contain only alpha-numeric characters, hyphens (-) and "
               "underscores (_)",
               name));
}

// The looser check, used alone for reading: it refuses listed bytes but lets through a name such
// as "1abc", which CheckWrittenNodeName turns down.
void CheckNodeName(const char* name) {
  if (std::strchr(name, ' ') != nullptr) {
    Raise(Format("Invalid node name <%s>. Node name can't contain white spaces", name));
  }
  for (const char* c = name; *c != '\0'; ++c) {
    if (IsRefusedNameByte(static_cast<unsigned char>(*c))) RefuseNodeName(name);
  }
}

// The letters of the file's declared encoding, ISO-8859-1: ASCII ones and the accented ones from
// 0xC0 on, without the multiplication and division signs.
bool IsNameLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// A name XML can hold: a letter or underscore, then letters, digits, hyphens and underscores. Any
// other element name makes the whole document unreadable.
void CheckWrittenNodeName(const char* name) {
  CheckNodeName(name);
  const auto* bytes = reinterpret_cast<const unsigned char*>(name);
  // An empty name fails here on its terminator, so the loop below can start at the second byte.
  if (!IsNameLetter(bytes[0]) && bytes[0] != '_') RefuseNodeName(name);
  for (const unsigned char* c = bytes + 1; *c != '\0'; ++c) {
    if (!IsNameLetter(*c) && *c != '_' && *c != '-' && !(*c >= '0' && *c <= '9')) RefuseNodeName(name);
  }
}

TiXmlElement* AppendElement(TiXmlNode& parent, const char* name) {
  // The parent takes ownership of the new element; the returned pointer is only borrowed.
  return parent.LinkEndChild(new TiXmlElement(name))->ToElement();
}

bool IsOnlyWhiteSpace(const std::string& text) {
  // An empty text does not count as white space, so it gets no CDATA section.
  return !text.empty() && text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Skips comments and child elements that stand before the text. A CDATA section is a text node too
// and is found the same way.
const TiXmlText* FirstText(const TiXmlElement& element) {
  for (const TiXmlNode* child = element.FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (const TiXmlText* text = child->ToText()) return text;
  }
  return nullptr;
}

// Values keep their white space: runs of blanks and line breaks are data.
void ParseKeepingWhiteSpace(TiXmlDocument& document, const char* text) {
  // The setting is global to TinyXML, so the earlier value is put back for other users of the
  // parser.
  const bool condensed = TiXmlBase::IsWhiteSpaceCondensed();
  TiXmlBase::SetCondenseWhiteSpace(false);
  // Legacy encoding takes each byte as one character, which suits the ISO-8859-1 declaration that
  // the writer puts in.
  document.Parse(text, nullptr, TIXML_ENCODING_LEGACY);
  TiXmlBase::SetCondenseWhiteSpace(condensed);
}

// One tab per level, and nothing after the root's closing tag.
std::string PrintDocument(const TiXmlDocument& document) {
  TiXmlPrinter printer;
  printer.SetIndent("\t");
  document.Accept(&printer);
  std::string text = printer.Str();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

ULong HeaderValue(const TiXmlElement* element, const char* missing) {
  const char* text = element != nullptr ? element->GetText() : nullptr;
  if (text == nullptr) Raise(missing);
  // Reads the signed form that AppendHeaderText writes: 4294967295 is stored as "-1" and comes
  // back as 4294967295. Text that does not start with a number gives 0.
  return static_cast<ULong>(static_cast<Long>(std::strtol(text, nullptr, 10)));
}

}  // namespace

CChunkXML::CChunkXML(FileSystem::IFile* file, bool typeChecks)
    : m_writing(true), m_typeChecks(typeChecks), m_file(file), m_document(new TiXmlDocument) {
  m_document->LinkEndChild(new TiXmlDeclaration("1.0", "ISO-8859-1", "yes"));
  m_chunkElement = AppendElement(*m_document, "VarNoth");
  m_chunkElement->SetAttribute("typeCheck", typeChecks ? "yes" : "no");
  m_current = AppendElement(*m_chunkElement, "data");
}

CChunkXML::CChunkXML(const char* text, bool& typeChecks)
    : m_writing(false), m_typeChecks(false), m_document(new TiXmlDocument) {
  if (FindXmlNestingDeeperThan(text, kMaxElementDepth).tooDeep) {
    Raise(Format("Elements nested deeper than %u levels", static_cast<unsigned>(kMaxElementDepth)));
  }
  ParseKeepingWhiteSpace(*m_document, text);
  // The parser records a failure in the document instead of throwing, so it has to be asked for
  // before the tree is used.
  if (m_document->Error()) Raise(m_document->ErrorDesc());
  m_chunkElement = m_document->RootElement();
  if (m_chunkElement == nullptr) Raise("The document has no root element");
  const char* flag = m_chunkElement->Attribute("typeCheck");
  // A missing attribute, or a value other than "yes", turns the type checks off.
  m_typeChecks = flag != nullptr && std::strcmp(flag, "yes") == 0;
  m_current = m_chunkElement->FirstChildElement("data");
  if (m_current == nullptr) Raise("The root element has no \"data\" element");
  typeChecks = m_typeChecks;
}

CChunkXML::CChunkXML(CChunkXML& parent, bool writing) : m_writing(writing), m_typeChecks(parent.m_typeChecks) {
  if (!writing) {
    ReadHeader(parent.m_current);
    return;
  }
  // The header elements start empty and are filled by the setters later. Their order matters,
  // because ReadHeader looks for each one after the one before it.
  m_chunkElement = AppendElement(*parent.m_current, "CHUNK");
  m_instanceIDElement = AppendElement(*m_chunkElement, "instID");
  m_implIDElement = AppendElement(*m_chunkElement, "implID");
  m_versionElement = AppendElement(*m_chunkElement, "version");
  m_current = AppendElement(*m_chunkElement, "data");
}

CChunkXML::~CChunkXML() = default;

bool CChunkXML::WriteFile() {
  // A child chunk has no document and answers true here.
  if (!m_writing || m_document == nullptr || m_file.Get() == nullptr) return true;
  AutoPtr<FileSystem::IFile> file = m_file;
  m_file = nullptr;
  const std::string text = PrintDocument(*m_document);
  const bool written = file->Write(text.data(), static_cast<ULong>(text.size())) == text.size();
  // Close stands first so that the file is closed even when the write fell short.
  return file->Close() && written;
}

void CChunkXML::ReadHeader(TiXmlElement* parentNode) {
  // Looks only among the direct children of the parent's open node, so that node must be opened
  // before the child chunk is created.
  m_chunkElement = parentNode->FirstChildElement("CHUNK");
  if (m_chunkElement == nullptr) Raise("Chunk node not found");
  const char* name = m_chunkElement->Attribute("name");
  m_name = name != nullptr ? name : "";
  TiXmlElement* instanceID = m_chunkElement->FirstChildElement("instID");
  m_instanceID = HeaderValue(instanceID, "Chunk instance ID not found");
  // HeaderValue has already raised if the previous element was missing, so each pointer can be
  // followed here without a test.
  TiXmlElement* implID = instanceID->NextSiblingElement("implID");
  m_implID = HeaderValue(implID, "Chunk implementation ID not found");
  TiXmlElement* version = implID->NextSiblingElement("version");
  // Cut to one byte: a stored 256 would read as 0.
  m_version = static_cast<unsigned char>(HeaderValue(version, "Chunk version not found"));
  m_current = version->NextSiblingElement("data");
  if (m_current == nullptr) Raise("Chunk data not found");
}

void CChunkXML::SetChunkName(std::string name) {
  // Only a written child chunk has header elements, so the main chunk keeps its name in memory
  // alone. The attribute is set before the string is moved away.
  if (m_instanceIDElement != nullptr) m_chunkElement->SetAttribute("name", name);
  CBaseChunk::SetChunkName(std::move(name));
}

void CChunkXML::SetInstanceID(ULong id) {
  AppendHeaderText(m_instanceIDElement, id);
  CBaseChunk::SetInstanceID(id);
}

void CChunkXML::SetImplementationID(ULong id) {
  AppendHeaderText(m_implIDElement, id);
  CBaseChunk::SetImplementationID(id);
}

void CChunkXML::SetVersion(unsigned char version) {
  AppendHeaderText(m_versionElement, version);
  CBaseChunk::SetVersion(version);
}

// Only a chunk being written has header elements.
void CChunkXML::AppendHeaderText(TiXmlElement* element, ULong value) {
  if (element == nullptr) return;
  // Text is appended, not replaced, so each header setter may run only once per written chunk.
  element->LinkEndChild(new TiXmlText(Format("%d", static_cast<int>(value))));
}

void CChunkXML::OpenWriteNode(const char* name, SerializeType type) {
  if (name == nullptr || *name == '\0') Raise("Node name can't be null");
  CheckWrittenNodeName(name);
  // Recorded after the name checks, so a refused name leaves the open nodes as they were.
  m_openTypes.push_back(type);
  m_current = AppendElement(*m_current, name);
  if (m_typeChecks) m_current->SetAttribute("type", GetTypeName(type));
}

void CChunkXML::CloseWriteNode() { LeaveNode(); }

bool CChunkXML::OpenReadNode(const char* name, SerializeType type) {
  if (name == nullptr) name = "";
  TiXmlElement* found = nullptr;
  if (*name == '\0') {
    // Any name: the node after the one read last.
    found = m_lastRead != nullptr ? m_lastRead->NextSiblingElement() : m_current->FirstChildElement();
    ++m_elementsVisited;
    // No node was opened, so the caller must not close one after a false answer.
    if (found == nullptr) return false;
  } else {
    CheckNodeName(name);
    found = FindChild(name);
    if (found == nullptr) Raise(Format("Node <%s> not found inside node <%s>", name, m_current->Value()));
  }
  m_openTypes.push_back(type);
  m_openElements.push_back(found);
  m_current = found;
  // The element just entered has no child read yet, so an unnamed lookup starts at its first
  // child. CloseReadNode sets this back to the closed element.
  m_lastRead = nullptr;
  const char* stored = found->Attribute("type");
  if (m_typeChecks && (stored == nullptr || std::strcmp(stored, GetTypeName(type)) != 0)) {
    Raise(Format("Node <%s> type differs from expected type", name));
  }
  return true;
}

TiXmlElement* CChunkXML::FindChild(const char* name) {
  // The common case of reading in file order costs one comparison and builds no index.
  if (m_lastRead != nullptr) {
    TiXmlElement* next = m_lastRead->NextSiblingElement();
    ++m_elementsVisited;
    if (next != nullptr && std::strcmp(next->Value(), name) == 0) return next;  // nodes read in order
  }
  const ChildIndex& index = IndexOf(m_current);
  auto named = index.byName.find(name);
  ++m_elementsVisited;
  if (named == index.byName.end()) return nullptr;
  const auto& children = named->second;
  auto last = m_lastRead != nullptr ? index.positions.find(m_lastRead) : index.positions.end();
  if (last != index.positions.end()) {
    // Finds the first child of that name beyond the last one read. With children A, B, C, A and B
    // read last at position 1, asking for A searches positions 0 and 3 and returns the one at 3.
    auto later = std::upper_bound(children.begin(), children.end(), last->second,
                                  [this](std::size_t position, const auto& child) {
                                    ++m_elementsVisited;
                                    return position < child.first;
                                  });
    if (later != children.end()) return later->second;
  }
  // Nothing of that name follows, so the search wraps to the first one. In the same example,
  // asking for B after the A at 3 returns the B at 1. The list is not empty, because a name enters
  // the index together with a child.
  return children.front().second;
}

const CChunkXML::ChildIndex& CChunkXML::IndexOf(TiXmlElement* parent) {
  auto [entry, added] = m_childIndexes.try_emplace(parent);
  // The index is built once per element and then reused, which holds as long as the tree does not
  // change during a read. The returned reference stays valid when other elements are added to the
  // map.
  if (!added) return entry->second;
  std::size_t position = 0;
  for (TiXmlElement* child = parent->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
    ++m_elementsVisited;
    entry->second.positions.emplace(child, position);
    entry->second.byName[child->Value()].emplace_back(position, child);
    ++position;
  }
  return entry->second;
}

void CChunkXML::CloseReadNode() {
  if (m_openElements.empty()) Raise("Trying to close a node that is not open");
  // Remembered before leaving, so the next lookup in the parent continues after this node.
  m_lastRead = m_openElements.back();
  m_openElements.pop_back();
  LeaveNode();
}

void CChunkXML::LeaveNode() {
  // This test also keeps m_current from climbing above the chunk's own "data" element, where it
  // stands when no node is open.
  if (m_openTypes.empty()) Raise("Trying to close a node that is not open");
  m_openTypes.pop_back();
  m_current = m_current->Parent()->ToElement();
}

SerializeType CChunkXML::OpenType(const char* unknownMessage) const {
  // A value has meaning only inside an open node, whose type decides how its text is formed or
  // read.
  if (m_openTypes.empty()) Raise(unknownMessage);
  return m_openTypes.back();
}

void CChunkXML::WriteBytes(const void* data, ULong count) {
  const SerializeType type = OpenType("Trying to serialize an unknown data format");
  auto* text = new TiXmlText(WriteValueText(type, data, count));
  // The parser drops text made only of blanks; such a string is written as a CDATA section,
  // which it keeps.
  if ((type == TString || type == THashString) && IsOnlyWhiteSpace(text->ValueStr())) text->SetCDATA(true);
  m_current->LinkEndChild(text);
}

void CChunkXML::ReadBytes(void* data, ULong count) {
  const SerializeType type = OpenType("Trying to unserialize an unknown data format");
  // A node without text gives a string buffer an empty string; for other types the caller's data
  // is left unchanged, so it should hold a default beforehand.
  const TiXmlText* text = FirstText(*m_current);
  if (text != nullptr) {
    ReadValueText(type, text->Value(), data, count);
  } else if ((type == TString || type == THashString) && count > 0) {
    static_cast<char*>(data)[0] = '\0';
  }
}

void CChunkXML::ReadText(std::string& text) {
  const TiXmlText* found = FirstText(*m_current);
  text = found != nullptr ? found->Value() : "";
}

}  // namespace Varnoth::Core
