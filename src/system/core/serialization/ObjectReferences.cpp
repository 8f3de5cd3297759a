// Object references: each object is one chunk; an object reached again is a chunk that names the
// instance id of its first one.
#include "Kernel.h"
#include "SerializationManager.h"

namespace Varnoth::Core {

using namespace SerializeHelper;

namespace {


}  // namespace

void CSerializationManager::WriteNullReference(const char* name) {
  OpenNode(name, TUserClass);
  std::string chunkName = "NullObject";
  ULong instanceID = 0;
  ULong implID = 0;
  unsigned char version = 0;
  OpenChunk(chunkName, instanceID, implID, version);
  CloseChunk();
  CloseNode();
}

// The written objects are keyed by the address of their ISerializable interface.
void CSerializationManager::WriteObjectReference(ISerializable* object, const char* name, void* userData) {
  CFailureWatch watch(*this);  // the object's own steps may raise
  OpenNode(name, TUserClass);
  // Recorded before the object writes anything, so that a reference back to it finds it.
  auto [written, first] = m_writtenObjects.try_emplace(object);
  if (first) {
    ObjectRecord& record = written->second;
    record.name = object->GetName();
    record.instanceID = m_nextInstanceID++;
    record.object = object;
  }
  std::string chunkName = written->second.name;
  ULong instanceID = written->second.instanceID;
  ULong implID = object->GetImplID();
  unsigned char version = object->GetVersion();
  if (first && implID == 0) Raise(Format("Trying to serialize object %s with implID = 0", chunkName.c_str()));
  ++m_nestingDepth;
  OpenChunk(chunkName, instanceID, implID, version);
  if (first) {
    object->PreSerialize();
    object->Serialize(*this, userData);
    object->PostSerialize();
  }
  CloseChunk();
  CloseNode();
  --m_nestingDepth;
}

void CSerializationManager::ReadObjectReference(AutoPtr<ISerializable>& result, const char* name, void* userData) {
  if (!OpenNode(name, TUserClass)) {
    result = nullptr;
    return;
  }
  std::string chunkName;
  ULong instanceID = 0;
  ULong implID = 0;
  unsigned char version = 0;
  OpenChunk(chunkName, instanceID, implID, version);
  AutoPtr<ISerializable> object;
  if (implID != 0) {
    auto read = m_readObjects.find(instanceID);
    if (read != m_readObjects.end()) {
      object = read->second;
    } else {
      object = CreateReadObject(implID);
      // Recorded before the object reads anything, so that a reference back to it finds it.
      m_readObjects[instanceID] = object;
      object->PreUnserialize();
      object->Unserialize(*this, version, userData);
      object->PostUnserialize();
    }
  }
  CloseChunk();
  CloseNode();
  result = object;
}

// A file names the class to create, so only classes registered as serializable are made.
AutoPtr<ISerializable> CSerializationManager::CreateReadObject(ULong implID) {
  AutoPtr<ISerializable> object;
  if (CKernel::GetInstance().IsSerializable(implID)) object = CreateObjectByImplID(implID);
  if (object.Get() == nullptr) Raise(Format("Unable to create object with implid %d", static_cast<int>(implID)));
  if (object->GetInterface(ISerializable::iid) == nullptr) Raise("Trying to unserialize a non-ISerializable object");
  return object;
}

void CSerializationManager::Unserialize(std::vector<AutoPtr<ISerializable>>* objects, void* userData) {
  if (m_state == eStateEmpty) {
    m_file = nullptr;
    return;
  }
  objects->clear();
  while (m_state != eStateIdle) {
    AutoPtr<ISerializable> object;
    ReadObjectReference(object, "", userData);
    if (object.Get() == nullptr) break;
    objects->push_back(object);
  }
}

AutoPtr<ISerializable> CSerializationManager::Unserialize(void* userData) {
  std::vector<AutoPtr<ISerializable>> objects;
  Unserialize(&objects, userData);
  if (objects.size() != 1) {
    Raise(Format("Unserialize: vector size(%d) is not 1. This stream must be unserialized in a vector",
                 static_cast<int>(objects.size())));
  }
  return objects.front();
}

}  // namespace Varnoth::Core
