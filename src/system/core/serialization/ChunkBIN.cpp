/*
 * Writes and reads chunks as one flat run of bytes in a buffer that the main chunk creates and its
 * child chunks share. A written child reserves a blank header, lets its nodes append after it, and
 * fills the header in when it is destroyed. Reading moves a single shared position forward, so
 * nodes and chunks must be read in the order they were written. Nothing reaches the file until
 * WriteFile.
 */
#include "serialization/ChunkBIN.h"

#include <cstring>

#include "ErrorHandler.h"

namespace Varnoth::Core {

namespace {


// Header fields are packed little-endian one by one: the layout must not follow the compiler's.
void PutULong(unsigned char* out, ULong value) {
  // Lowest byte first: 0x01020304 becomes 04 03 02 01.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

ULong GetULong(const unsigned char* in) {
  ULong value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<ULong>(in[i]) << (8 * i);
  return value;
}

}  // namespace

void CMemoryBuffer::Append(const void* data, ULong count) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  m_bytes.insert(m_bytes.end(), bytes, bytes + count);
}

// The range must already lie inside the buffer, since nothing grows here.
void CMemoryBuffer::Overwrite(ULong position, const void* data, ULong count) {
  std::memcpy(m_bytes.data() + position, data, count);
}

void CMemoryBuffer::Read(void* data, ULong count) {
  // Subtracting keeps the test free of overflow, which adding a huge count to the position would
  // not; the position never passes the size.
  if (count > GetSize() - m_readPosition) Raise("Trying to read too much bytes from buffer");
  if (count > 0) std::memcpy(data, m_bytes.data() + m_readPosition, count);
  m_readPosition += count;
}

CChunkBIN::CChunkBIN(FileSystem::IFile* file, bool typeChecks)
    : m_writing(true),
      m_main(true),
      m_file(file),
      m_typeChecks(typeChecks),
      m_headerPosition(0),
      m_buffer(new CMemoryBuffer) {
  m_buffer->Release();  // the AutoPtr holds the only reference
  const unsigned char flag = typeChecks ? 1 : 0;
  m_buffer->Append(&flag, 1);
}

CChunkBIN::CChunkBIN(const void* bytes, ULong count, bool& typeChecks)
    : m_writing(false), m_main(true), m_typeChecks(false), m_headerPosition(0), m_buffer(new CMemoryBuffer) {
  m_buffer->Release();
  m_buffer->Append(bytes, count);
  unsigned char flag = 0;
  // Empty input raises here, because even a file without nodes has the flag byte.
  m_buffer->Read(&flag, 1);
  m_typeChecks = flag != 0;
  typeChecks = m_typeChecks;
}

CChunkBIN::CChunkBIN(CChunkBIN& parent, bool writing)
    : m_writing(writing), m_main(false), m_typeChecks(parent.m_typeChecks), m_buffer(parent.m_buffer) {
  if (m_writing) {
    // A position rather than a pointer, because a later Append can move the bytes.
    m_headerPosition = m_buffer->GetSize();
    const unsigned char blank[kHeaderSize] = {};
    m_buffer->Append(blank, kHeaderSize);
  } else {
    m_headerPosition = m_buffer->GetReadPosition();
    ReadHeader();
  }
}

// A read chunk leaves the read position where its last node ended; a written child completes its
// header. The main chunk writes nothing here: only WriteFile does.
CChunkBIN::~CChunkBIN() {
  if (!m_writing || m_main) return;
  // The size includes the header: a chunk with no nodes stores 13. The child must be destroyed
  // before its parent appends more, or those bytes would be counted too.
  m_size = m_buffer->GetSize() - m_headerPosition;
  WriteHeader();
}

bool CChunkBIN::WriteFile() {
  if (!m_writing || !m_main || m_file.Get() == nullptr) return true;
  AutoPtr<FileSystem::IFile> file = m_file;
  // Cleared first, so a second call finds no file and writes nothing.
  m_file = nullptr;
  const bool written = file->Write(m_buffer->GetData(), m_buffer->GetSize()) == m_buffer->GetSize();
  // Close stands first so that it also runs after a short write.
  return file->Close() && written;
}

void CChunkBIN::WriteHeader() {
  unsigned char header[kHeaderSize];
  PutULong(header, m_instanceID);
  PutULong(header + 4, m_implID);
  header[8] = m_version;
  PutULong(header + 9, m_size);
  m_buffer->Overwrite(m_headerPosition, header, kHeaderSize);
}

void CChunkBIN::ReadHeader() {
  unsigned char header[kHeaderSize];
  m_buffer->Read(header, kHeaderSize);
  m_instanceID = GetULong(header);
  m_implID = GetULong(header + 4);
  m_version = header[8];
  m_size = GetULong(header + 9);
}

void CChunkBIN::OpenWriteNode(const char*, SerializeHelper::SerializeType type) {
  if (!m_typeChecks) return;
  const unsigned char typeByte = type;
  m_buffer->Append(&typeByte, 1);
}

bool CChunkBIN::OpenReadNode(const char* name, SerializeHelper::SerializeType type) {
  if (name == nullptr) name = "";
  // The end of the whole file, not of this chunk: the stored chunk sizes are never trusted.
  if (m_buffer->GetReadPosition() == m_buffer->GetSize()) {
    // Without a name the caller is asking whether another node follows, so the end is an answer; a
    // named node is required and raises.
    if (*name == '\0') return false;
    Raise(Format("Unable to read node <%s>, reading beyond buffer size", name));
  }
  if (!m_typeChecks) return true;
  unsigned char stored = 0;
  m_buffer->Read(&stored, 1);
  if (stored != type) {
    Raise(Format("Node <%s> type %u differs from expected type %u", name, static_cast<unsigned>(stored),
                 static_cast<unsigned>(type)));
  }
  return true;
}

}  // namespace Varnoth::Core
