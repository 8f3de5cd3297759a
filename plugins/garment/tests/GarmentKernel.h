#pragma once
// A started kernel that has loaded the engine's libraries and, from a folder of their own, the
// viewport library and the garment plug-in as the program loads them; a writable data folder is
// mounted at the root of the virtual tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "Kernel.h"
#include "Mirevo/I3DCurve.h"
#include "support/KernelWithFolder.h"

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
    MountData(kWritableFolder);
  }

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
};

}  // namespace GarmentTesting
