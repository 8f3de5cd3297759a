// The library as the kernel loads it from the engine folder.
#include <gtest/gtest.h>

#include "ConfigSystem.h"
#include "Kelm/IKelmProcess.h"
#include "Kelm/IKelmTimer.h"
#include "Kernel.h"
#include "ModuleContract.h"

using namespace Varnoth;

// C linkage keeps the names unmangled, so these declarations match the library's exported symbols.
extern "C" int GetBuildNumber();
extern "C" int GetBuildConfiguration();

TEST(KelmModule, ReportsItsBuild) {
  EXPECT_EQ(GetBuildNumber(), 497);
  EXPECT_EQ(GetBuildConfiguration(), ReleaseFinalMBCS);
}

TEST(KelmModule, TheKernelLoadsItAndCreatesItsClassesByIdAndName) {
  Core::CKernel& kernel = Core::CKernel::GetInstance();
  kernel.Init();
  kernel.RegisterDirectory(ENGINE_DIR);
  // Registering the folder is what brings the library in; its entry under "Kernel.Modules" must
  // exist before the creation by name below can be expected to work.
  EXPECT_TRUE(kernel.GetConfigSystem()->ExistProperty("Kernel.Modules.Kelm.so"));

  AutoPtr<Kelm::IKelmProcess> process = kernel.CreateObject("Kelm::CBaseKelmProcess");
  ASSERT_NE(process.Get(), nullptr);
  EXPECT_STREQ(process->GetName(), "CBaseKelmProcess");
  EXPECT_TRUE(kernel.IsRegistered(702546));
  EXPECT_TRUE(kernel.IsRegistered("Kelm::CKelmTimer"));
  // Drops the reference held here while the kernel is still up, so that the object is not released
  // after Shutdown.
  process = nullptr;
  kernel.Shutdown();
}
