#pragma once
// A started kernel that has loaded the engine's libraries and, from a folder of their own, the
// viewport library and the garment plug-in as the program loads them; a writable data folder is
// mounted at the root of the virtual tree, over the run tree's data; the resource manager of the
// running program loads what the curves draw with.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "Kelm/ResourceManager.h"
#include "Kernel.h"
#include "Mirevo/I3DCurve.h"
#include "SerializationManager.h"
#include "support/KernelWithFolder.h"

namespace Varnoth::Math {

// Points print as their three components in failure messages.
inline void PrintTo(const CPoint3f& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ", " << p.z << ")"; }

}  // namespace Varnoth::Math

namespace GarmentTesting {

using namespace Varnoth;

constexpr ULong kWritableFolder = 65583;
constexpr ULong kPolylineClass = 32074;

class GarmentKernel : public KernelWithFolder {
protected:
  void SetUp() override {
    KernelWithFolder::SetUp();
    const std::filesystem::path plugins = root / "plugins";
    std::filesystem::create_directories(plugins);
    std::filesystem::create_symlink(VIEWPORT_LIBRARY, plugins / "Viewport.so");
    std::filesystem::create_symlink(GARMENT_LIBRARY, plugins / "Mirevo++.3D.so");
    kernel.RegisterDirectory(plugins.c_str());
    if (MountsRunTree()) vfs->MountFileSystem(500, (std::string(RUN_DIR) + "/").c_str(), "./");
    MountData(kWritableFolder);
    kernel.GetConfigSystem()->AddPropertyPointer("Kelm.iFrameCount", &frame, Core::CProperty::eNone);
    resources = new Kelm::CResourceManager;
    resources->Release();
    resources->Init();
  }
  void TearDown() override {
    resources->Shutdown();
    resources = nullptr;
    KernelWithFolder::TearDown();
  }

  // Whether the run tree's files are there beside the writable data folder's (the run tree's win
  // where both have a path).
  virtual bool MountsRunTree() const { return true; }

  // An object of the class, as the interface asked for (null when it does not answer it).
  template <class I>
  AutoPtr<I> Make(ULong implID) {
    AutoPtr<ICommon> made = kernel.CreateObject(implID);
    EXPECT_NE(made.Get(), nullptr) << implID;
    return AutoPtr<I>(made);
  }

  // A polyline through the points, closed when asked.
  AutoPtr<Mirevo::I3DCurve> Polyline(const std::vector<Math::CPoint3f>& points, bool closed = true) {
    AutoPtr<Mirevo::I3DCurve> line = Make<Mirevo::I3DCurve>(kPolylineClass);
    for (const Math::CPoint3f& point : points) line->AddPoint(point);
    if (closed) line->Close();
    return line;
  }

  // A chunk file of the writable data folder written by `body`, in the mode given, with type checks.
  template <class Body>
  void WriteChunkFile(const char* path, Core::CSerializationManager::SerializeMode mode, Body body) {
    Core::CSerializationManager manager;
    manager.SerializeBegin(vfs->CreateFile(path, 34, kWritableFolder, Data().c_str(), "./"), mode,
                           Core::CSerializationManager::eCheckTypes);
    body(manager);
    manager.SerializeEnd();
  }
  template <class Body>
  void ReadChunkFile(const char* path, Body body) {
    Core::CSerializationManager manager;
    manager.UnserializeBegin(vfs->OpenFile(path, 9));
    body(manager);
    manager.UnserializeEnd();
  }

  Long frame = 0;  // what the resources see of the frame loop
  AutoPtr<Kelm::CResourceManager> resources;
};

}  // namespace GarmentTesting
