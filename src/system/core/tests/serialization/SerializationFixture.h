#pragma once
// A kernel with the file systems loaded and a temporary folder mounted writable at the root, the
// saveable classes the serialization tests use, and helpers that write and read files through the
// virtual file system.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ErrorText.h"
#include "support/KernelWithFolder.h"
#include "Kernel.h"
#include "support/RecordingLogger.h"
#include "SerializationManager.h"
#include "VirtualFileSystem.h"

namespace SerializationTesting {

using namespace Varnoth;
using Varnoth::Core::CBaseSerializable;
using Varnoth::Core::CException;
using Varnoth::Core::CKernel;
using Varnoth::Core::CSerializationManager;
using Varnoth::Core::ISerializable;
using Varnoth::FileSystem::IFile;
using Varnoth::SerializeHelper::CManagerAccess;
using Varnoth::SerializeHelper::SerializeObject;
using Varnoth::SerializeHelper::UnserializeObject;
using Manager = CSerializationManager;

constexpr ULong kWritableFolder = 65583;

// A node of an object graph: a number and two references.
class CNode : public CBaseSerializable {
public:
  static constexpr ULong implID = 9201;
  const char* GetName() override { return "CNode"; }
  ULong GetImplID() override { return implID; }
  unsigned char GetVersion() override { return 3; }
  void Serialize(Manager& manager, void*) override {
    manager.Serialize(value, "Value");
    SerializeObject(manager, next, "Next");
    SerializeObject(manager, other, "Other");
  }
  void Unserialize(Manager& manager, unsigned char version, void*) override {
    ++unserializeCalls;
    readVersion = version;
    manager.Unserialize(value, "Value");
    UnserializeObject(manager, next, "Next");
    UnserializeObject(manager, other, "Other");
  }

  Long value = 0;
  AutoPtr<ISerializable> next;
  AutoPtr<ISerializable> other;
  int unserializeCalls = 0;
  unsigned char readVersion = 0;
};

// Class 7, version 2, holding one byte: the object of the binary format's worked example.
class CByteHolder : public CBaseSerializable {
public:
  static constexpr ULong implID = 7;
  const char* GetName() override { return "CByteHolder"; }
  ULong GetImplID() override { return implID; }
  unsigned char GetVersion() override { return 2; }
  void Serialize(Manager& manager, void*) override { manager.Serialize(byte, "Byte"); }
  void Unserialize(Manager& manager, unsigned char, void*) override { manager.Unserialize(byte, "Byte"); }

  unsigned char byte = 0x2A;
};

// A chain link: nothing but a reference to the next link.
class CLink : public CBaseSerializable {
public:
  static constexpr ULong implID = 9202;
  const char* GetName() override { return "CLink"; }
  ULong GetImplID() override { return implID; }
  void Serialize(Manager& manager, void*) override { SerializeObject(manager, next, "Next"); }
  void Unserialize(Manager& manager, unsigned char, void*) override { UnserializeObject(manager, next, "Next"); }

  AutoPtr<ISerializable> next;
};

template <class T>
ICommon* Factory() {
  return static_cast<IBaseObject*>(new T);
}

template <class T>
AutoPtr<T> Make() {
  AutoPtr<T> object(new T);
  object->Release();
  return object;
}

template <class T>
T* As(const AutoPtr<ISerializable>& object) {
  return dynamic_cast<T*>(object.Get());
}

class SerializationTest : public KernelWithFolder {
protected:
  void SetUp() override {
    KernelWithFolder::SetUp();
    std::filesystem::create_directories(root / "data" / "Dat");
    MountData(kWritableFolder);
    Core::RegisterObjectClass<CNode>(kernel, CNode::implID, "None", Factory<CNode>, "Test::CNode");
    Core::RegisterObjectClass<CByteHolder>(kernel, CByteHolder::implID, "None", Factory<CByteHolder>,
                                           "Test::CByteHolder");
    Core::RegisterObjectClass<CLink>(kernel, CLink::implID, "None", Factory<CLink>, "Test::CLink");
  }

  std::filesystem::path OnDisk(const char* path) const { return root / "data" / path; }

  AutoPtr<IFile> Create(const char* path) { return vfs->CreateFile(path, 34, kWritableFolder, Data().c_str(), "./"); }

  // Writes a file with a fresh manager; `body` makes the nodes.
  template <class Body>
  void Write(const char* path, Manager::SerializeMode mode, Manager::SerializeCheck check, Body body) {
    Manager manager;
    manager.SerializeBegin(Create(path), mode, check);
    body(manager);
    manager.SerializeEnd();
  }

  // Reads a file with a fresh manager; `body` reads the nodes.
  template <class Body>
  void Read(const char* path, Body body) {
    Manager manager;
    manager.UnserializeBegin(vfs->OpenFile(path, 9));
    body(manager);
    manager.UnserializeEnd();
  }

  // Puts bytes into a file through the virtual file system, as a crafted or damaged file.
  void Put(const char* path, const std::string& bytes) {
    AutoPtr<IFile> file = Create(path);
    file->Write(bytes.data(), static_cast<ULong>(bytes.size()));
    ASSERT_TRUE(file->Close()) << path;
  }

  // The names in a folder of the disk, sorted: a save must leave nothing beside its file.
  std::vector<std::string> FilesIn(const char* folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(OnDisk(folder))) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string Bytes(const char* path) const {
    std::ifstream in(OnDisk(path), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  static std::string Golden(const char* name) {
    std::ifstream in(std::filesystem::path(SERIALIZATION_GOLDEN_DIR) / name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

};

}  // namespace SerializationTesting
