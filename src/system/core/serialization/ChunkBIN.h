#pragma once
// The binary chunk format: values as raw little-endian bytes with no names, each optionally
// preceded by its type byte; an object chunk opens with a packed 13-byte header.
#include <vector>

#include "serialization/BaseChunk.h"
#include "IFile.h"

namespace Varnoth::Core {

// The whole file while it is written or read; every chunk of the file shares it.
class CMemoryBuffer : public CBaseObject {
public:
  const char* GetName() override { return "CMemoryBuffer"; }

  void Append(const void* data, ULong count);
  void Overwrite(ULong position, const void* data, ULong count);
  // Raises when fewer than `count` bytes are left after the read position.
  void Read(void* data, ULong count);
  ULong GetSize() const { return static_cast<ULong>(m_bytes.size()); }
  ULong GetReadPosition() const { return m_readPosition; }
  const unsigned char* GetData() const { return m_bytes.data(); }

private:
  std::vector<unsigned char> m_bytes;
  ULong m_readPosition = 0;
};

class CChunkBIN : public CBaseChunk {
public:
  static constexpr ULong kHeaderSize = 13;

  // The main chunk of a write: a new buffer that opens with the type-check flag byte.
  CChunkBIN(FileSystem::IFile* file, bool typeChecks);
  // The main chunk of a read: a copy of the file's bytes; gives back the file's type-check flag.
  CChunkBIN(const void* bytes, ULong count, bool& typeChecks);
  // A chunk inside the parent's current node: writes a blank header, or reads the header.
  CChunkBIN(CChunkBIN& parent, bool writing);
  ~CChunkBIN() override;
  const char* GetName() override { return "CChunkBIN"; }

  void OpenWriteNode(const char* name, SerializeHelper::SerializeType type) override;
  void CloseWriteNode() override {}
  bool OpenReadNode(const char* name, SerializeHelper::SerializeType type) override;
  void CloseReadNode() override {}
  void WriteBytes(const void* data, ULong count) override { m_buffer->Append(data, count); }
  void ReadBytes(void* data, ULong count) override { m_buffer->Read(data, count); }
  bool WriteFile() override;

private:
  void WriteHeader();
  void ReadHeader();

  bool m_writing;
  bool m_main;
  AutoPtr<FileSystem::IFile> m_file;
  ULong m_size = 0;
  bool m_typeChecks;
  ULong m_headerPosition;
  AutoPtr<CMemoryBuffer> m_buffer;
};

}  // namespace Varnoth::Core
