#pragma once
// The node types of a serialized file and the chunk that both file formats implement.
#include <string>

#include "BaseObject.h"

namespace Varnoth::SerializeHelper {

// Stored in files (a type byte, or the XML "type" attribute): the values never change.
enum SerializeType : Byte {
  TInt8 = 0,
  TUInt8 = 1,
  TInt16 = 2,
  TUInt16 = 3,
  TInt32 = 4,
  TUInt32 = 5,
  TInt64 = 6,
  TUInt64 = 7,
  TFloat = 8,
  TDouble = 9,
  TBool = 10,
  TCPoint2f = 11,
  TCPoint3f = 12,
  TCPoint4f = 13,
  TCQuatf = 14,
  TCMatrix4f = 15,
  TCTransformf = 16,
  TCColorf = 17,
  TCColorb = 18,
  THashString = 19,
  TString = 20,
  TRawBytes = 21,
  TPair = 22,
  TVector = 23,
  TList = 24,
  TDeque = 25,
  TStack = 26,
  TSet = 27,
  THashSet = 28,
  TMultiSet = 29,
  THashMultiSet = 30,
  TMap = 31,
  THashMap = 32,
  TMultiMap = 33,
  THashMultiMap = 34,
  TUserClass = 35,
};

// "TInt8" ... "TUserClass"; empty for a value outside the list.
const char* GetTypeName(SerializeType type);

}  // namespace Varnoth::SerializeHelper

namespace Varnoth::Core {

// One chunk of a file being written or read: a header (name, instance id, class id, version) and
// the nodes inside it. Releasing the last reference ends the chunk.
class IChunk : public ICommon {
public:
  static constexpr Long iid = 60;

  virtual void SetChunkName(std::string name) = 0;
  virtual void GetChunkName(std::string& name) = 0;
  virtual void SetInstanceID(ULong id) = 0;
  virtual void GetInstanceID(ULong& id) = 0;
  virtual void SetImplementationID(ULong id) = 0;
  virtual void GetImplementationID(ULong& id) = 0;
  virtual void SetVersion(unsigned char version) = 0;
  virtual void GetVersion(unsigned char& version) = 0;
  virtual void OpenWriteNode(const char* name, SerializeHelper::SerializeType type) = 0;
  virtual void CloseWriteNode() = 0;
  // False only when nothing is left to read and the name is empty.
  virtual bool OpenReadNode(const char* name, SerializeHelper::SerializeType type) = 0;
  virtual void CloseReadNode() = 0;
  virtual void WriteBytes(const void* data, ULong count) = 0;
  virtual void ReadBytes(void* data, ULong count) = 0;

protected:
  ~IChunk() = default;
};

}  // namespace Varnoth::Core
