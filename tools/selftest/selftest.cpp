// Runs the engine's built-in self-tests: every class that the engine's libraries register in the
// category "RegressionTest". It works in the run tree, the folder above its own, from wherever it was
// started: it loads the libraries of VarnothEngine/ and mounts the run tree's folder on "./", where
// the tests find their files under Dat/. It prints one line per test, "<module> | <name> | <title> |
// <result>", and exits with 1 when any failed.
#include <cstdio>
#include <exception>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "RegressionTest.h"
#include "VarnothEngine/RunTree.h"
#include "VirtualFileSystem.h"

namespace {

using namespace Varnoth;
using Varnoth::Core::CException;
using Varnoth::Core::CKernel;

// The folder file system of the engine's file-system library.
constexpr ULong kFolderFileSystem = 500;
constexpr const char kInteractiveKey[] = "Kernel.bInteractive";

void PrepareKernel(CKernel& kernel) {
  kernel.Init();
  kernel.RegisterDirectory("VarnothEngine");
  // Nobody is at the screen to answer an assertion.
  Core::CConfigSystem& config = *kernel.GetConfigSystem();
  if (config.ExistProperty(kInteractiveKey)) {
    config.SetPropertyBool(kInteractiveKey, false);
  } else {
    config.AddProperty(kInteractiveKey, false, Core::CProperty::eNone);
  }
  kernel.GetVirtualFileSystem()->MountFileSystem(kFolderFileSystem, "./", "./");
}

const char* NameOf(IRegressionTest& test) {
  auto* object = dynamic_cast<CSimpleBaseObject*>(&test);
  return object != nullptr ? object->GetName() : "?";
}

// Runs one test; false when it failed. A test throws at its first failed check.
bool RunTest(IRegressionTest& test) {
  std::printf("%s | %s | %s | ", test.GetModuleName(), NameOf(test), test.GetTestName());
  std::fflush(stdout);  // some tests take a while
  try {
    test.Run();
  } catch (const CException& e) {
    std::printf("FAILED: %s\n", e.GetDescription());
    return false;
  } catch (const std::exception& e) {
    std::printf("FAILED: %s\n", e.what());
    return false;
  }
  std::printf("passed\n");
  return true;
}

// Every test of the category, in the order of their class ids; the number that failed.
int RunAll(CKernel& kernel) {
  int count = 0;
  int failed = 0;
  for (AutoPtr<CKernel::CImplIDIterator> ids = kernel.GetObjectsInCategory(IRegressionTest::category); !ids->End();
       ids->Next()) {
    ++count;
    AutoPtr<IRegressionTest> test = kernel.CreateObject(ids->GetCurrentImplID());
    if (test.Get() == nullptr) {
      std::printf("class %u | FAILED: not a regression test\n", static_cast<unsigned>(ids->GetCurrentImplID()));
      ++failed;
      continue;
    }
    if (!RunTest(*test)) ++failed;
  }
  std::printf("%d tests, %d failed\n", count, failed);
  return failed;
}

}  // namespace

int main() {
  // Its folder is the run tree's Tools/.
  if (!EnterRunTree("..")) {
    std::fprintf(stderr, "Can't enter the run tree above %s\n", Platform::GetProgramPath());
    return 1;
  }
  CKernel& kernel = CKernel::GetInstance();
  int failed = 0;
  try {
    PrepareKernel(kernel);
    failed = RunAll(kernel);
  } catch (const CException& e) {
    std::fprintf(stderr, "%s\n", e.GetDescription());
    failed = 1;
  }
  kernel.Shutdown();
  return failed == 0 ? 0 : 1;
}
