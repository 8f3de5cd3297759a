#pragma once
// The chunk header that both file formats keep: name, instance id, class id and version.
#include <string>
#include <utility>

#include "Chunk.h"

namespace Varnoth::Core {

class CBaseChunk : public CObject<CBaseObject, IChunk> {
public:
  void SetChunkName(std::string name) override { m_name = std::move(name); }
  void GetChunkName(std::string& name) override { name = m_name; }
  void SetInstanceID(ULong id) override { m_instanceID = id; }
  void GetInstanceID(ULong& id) override { id = m_instanceID; }
  void SetImplementationID(ULong id) override { m_implID = id; }
  void GetImplementationID(ULong& id) override { id = m_implID; }
  void SetVersion(unsigned char version) override { m_version = version; }
  void GetVersion(unsigned char& version) override { version = m_version; }

  // The main chunk of a write puts the whole file out and closes it, and tells whether every step
  // succeeded; only the manager's end of a whole write calls it. A main chunk released without it
  // writes nothing, so an abandoned write leaves the earlier file as it was. Other chunks answer true.
  virtual bool WriteFile() { return true; }

protected:
  std::string m_name;
  ULong m_instanceID = 0;
  ULong m_implID = 0;
  unsigned char m_version = 0;
};

// Object chunks nest at most this deep, so that a crafted file cannot exhaust the stack.
constexpr ULong kMaxChunkNesting = 512;

}  // namespace Varnoth::Core
