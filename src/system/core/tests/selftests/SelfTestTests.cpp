/*
 * Runs the self-tests that the Core module registers with the kernel and checks their names, their
 * outcome and that they leave no trace. They are mostly created through the kernel by
 * implementation ID, and RunTest turns the result of Run into text, where "<no error>" stands for
 * a pass. Failures are staged by changing the surroundings: a property already taken, an object
 * unregistered, files missing or added, the kernel shut down.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "FPUControl.h"
#include "RegressionTest.h"
#include "selftests/CoreSelfTests.h"
#include "support/ErrorText.h"
#include "support/KernelWithFolder.h"

using namespace Varnoth;
using Varnoth::Core::CKernel;

namespace {

class SelfTests : public KernelWithFolder {
protected:
  AutoPtr<IRegressionTest> Create(ULong implID) { return kernel.CreateObject(implID); }

  // Asks the kernel for the test anew at each call and drops its reference on return, so a second
  // run mainly shows what the first one left behind in the system.
  std::string RunTest(ULong implID) {
    AutoPtr<IRegressionTest> test = Create(implID);
    return ErrorOf([&] { test->Run(); });
  }

  // Files of Dat/VFSFiles/Tres in the mounted data folder.
  void PutTresFiles(const std::vector<std::string>& names) {
    std::filesystem::path folder = root / "data" / "Dat" / "VFSFiles" / "Tres";
    std::filesystem::create_directories(folder);
    // Each file holds its own name as text. The stream is a temporary that closes at the end of
    // the statement, so the files are complete before the folder is mounted.
    for (const std::string& name : names) std::ofstream(folder / name) << name;
  }
};

// Stands in for the full logger, so that the kernel's test starts no logger tool.
class CCountedLogger : public CBaseObject {
public:
  // The counters are static so that they can be read after the object is gone; a test sets them to
  // 0 before it counts.
  static inline int created = 0;
  static inline int destroyed = 0;
  CCountedLogger() { ++created; }
  ~CCountedLogger() override { ++destroyed; }
  const char* GetName() override { return "CCountedLogger"; }
  static ICommon* Create() { return new CCountedLogger; }
};

}  // namespace

TEST_F(SelfTests, CoreRegistersItsSevenTestsUnderTheirNamesAndTitles) {
  struct Expected {
    ULong implID;
    const char* registeredName;
    const char* name;
    const char* title;
  };
  // Sorted by implementation ID, the order in which the category iterator is expected to give
  // them. A new self-test in Core needs a row at its place in that order, or the walk below fails.
  const Expected tests[] = {
      {24659, "CVFSTest", "VFSTest", "VirtualFileSystem Test"},
      {59907, "CConfigSystemTest", "ConfigSystemTest", "ConfigSystemTest"},
      {96802, "CKernelTest", "KernelTest", "KernelTest"},
      {295380, "CTimerTest", "TimerTest", "TimerTest"},
      {731843, "CMemoryTest", "MemoryTest", "MemoryTest"},
      {763520, "CFPUControlTest", "CFPUCOntrolTest", "FPUControl Test"},
      {959015, "CBaseObjectTest", "BaseObjectTest", "BaseObjectTest"},
  };
  AutoPtr<CKernel::CImplIDIterator> ids = kernel.GetObjectsInCategory("RegressionTest");
  for (const Expected& expected : tests) {
    SCOPED_TRACE(expected.registeredName);
    ASSERT_FALSE(ids->End());
    EXPECT_EQ(ids->GetCurrentImplID(), expected.implID);
    ids->Next();

    AutoPtr<ICommon> object = kernel.CreateObject(expected.registeredName);
    ASSERT_NE(object.Get(), nullptr);
    EXPECT_EQ(object->GetImplID(), expected.implID);
    AutoPtr<IRegressionTest> test = object;
    ASSERT_NE(test.Get(), nullptr);
    EXPECT_STREQ(test->GetModuleName(), "Core");
    EXPECT_STREQ(test->GetTestName(), expected.title);
    EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(test.Get())->GetName(), expected.name);
    EXPECT_STRNE(test->GetAuthor(), "");
    EXPECT_NE(object->GetInterface(IBaseObject::iid), nullptr);
    EXPECT_EQ(object->GetInterface(4), nullptr);
  }
  EXPECT_TRUE(ids->End());
}

TEST_F(SelfTests, TheServiceTestsPassAndLeaveTheSystemAsTheyFoundIt) {
  Core::CFPUControl fpu;
  // The FPU precision belongs to the thread and not to the kernel, so a self-test that left it
  // changed would affect the code that runs after it.
  const Core::CFPUControl::Precision precision = fpu.GetFpuPrecision();
  for (ULong implID : {59907u, 763520u, 731843u, 959015u}) {
    EXPECT_EQ(RunTest(implID), "<no error>") << implID;
    // The second run fails if the first left something in the way, such as the configuration
    // test's property, which may not exist beforehand.
    EXPECT_EQ(RunTest(implID), "<no error>") << implID << ", run again";
  }
  EXPECT_FALSE(kernel.GetConfigSystem()->ExistProperty("sConfigSystemTest"));
  EXPECT_EQ(fpu.GetFpuPrecision(), precision);
}

TEST_F(SelfTests, TheConfigurationTestFailsWhileItsPropertyIsTaken) {
  // The self-test has to report the clash and must not overwrite or remove the value that was
  // there before it.
  kernel.GetConfigSystem()->AddPropertyString("sConfigSystemTest", "someone else's");
  EXPECT_NE(RunTest(59907), "<no error>");
  EXPECT_EQ(kernel.GetConfigSystem()->GetPropertyString("sConfigSystemTest"), "someone else's");
}

TEST_F(SelfTests, TheKernelTestCreatesTheFullLoggerAndReleasesItAtOnce) {
  // With no logger registered the kernel test cannot create one, and its error names the ID that
  // was looked for.
  kernel.UnRegisterObject(Core::CLogger::implID);
  EXPECT_EQ(RunTest(96802), "CreateObject with implID 5");

  kernel.RegisterObject(Core::CLogger::implID, "Logger", CCountedLogger::Create, "Core::CLogger");
  // Set to 0 after the registration, so the counts below cover the run alone.
  CCountedLogger::created = CCountedLogger::destroyed = 0;
  EXPECT_EQ(RunTest(96802), "<no error>");
  EXPECT_EQ(CCountedLogger::created, 1);
  EXPECT_EQ(CCountedLogger::destroyed, 1);
}

TEST_F(SelfTests, TheFileSystemTestWantsExactlyThreeNumberedTextFiles) {
  struct Case {
    std::vector<std::string> files;
    const char* outcome;
  };
  // The extension matches in either case, and files with another extension are not counted. In the
  // last case no folder is made at all, so the message names the folder and not a file.
  const Case cases[] = {
      {{"1.txt", "2.txt", "3.txt"}, "<no error>"},
      {{"1.TXT", "2.TXT", "3.TXT"}, "<no error>"},
      {{"1.txt", "2.txt", "3.txt", "readme.md"}, "<no error>"},
      {{"1.txt", "2.txt", "3.txt", "4.txt"}, "More the 3 files found. (/)"},
      {{"1.txt", "3.txt"}, "2.txt not found. (/)"},
      {{"2.txt", "3.txt"}, "1.txt not found. (/)"},
      {{"1.txt", "2.txt"}, "3.txt not found. (/)"},
      {{}, "Dat/VFSFiles/Tres/ not found. (/)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    // A fresh kernel for each folder: the virtual file system keeps what it has listed.
    kernel.Shutdown();
    // Called by hand to pair with the Shutdown above; the SetUp of the last case is undone by the
    // fixture's own TearDown.
    SetUp();  // an empty data folder
    if (!c.files.empty()) PutTresFiles(c.files);
    MountData(500);
    EXPECT_EQ(RunTest(24659), c.outcome);
  }
}

TEST_F(SelfTests, TheMemoryTestFailsWhileTheMemoryManagerIsDown) {
  // The block runs in a child process, so the kernel of this process stays up. The test object is
  // made directly and before the shutdown, because the kernel can't create it afterwards. The
  // child prints the error to stderr, and that output is matched against the pattern.
  EXPECT_EXIT(
      {
        Core::CMemoryTest test;
        kernel.Shutdown();
        std::fprintf(stderr, "%s\n", ErrorOf([&] { test.Run(); }).c_str());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "Calling new produced no allocs");
}
