#pragma once
// The XML chunk format: every node an element named after it, every value the element's text and
// every object chunk a "CHUNK" element, built, parsed and printed with TinyXML.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "serialization/BaseChunk.h"
#include "IFile.h"
#include "XmlNesting.h"

class TiXmlDocument;
class TiXmlElement;

namespace Varnoth::Core {

class CChunkXML : public CBaseChunk {
public:
  // Deeper documents are refused before they are parsed: the parser recurses once per level.
  static constexpr ULong kMaxElementDepth = kMaxXmlElementDepth;

  // The main chunk of a write: the declaration, the root and its "data" element.
  CChunkXML(FileSystem::IFile* file, bool typeChecks);
  // The main chunk of a read: parses the text; gives back the file's type-check flag.
  CChunkXML(const char* text, bool& typeChecks);
  // A chunk inside the parent's current node: adds a "CHUNK" element, or finds one and reads it.
  CChunkXML(CChunkXML& parent, bool writing);
  ~CChunkXML() override;
  const char* GetName() override { return "CChunkXML"; }

  void SetChunkName(std::string name) override;
  void SetInstanceID(ULong id) override;
  void SetImplementationID(ULong id) override;
  void SetVersion(unsigned char version) override;

  void OpenWriteNode(const char* name, SerializeHelper::SerializeType type) override;
  void CloseWriteNode() override;
  bool OpenReadNode(const char* name, SerializeHelper::SerializeType type) override;
  void CloseReadNode() override;
  void WriteBytes(const void* data, ULong count) override;
  // A string node fills a buffer of `count` bytes, cutting a longer text.
  void ReadBytes(void* data, ULong count) override;
  bool WriteFile() override;

  // The current node's whole text, however long; empty when it has none.
  void ReadText(std::string& text);
  // Elements that node lookups have looked at so far: reading n nodes in any order looks at a
  // number in proportion to n.
  ULong GetElementsVisited() const { return m_elementsVisited; }

private:
  void ReadHeader(TiXmlElement* parentNode);
  void AppendHeaderText(TiXmlElement* element, ULong value);
  void LeaveNode();
  SerializeHelper::SerializeType OpenType(const char* unknownMessage) const;

  bool m_writing;
  bool m_typeChecks;
  AutoPtr<FileSystem::IFile> m_file;
  std::unique_ptr<TiXmlDocument> m_document;  // only the main chunk owns it
  TiXmlElement* m_chunkElement = nullptr;
  TiXmlElement* m_instanceIDElement = nullptr;
  TiXmlElement* m_implIDElement = nullptr;
  TiXmlElement* m_versionElement = nullptr;
  TiXmlElement* m_current = nullptr;
  std::vector<SerializeHelper::SerializeType> m_openTypes;
  std::vector<TiXmlElement*> m_openElements;
  TiXmlElement* m_lastRead = nullptr;

  // Where each child of an element stands, and its children of each name in document order.
  struct ChildIndex {
    std::unordered_map<const TiXmlElement*, std::size_t> positions;
    std::unordered_map<std::string, std::vector<std::pair<std::size_t, TiXmlElement*>>> byName;
  };
  // The first child of that name after the element read last, else the first of that name.
  TiXmlElement* FindChild(const char* name);
  const ChildIndex& IndexOf(TiXmlElement* parent);
  // Built the first time a lookup cannot take the next sibling, so that nodes read out of order
  // cost a search in the index rather than a walk over every child.
  std::unordered_map<const TiXmlElement*, ChildIndex> m_childIndexes;
  ULong m_elementsVisited = 0;
};

}  // namespace Varnoth::Core
