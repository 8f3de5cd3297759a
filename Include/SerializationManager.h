#pragma once
// Saving object graphs to binary or XML chunk files and loading them back. An object reached twice
// is written once; a later reference names its instance id in the file.
#include <deque>
#include <exception>
#include <source_location>
#include <string>
#include <unordered_map>
#include <vector>

#include "BaseObject.h"
#include "Chunk.h"
#include "ErrorHandler.h"
#include "HashString.h"
#include "IFile.h"
#include "Math/Color.h"
#include "Math/Matrix.h"
#include "Math/Point.h"
#include "Math/Quat.h"
#include "Math/Transform.h"

namespace Varnoth::Core {

class CSerializationManager;

// A saveable object. Its class id (GetImplID) is stored with it and must not be 0: the reading side
// creates the object through the kernel by that id.
class ISerializable : public ICommon {
public:
  static constexpr Long iid = 30;

  // The class name; it becomes the chunk's name.
  virtual const char* GetName() = 0;
  // The version of the saved data, handed back to Unserialize.
  virtual unsigned char GetVersion() = 0;
  virtual void PreSerialize() = 0;
  virtual void Serialize(CSerializationManager& manager, void* userData) = 0;
  virtual void PostSerialize() = 0;
  virtual void PreUnserialize() = 0;
  virtual void Unserialize(CSerializationManager& manager, unsigned char version, void* userData) = 0;
  virtual void PostUnserialize() = 0;

protected:
  ~ISerializable() = default;
};

// The default base of saveable classes: version 0 and steps that do nothing.
class CBaseSerializable : public CObject<CBaseObject, ISerializable> {
public:
  const char* GetName() override = 0;
  unsigned char GetVersion() override { return 0; }
  void PreSerialize() override {}
  void Serialize(CSerializationManager&, void*) override {}
  void PostSerialize() override {}
  void PreUnserialize() override {}
  void Unserialize(CSerializationManager&, unsigned char, void*) override {}
  void PostUnserialize() override {}
};

}  // namespace Varnoth::Core

namespace Varnoth::SerializeHelper {

// An object written into the file so far: the name and instance id its first chunk got.
struct ObjectRecord {
  std::string name;
  ULong instanceID = 0;
  AutoPtr<Core::ISerializable> object;  // kept alive as long as the record
};

class CManagerAccess;

}  // namespace Varnoth::SerializeHelper

namespace Varnoth::Core {

class CSerializationManager : public CBaseObject {
public:
  enum SerializeMode { eModeXML = 0, eModeBinary = 1 };
  enum SerializeCheck { eCheckTypes = 0, eNoCheckTypes = 1 };
  // eStateEmpty: reading a file that holds nothing; every read leaves its value unchanged.
  enum SerializeState { eStateIdle = 0, eStateReading = 1, eStateWriting = 2, eStateEmpty = 4 };

  CSerializationManager();
  // A write still in progress is abandoned: the file keeps what it held before.
  ~CSerializationManager() override;
  CSerializationManager(const CSerializationManager&) = delete;
  CSerializationManager& operator=(const CSerializationManager&) = delete;
  const char* GetName() override { return "CSerializationManager"; }

  // Nothing reaches the file before SerializeEnd, and only a whole write reaches it: one in which
  // no error was raised through the manager and every node and chunk was closed. Any other write
  // is dropped and the file keeps what it held before; SerializeEnd raises when it could not write
  // the file, and when it drops a write for nodes or chunks left open.
  void SerializeBegin(FileSystem::IFile* file, SerializeMode mode, SerializeCheck check);
  void SerializeEnd();
  // The format follows from the content: a file that starts with "<?xml" is XML.
  void UnserializeBegin(FileSystem::IFile* file);
  void UnserializeEnd();
  // Forgets the objects written and read: the next file starts again at instance id 0.
  void Reset();

  SerializeState GetState() const { return m_state; }
  SerializeMode GetMode() const { return m_mode; }
  SerializeCheck GetCheck() const { return m_check; }

  void Serialize(signed char value, const char* name, void* userData = nullptr);
  void Serialize(unsigned char value, const char* name, void* userData = nullptr);
  void Serialize(short value, const char* name, void* userData = nullptr);
  void Serialize(unsigned short value, const char* name, void* userData = nullptr);
  void Serialize(Long value, const char* name, void* userData = nullptr);
  void Serialize(ULong value, const char* name, void* userData = nullptr);
  void Serialize(Int64 value, const char* name, void* userData = nullptr);
  void Serialize(UInt64 value, const char* name, void* userData = nullptr);
  void Serialize(float value, const char* name, void* userData = nullptr);
  void Serialize(double value, const char* name, void* userData = nullptr);
  void Serialize(bool value, const char* name, void* userData = nullptr);
  void Serialize(const HashString& value, const char* name, void* userData = nullptr);
  void Serialize(const std::string& value, const char* name, void* userData = nullptr);
  void Serialize(const Math::CPoint2<float>& value, const char* name, void* userData = nullptr);
  void Serialize(const Math::CPoint3<float>& value, const char* name, void* userData = nullptr);
  void Serialize(const Math::CPoint4<float>& value, const char* name, void* userData = nullptr);
  void Serialize(const Math::CQuat<float>& value, const char* name, void* userData = nullptr);
  void Serialize(const Math::CMatrix<float, 4, 4>& value, const char* name, void* userData = nullptr);
  void Serialize(const Math::CTransform<float>& value, const char* name, void* userData = nullptr);
  void Serialize(const Math::CColor<float>& value, const char* name, void* userData = nullptr);
  void Serialize(const Math::CColor<unsigned char>& value, const char* name, void* userData = nullptr);
  void SerializeRaw(const void* data, ULong count, const char* name, void* userData = nullptr);

  void Unserialize(signed char& value, const char* name, void* userData = nullptr);
  void Unserialize(unsigned char& value, const char* name, void* userData = nullptr);
  void Unserialize(short& value, const char* name, void* userData = nullptr);
  void Unserialize(unsigned short& value, const char* name, void* userData = nullptr);
  void Unserialize(Long& value, const char* name, void* userData = nullptr);
  void Unserialize(ULong& value, const char* name, void* userData = nullptr);
  void Unserialize(Int64& value, const char* name, void* userData = nullptr);
  void Unserialize(UInt64& value, const char* name, void* userData = nullptr);
  void Unserialize(float& value, const char* name, void* userData = nullptr);
  void Unserialize(double& value, const char* name, void* userData = nullptr);
  void Unserialize(bool& value, const char* name, void* userData = nullptr);
  void Unserialize(HashString& value, const char* name, void* userData = nullptr);
  void Unserialize(std::string& value, const char* name, void* userData = nullptr);
  void Unserialize(Math::CPoint2<float>& value, const char* name, void* userData = nullptr);
  void Unserialize(Math::CPoint3<float>& value, const char* name, void* userData = nullptr);
  void Unserialize(Math::CPoint4<float>& value, const char* name, void* userData = nullptr);
  void Unserialize(Math::CQuat<float>& value, const char* name, void* userData = nullptr);
  void Unserialize(Math::CMatrix<float, 4, 4>& value, const char* name, void* userData = nullptr);
  void Unserialize(Math::CTransform<float>& value, const char* name, void* userData = nullptr);
  void Unserialize(Math::CColor<float>& value, const char* name, void* userData = nullptr);
  void Unserialize(Math::CColor<unsigned char>& value, const char* name, void* userData = nullptr);
  void UnserializeRaw(void* data, ULong count, const char* name, void* userData = nullptr);

  // Every top-level object of the file, in file order, up to the end or to a top-level null.
  void Unserialize(std::vector<AutoPtr<ISerializable>>* objects, void* userData);
  // The file's single object; raises unless the file holds exactly one.
  AutoPtr<ISerializable> Unserialize(void* userData);

private:
  friend class SerializeHelper::CManagerAccess;

  // Notes that the write in progress failed when an error leaves the scope it watches.
  class CFailureWatch {
  public:
    explicit CFailureWatch(CSerializationManager& manager)
        : m_manager(manager), m_errors(std::uncaught_exceptions()) {}
    ~CFailureWatch() {
      if (std::uncaught_exceptions() > m_errors && m_manager.m_state == eStateWriting) m_manager.m_writeFailed = true;
    }

  private:
    CSerializationManager& m_manager;
    int m_errors;
  };

  void OpenChunk(std::string& name, ULong& instanceID, ULong& implID, unsigned char& version);
  void CloseChunk();
  bool OpenNode(const char* name, SerializeHelper::SerializeType type);
  void CloseNode();
  void WriteBytes(const void* data, ULong count);
  void ReadBytes(void* data, ULong count);
  static bool IsXML(const char* buffer, ULong size);
  static bool IsBinary(const char* buffer, ULong size);

  void WriteNullReference(const char* name);
  void WriteObjectReference(ISerializable* object, const char* name, void* userData);
  void ReadObjectReference(AutoPtr<ISerializable>& result, const char* name, void* userData);
  AutoPtr<ISerializable> CreateReadObject(ULong implID);

  template <class T>
  void WriteValue(const T& value, SerializeHelper::SerializeType type, const char* name);
  template <class T>
  void ReadValue(T& value, SerializeHelper::SerializeType type, const char* name);
  void WriteText(const char* text, ULong length, SerializeHelper::SerializeType type, const char* name);
  void ReadText(std::string& text, SerializeHelper::SerializeType type, const char* name);
  bool HasChunk() const { return m_currentChunk != nullptr; }
  IChunk& CurrentChunk();
  IChunk* CreateMainChunk(const char* bytes, ULong size);
  void ReleaseChunks();
  IChunk* ReleaseInnerChunks();
  void BackToIdle();
  // Raises an error that spoils the write in progress.
  [[noreturn]] void RefuseWrite(const char* message, std::source_location where);

  SerializeState m_state = eStateIdle;
  SerializeMode m_mode = eModeBinary;
  SerializeCheck m_check = eNoCheckTypes;
  ULong m_nestingDepth = 0;
  Long m_openNodes = 0;        // nodes opened and not yet closed in the write in progress
  bool m_writeFailed = false;  // an error was raised during the write in progress
  std::deque<IChunk*> m_chunkStack;  // each holds one reference
  IChunk* m_currentChunk = nullptr;  // holds one reference
  AutoPtr<FileSystem::IFile> m_file;
  ULong m_nextInstanceID = 0;
  std::unordered_map<ISerializable*, SerializeHelper::ObjectRecord> m_writtenObjects;
  std::unordered_map<ULong, AutoPtr<ISerializable>> m_readObjects;
};

// Reverses the byte order of a value. The chunk formats need none: files are little-endian.
class CSerializeByteOrder {
public:
  static unsigned short SwapInt16(unsigned short value) { return __builtin_bswap16(value); }
  static ULong SwapInt32(ULong value) { return __builtin_bswap32(value); }
  static UInt64 SwapInt64(UInt64 value) { return __builtin_bswap64(value); }
  static float SwapFloat(float value) {
    return __builtin_bit_cast(float, __builtin_bswap32(__builtin_bit_cast(std::uint32_t, value)));
  }
  static double SwapDouble(double value) {
    return __builtin_bit_cast(double, __builtin_bswap64(__builtin_bit_cast(std::uint64_t, value)));
  }
};

}  // namespace Varnoth::Core

namespace Varnoth::SerializeHelper {

// The manager's node and chunk operations, for the helpers that build object references and
// containers out of them.
class CManagerAccess {
public:
  using Manager = Core::CSerializationManager;

  static bool OpenNode(Manager& manager, const char* name, SerializeType type) { return manager.OpenNode(name, type); }
  static void CloseNode(Manager& manager) { manager.CloseNode(); }
  static void OpenChunk(Manager& manager, std::string& name, ULong& instanceID, ULong& implID, unsigned char& version) {
    manager.OpenChunk(name, instanceID, implID, version);
  }
  static void CloseChunk(Manager& manager) { manager.CloseChunk(); }
  [[noreturn]] static void RefuseWrite(Manager& manager, const char* message,
                                       std::source_location where = std::source_location::current()) {
    manager.RefuseWrite(message, where);
  }
  static void WriteNullReference(Manager& manager, const char* name) { manager.WriteNullReference(name); }
  static void WriteObjectReference(Manager& manager, Core::ISerializable* object, const char* name, void* userData) {
    manager.WriteObjectReference(object, name, userData);
  }
  static void ReadObjectReference(Manager& manager, AutoPtr<Core::ISerializable>& result, const char* name,
                                  void* userData) {
    manager.ReadObjectReference(result, name, userData);
  }
};

// Writes one object reference node: a null reference, the object's first chunk with its data, or
// a chunk that names the instance id of the object's first chunk.
template <class T, class P>
void SerializeObject(Core::CSerializationManager& manager, const AutoPtr<T, P>& object, const char* name,
                     void* userData = nullptr) {
  if (object.Get() == nullptr) {
    CManagerAccess::WriteNullReference(manager, name);
    return;
  }
  AutoPtr<Core::ISerializable> serializable(object);
  if (serializable.Get() == nullptr) {
    CManagerAccess::RefuseWrite(manager, "Trying to serialize a non-ISerializable object");
  }
  CManagerAccess::WriteObjectReference(manager, serializable.Get(), name, userData);
}

// Reads one object reference node into `result`, which is emptied for a null reference and at the
// end of the data; an object already read in this file is handed back again, not read twice.
template <class T, class P>
void UnserializeObject(Core::CSerializationManager& manager, AutoPtr<T, P>& result, const char* name,
                       void* userData = nullptr) {
  AutoPtr<Core::ISerializable> object;
  CManagerAccess::ReadObjectReference(manager, object, name, userData);
  result = object;
}

// The ISerializable of an object, taking it out of `object`; null stays null.
inline AutoPtr<Core::ISerializable> QuerySerializable(AutoPtr<ICommon>& object) {
  AutoPtr<Core::ISerializable> serializable(object);
  object = nullptr;
  return serializable;
}

}  // namespace Varnoth::SerializeHelper
