#pragma once
// Objects saved as a garment saves them (SerializeObject under a node of a binary or an XML chunk
// file) and read back (UnserializeObject from the file, as the object the node holds).
#include "BaseObject.h"
#include "SerializationManager.h"

namespace GarmentTesting {

template <class T>
void SaveObject(Varnoth::FileSystem::IFile* file, const Varnoth::AutoPtr<T>& object, const char* node,
                Varnoth::Core::CSerializationManager::SerializeMode mode,
                Varnoth::Core::CSerializationManager::SerializeCheck check) {
  Varnoth::Core::CSerializationManager manager;
  manager.SerializeBegin(file, mode, check);
  Varnoth::SerializeHelper::SerializeObject(manager, object, node);
  manager.SerializeEnd();
}

// Empty when the node holds no object.
template <class T>
Varnoth::AutoPtr<T> ReadObject(Varnoth::FileSystem::IFile* file, const char* node) {
  Varnoth::AutoPtr<T> read;
  Varnoth::Core::CSerializationManager manager;
  manager.UnserializeBegin(file);
  Varnoth::SerializeHelper::UnserializeObject(manager, read, node);
  manager.UnserializeEnd();
  return read;
}

}  // namespace GarmentTesting
