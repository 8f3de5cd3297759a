/*
 * Drives one write or one read of a chunk file and passes values, texts and raw blocks to the
 * chunk that is open. A write runs from SerializeBegin to SerializeEnd, and only the latter has
 * the file written; a read runs from UnserializeBegin to UnserializeEnd. Each value becomes one
 * node: OpenNode, the bytes, CloseNode. The parents of the current chunk wait on m_chunkStack with
 * the main chunk at the bottom, and the manager owes each one a Release. The tables of written and
 * read objects outlast a single file and are emptied by Reset.
 */
#include "SerializationManager.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "serialization/BaseChunk.h"
#include "serialization/ChunkBIN.h"
#include "serialization/ChunkXML.h"
#include "Kernel.h"

namespace Varnoth::SerializeHelper {

namespace {

// GetTypeName uses the type as an index, so the order here must be that of the SerializeType
// values.
constexpr const char* kTypeNames[] = {
    "TInt8",         "TUInt8",      "TInt16",   "TUInt16",    "TInt32",        "TUInt32",
    "TInt64",        "TUInt64",     "TFloat",   "TDouble",    "TBool",         "TCPoint2f",
    "TCPoint3f",     "TCPoint4f",   "TCQuatf",  "TCMatrix4f", "TCTransformf",  "TCColorf",
    "TCColorb",      "THashString", "TString",  "TRawBytes",  "TPair",         "TVector",
    "TList",         "TDeque",      "TStack",   "TSet",       "THashSet",      "TMultiSet",
    "THashMultiSet", "TMap",        "THashMap", "TMultiMap",  "THashMultiMap", "TUserClass"};

}  // namespace

// A type past the end of the table gives an empty string.
const char* GetTypeName(SerializeType type) { return type < std::size(kTypeNames) ? kTypeNames[type] : ""; }

}  // namespace Varnoth::SerializeHelper

namespace Varnoth::Core {

using namespace SerializeHelper;

namespace {


// The Math values are written as they lie in memory, so they must hold their floats and nothing else.
static_assert(sizeof(Math::CPoint2<float>) == 8);
static_assert(sizeof(Math::CPoint3<float>) == 12);
static_assert(sizeof(Math::CPoint4<float>) == 16);
static_assert(sizeof(Math::CQuat<float>) == 16);
static_assert(sizeof(Math::CMatrix<float, 4, 4>) == 64);
// Twelve floats, the count ChunkXMLValues.cpp gives TCTransformf; a change in size would need a
// change there too.
static_assert(sizeof(Math::CTransform<float>) == 48);
static_assert(sizeof(Math::CColor<float>) == 16);
static_assert(sizeof(Math::CColor<unsigned char>) == 4);

// Binary strings are read in blocks, so a stored length is never trusted with an allocation.
constexpr ULong kTextBlock = 4096;

}  // namespace

CSerializationManager::CSerializationManager() = default;

CSerializationManager::~CSerializationManager() {
  ReleaseChunks();
  Reset();
  m_file = nullptr;
}

// Innermost first. No chunk writes the file when released, so a write in progress is abandoned.
void CSerializationManager::ReleaseChunks() {
  if (IChunk* main = ReleaseInnerChunks()) main->Release();
}

// Releases every chunk but the main one, which the caller is handed with its reference.
IChunk* CSerializationManager::ReleaseInnerChunks() {
  // With an empty stack the current chunk is the main one, or null when nothing is open. The
  // exchange clears the member, so the reference now belongs to the caller alone.
  if (m_chunkStack.empty()) return std::exchange(m_currentChunk, nullptr);
  if (m_currentChunk != nullptr) m_currentChunk->Release();
  m_currentChunk = nullptr;
  // Stops at one entry, since the bottom one is the main chunk.
  while (m_chunkStack.size() > 1) {
    m_chunkStack.back()->Release();
    m_chunkStack.pop_back();
  }
  IChunk* main = m_chunkStack.back();
  m_chunkStack.clear();
  return main;
}

void CSerializationManager::SerializeBegin(FileSystem::IFile* file, SerializeMode mode, SerializeCheck check) {
  ReleaseChunks();
  m_state = eStateWriting;
  m_mode = mode;
  m_check = check;
  m_file = file;
  m_openNodes = 0;
  m_writeFailed = false;
  // The state is already eStateWriting but there is no chunk, so SerializeEnd after this error
  // finds nothing to write and only cleans up.
  if (file == nullptr) Raise("Serialization failed: can not create main chunk");
  const bool typeChecks = check == eCheckTypes;
  if (mode == eModeXML) {
    m_currentChunk = new CChunkXML(file, typeChecks);
  } else {
    m_currentChunk = new CChunkBIN(file, typeChecks);
  }
  m_nestingDepth = 0;
}

// Only a whole write reaches the file; any other is dropped, and the file keeps what it held.
void CSerializationManager::SerializeEnd() {
  const bool writing = m_state == eStateWriting;
  // Taken now because BackToIdle drops m_file before the messages below are built.
  const std::string path = writing && m_file.Get() != nullptr ? m_file->GetDescription().path : "";
  // Must be worked out before ReleaseInnerChunks empties the stack.
  const bool unbalanced = writing && (!m_chunkStack.empty() || m_openNodes != 0);
  const bool failed = m_writeFailed;
  IChunk* main = ReleaseInnerChunks();
  // False only when WriteFile was tried and failed. The conditions before it short-circuit, so a
  // read, a failed or unbalanced write, or a missing main chunk counts as written here and never
  // reaches WriteFile.
  const bool written = !writing || failed || unbalanced || main == nullptr ||
                       static_cast<CBaseChunk*>(main)->WriteFile();
  if (main != nullptr) main->Release();
  // Done before any Raise, so the manager is idle again even when the caller gets an error.
  BackToIdle();
  if (!written) Raise(Format("Serialization failed: can not write file %s", path.c_str()));
  // An error raised during the write has told the caller already.
  if (unbalanced && !failed) {
    Raise(Format("Serialization failed: file %s not written, its nodes and chunks are not balanced", path.c_str()));
  }
}

void CSerializationManager::UnserializeBegin(FileSystem::IFile* file) {
  ReleaseChunks();
  m_state = eStateReading;
  m_file = file;
  // A null file counts as an empty one: the state becomes eStateEmpty, no chunk is made, and the
  // read methods leave their values alone.
  const ULong size = file != nullptr ? file->GetSize() : 0;
  if (size == 0) {
    m_state = eStateEmpty;
    return;
  }
  // One byte more than the file, for the terminator that the XML chunk needs, as it is given no
  // length.
  std::unique_ptr<char[]> buffer(new char[static_cast<std::size_t>(size) + 1]);
  const ULong read = file->Read(buffer.get(), size);
  // Placed after the bytes really read, which may be fewer than size.
  buffer[read] = '\0';
  // The buffer is freed when this method returns, so the chunk has to take what it needs from it
  // in its constructor.
  m_currentChunk = CreateMainChunk(buffer.get(), read);
}

// The mode comes from the file's first bytes, not from the caller, and whether types are checked
// comes out of the chunk's constructor.
IChunk* CSerializationManager::CreateMainChunk(const char* bytes, ULong size) {
  const bool xml = IsXML(bytes, size);
  m_mode = xml ? eModeXML : eModeBinary;
  bool typeChecks = false;
  IChunk* chunk = nullptr;
  try {
    chunk = xml ? static_cast<IChunk*>(new CChunkXML(bytes, typeChecks))
                : static_cast<IChunk*>(new CChunkBIN(bytes, size, typeChecks));
  } catch (const CException& failure) {
    // The parser's error knows no path, so it is raised again with one. m_file is set here,
    // because a null file has already returned from UnserializeBegin.
    const std::string path = m_file->GetDescription().path;
    Raise(Format(xml ? "Error while parsing XML file %s, description: %s"
                     : "Error while parsing Binary file %s, description: %s",
                 path.c_str(), failure.GetDescription()));
  }
  m_check = typeChecks ? eCheckTypes : eNoCheckTypes;
  return chunk;
}

void CSerializationManager::UnserializeEnd() {
  ReleaseChunks();
  BackToIdle();
}

// Leaves the object tables alone; those wait for Reset.
void CSerializationManager::BackToIdle() {
  m_file = nullptr;
  m_state = eStateIdle;
  m_nestingDepth = 0;
  m_openNodes = 0;
  m_writeFailed = false;
}

// Marking the write as failed makes SerializeEnd drop the file even if the caller catches the
// error. The place is handed on, so that the report can name the caller's position instead of this
// one.
void CSerializationManager::RefuseWrite(const char* message, std::source_location where) {
  if (m_state == eStateWriting) m_writeFailed = true;
  Raise(message, where);
}

// Instance ids start at 0 again, so both tables must go at the same time; an old entry would
// otherwise clash with a new id.
void CSerializationManager::Reset() {
  m_writtenObjects.clear();
  m_readObjects.clear();
  m_nextInstanceID = 0;
}

// The match is at the very first byte: a blank or a byte order mark before "<?xml" makes the file
// count as binary.
bool CSerializationManager::IsXML(const char* buffer, ULong size) {
  return size >= 5 && std::strncmp(buffer, "<?xml", 5) == 0;
}

bool CSerializationManager::IsBinary(const char* buffer, ULong size) {
  // As signed values, bytes from 0x80 up are negative and so fall below 0x20 as well: 0xC3 is -61.
  // Tabs and carriage returns also count as binary; only the newline is excepted.
  return std::any_of(buffer, buffer + size, [](char c) { return static_cast<signed char>(c) < 0x20 && c != '\n'; });
}

IChunk& CSerializationManager::CurrentChunk() {
  if (m_currentChunk == nullptr) Raise("No file is being written or read");
  return *m_currentChunk;
}

// The arguments go into the new chunk's header when writing and are filled from it when reading.
// The casts below depend on m_mode naming the class of the current chunk, so the mode must not
// change while a chunk is open.
void CSerializationManager::OpenChunk(std::string& name, ULong& instanceID, ULong& implID, unsigned char& version) {
  CFailureWatch watch(*this);
  if (m_currentChunk == nullptr) Raise("Can not create main chunk");
  // The stack holds the open parents, main chunk included, so the limit applies before another
  // child is made.
  if (m_chunkStack.size() >= kMaxChunkNesting) {
    Raise(Format("Chunks nested deeper than %u levels", static_cast<unsigned>(kMaxChunkNesting)));
  }
  const bool writing = m_state == eStateWriting;
  // The child is made before the parent moves onto the stack, so a failed header read changes nothing.
  IChunk* child = m_mode == eModeXML
                      ? static_cast<IChunk*>(new CChunkXML(*static_cast<CChunkXML*>(m_currentChunk), writing))
                      : static_cast<IChunk*>(new CChunkBIN(*static_cast<CChunkBIN*>(m_currentChunk), writing));
  m_chunkStack.push_back(m_currentChunk);
  m_currentChunk = child;
  if (writing) {
    child->SetChunkName(name);
    child->SetInstanceID(instanceID);
    child->SetImplementationID(implID);
    child->SetVersion(version);
  } else {
    child->GetChunkName(name);
    child->GetInstanceID(instanceID);
    child->GetImplementationID(implID);
    child->GetVersion(version);
  }
}

void CSerializationManager::CloseChunk() {
  CFailureWatch watch(*this);
  // An empty stack means the current chunk is the main one, which is left for SerializeEnd or
  // UnserializeEnd to release.
  if (m_chunkStack.empty()) Raise("Trying to close main chunk");
  m_currentChunk->Release();
  // The parent comes back with the reference the stack held, so none is added or released for it.
  m_currentChunk = m_chunkStack.back();
  m_chunkStack.pop_back();
}

bool CSerializationManager::OpenNode(const char* name, SerializeType type) {
  if (m_state == eStateWriting) {
    CFailureWatch watch(*this);
    CurrentChunk().OpenWriteNode(name, type);
    // Counted only once the chunk has accepted the node; SerializeEnd wants the count back at 0.
    ++m_openNodes;
    return true;
  }
  // False when the chunk does not open the node, or when there is no chunk to read at all.
  return HasChunk() && m_currentChunk->OpenReadNode(name, type);
}

void CSerializationManager::CloseNode() {
  if (m_state == eStateWriting) {
    CFailureWatch watch(*this);
    CurrentChunk().CloseWriteNode();
    --m_openNodes;
  } else if (HasChunk()) {
    m_currentChunk->CloseReadNode();
  }
}

void CSerializationManager::WriteBytes(const void* data, ULong count) {
  CFailureWatch watch(*this);
  CurrentChunk().WriteBytes(data, count);
}

void CSerializationManager::ReadBytes(void* data, ULong count) { CurrentChunk().ReadBytes(data, count); }

// Copies the memory of the value as it lies, so T must hold its data directly, without pointers,
// and its size must fit the type given.
template <class T>
void CSerializationManager::WriteValue(const T& value, SerializeType type, const char* name) {
  OpenNode(name, type);
  WriteBytes(&value, sizeof value);
  CloseNode();
}

// Without a file to read (an empty file, or none) the value stays as it is.
template <class T>
void CSerializationManager::ReadValue(T& value, SerializeType type, const char* name) {
  if (!HasChunk()) return;
  OpenNode(name, type);
  ReadBytes(&value, sizeof value);
  CloseNode();
}

// Makes the writer and the reader of one type. WrittenAs is how the writer takes its argument:
// numbers by value, Math types by const reference. NodeType must describe the memory of ValueType,
// as nothing here compares the two.
#define VARNOTH_VALUE_NODE(ValueType, WrittenAs, NodeType)                             \
  void CSerializationManager::Serialize(WrittenAs value, const char* name, void*) {    \
    WriteValue(value, NodeType, name);                                                 \
  }                                                                                    \
  void CSerializationManager::Unserialize(ValueType& value, const char* name, void*) { \
    ReadValue(value, NodeType, name);                                                  \
  }

VARNOTH_VALUE_NODE(signed char, signed char, TInt8)
VARNOTH_VALUE_NODE(unsigned char, unsigned char, TUInt8)
VARNOTH_VALUE_NODE(short, short, TInt16)
VARNOTH_VALUE_NODE(unsigned short, unsigned short, TUInt16)
VARNOTH_VALUE_NODE(Long, Long, TInt32)
VARNOTH_VALUE_NODE(ULong, ULong, TUInt32)
VARNOTH_VALUE_NODE(Int64, Int64, TInt64)
VARNOTH_VALUE_NODE(UInt64, UInt64, TUInt64)
VARNOTH_VALUE_NODE(float, float, TFloat)
VARNOTH_VALUE_NODE(double, double, TDouble)
VARNOTH_VALUE_NODE(Math::CPoint2<float>, const Math::CPoint2<float>&, TCPoint2f)
VARNOTH_VALUE_NODE(Math::CPoint3<float>, const Math::CPoint3<float>&, TCPoint3f)
VARNOTH_VALUE_NODE(Math::CPoint4<float>, const Math::CPoint4<float>&, TCPoint4f)
VARNOTH_VALUE_NODE(Math::CQuat<float>, const Math::CQuat<float>&, TCQuatf)
VARNOTH_VALUE_NODE(Math::CMatrix4f, const Math::CMatrix4f&, TCMatrix4f)
VARNOTH_VALUE_NODE(Math::CTransform<float>, const Math::CTransform<float>&, TCTransformf)
VARNOTH_VALUE_NODE(Math::CColor<float>, const Math::CColor<float>&, TCColorf)
VARNOTH_VALUE_NODE(Math::CColor<unsigned char>, const Math::CColor<unsigned char>&, TCColorb)

#undef VARNOTH_VALUE_NODE

// One byte; only a stored 1 reads as true.
void CSerializationManager::Serialize(bool value, const char* name, void*) {
  // Stored as an unsigned char because the size of bool is left to the compiler.
  const unsigned char stored = value ? 1 : 0;
  WriteValue(stored, TBool, name);
}

void CSerializationManager::Unserialize(bool& value, const char* name, void*) {
  // Starts from the present value, so that it survives when ReadValue returns early without a
  // chunk.
  unsigned char stored = value ? 1 : 0;
  ReadValue(stored, TBool, name);
  value = stored == 1;
}

void CSerializationManager::Serialize(const HashString& value, const char* name, void*) {
  const char* text = value.c_str();
  WriteText(text, static_cast<ULong>(std::strlen(text)), THashString, name);
}

void CSerializationManager::Serialize(const std::string& value, const char* name, void*) {
  // The size is passed instead of being measured, so zero bytes inside the string are handed on
  // too.
  WriteText(value.data(), static_cast<ULong>(value.size()), TString, name);
}

// A binary text node holds a "size" node and then the bytes; an XML one holds the text alone.
void CSerializationManager::WriteText(const char* text, ULong length, SerializeType type, const char* name) {
  OpenNode(name, type);
  // The raw bytes have no end mark, so ReadText needs this length first.
  if (m_mode == eModeBinary) Serialize(length, "size");
  WriteBytes(text, length);
  CloseNode();
}

// A HashString ends at its first zero byte.
void CSerializationManager::Unserialize(HashString& value, const char* name, void*) {
  if (!HasChunk()) return;
  std::string text;
  ReadText(text, THashString, name);
  value = HashString(text.c_str());
}

void CSerializationManager::Unserialize(std::string& value, const char* name, void*) {
  if (!HasChunk()) return;
  ReadText(value, TString, name);
}

// The whole text, however long.
void CSerializationManager::ReadText(std::string& text, SerializeType type, const char* name) {
  OpenNode(name, type);
  if (m_mode == eModeXML) {
    // Both callers have checked HasChunk, so the current chunk is not null here.
    static_cast<CChunkXML*>(m_currentChunk)->ReadText(text);
  } else {
    ULong length = 0;
    Unserialize(length, "size");
    std::string read;
    // The string grows by one block at a time: a length of 10000 is read as 4096, 4096 and 1808
    // bytes. An error in ReadBytes therefore comes before the rest is allocated.
    for (ULong left = length; left > 0;) {
      const ULong block = std::min(left, kTextBlock);
      const std::size_t at = read.size();
      read.resize(at + block);
      ReadBytes(read.data() + at, block);
      left -= block;
    }
    // Replaced only after the last block, so an error on the way leaves the caller's text as it
    // was.
    text = std::move(read);
  }
  CloseNode();
}

// No length node is written, so the reader has to know count by itself.
void CSerializationManager::SerializeRaw(const void* data, ULong count, const char* name, void*) {
  OpenNode(name, TRawBytes);
  WriteBytes(data, count);
  CloseNode();
}

void CSerializationManager::UnserializeRaw(void* data, ULong count, const char* name, void*) {
  if (!HasChunk()) return;
  OpenNode(name, TRawBytes);
  ReadBytes(data, count);
  CloseNode();
}

}  // namespace Varnoth::Core
