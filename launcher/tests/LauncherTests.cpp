// The launcher's calls on the kernel, in order, on the normal path and on each failure, with a
// kernel, render system and window layer of the test's own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "ErrorHandler.h"
#include "Kelm/IKelm.h"
#include "Kernel.h"
#include "Launcher.h"
#include "Render/IRenderSystem.h"
#include "support/WithoutRenderState.h"

namespace {

using namespace Varnoth;
using Core::CException;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Every call the launcher makes, in order; also printed, for the tests whose process ends.
std::vector<std::string> g_calls;
// Each call is one line on stderr: the tests that end in Exit run the launcher in a child process,
// whose g_calls is lost with it, so they match this output instead. The wording and the newline
// are part of their patterns.
void Note(const std::string& call) {
  g_calls.push_back(call);
  std::fprintf(stderr, "%s\n", call.c_str());
}

// Each value but kNone makes one place in the fakes below fail. kCreateKelmEngine and
// kCreateKelmOther fail at the same call and differ only in the type thrown.
enum class Failure { kNone, kInit, kCategory, kCreateKelmEngine, kCreateKelmOther, kNoIKelm, kRun, kNoInterface9, kNoRoot };
Failure g_failure = Failure::kNone;
// What the fake render system reports: with 0 the launcher goes on, with 1 or 2 it shows the
// matching reason and ends the process.
Long g_status = 0;

[[noreturn]] void FailWithEngineError(const char* what) { throw CException(what, false, nullptr, nullptr, 0); }

// Only the release, GetStatus and the refused interface matter to the tests. The other overrides
// exist to make the class concrete and note nothing, so a call to one of them would not show in
// g_calls.
class CFakeRenderSystem : public CWithoutRenderState<CObject<CBaseObject, Render::IRenderSystem>> {
public:
  // Noted when the last reference goes, which lets the expected lists pin the release's place
  // among the kernel calls.
  ~CFakeRenderSystem() override { Note("render system released"); }
  const char* GetName() override { return "FakeRenderSystem"; }
  ICommon* GetInterface(Long id) override {
    // Only the render system's own interface is refused. The object itself was made, so it must
    // still be released: kNoInterface9 expects that release before Shutdown.
    if (id == Render::IRenderSystem::iid && g_failure == Failure::kNoInterface9) return nullptr;
    return CObject::GetInterface(id);
  }
  Long GetStatus() override {
    Note("GetStatus");
    return g_status;
  }
  void Present() override {}
  Long Clear(ULong, const Math::CPoint4f*, float, ULong) override { return 0; }
  void ShowCursor(bool) override {}
  bool IsCursorShown() override { return false; }
  void SetCursorPosition(float, float) override {}
  // Not called here.
  void RenderClient(Render::IRenderSystemClient*, ICommon*, ULong) override {}
  void SetCursor(Long, Long, Kelm::IResource*) override {}
  void CreateRenderBuffer(AutoPtr<Render::IRenderBuffer>&, ULong, const Render::CRenderBufferLayout&, bool, bool, bool) override {}
  void CreateMultiRenderBuffer(AutoPtr<Render::IMultiRenderBuffer>&) override {}
};

class CFakeKelm : public CObject<CBaseObject, Kelm::IKelm> {
public:
  ~CFakeKelm() override { Note("window layer released"); }
  const char* GetName() override { return "FakeKelm"; }
  ICommon* GetInterface(Long id) override {
    if (id == Kelm::IKelm::iid && g_failure == Failure::kNoIKelm) return nullptr;
    return CObject::GetInterface(id);
  }
  // Returns at once, where a real run would last until the program quits, so the launcher goes
  // straight on to taking the engine down. The call is noted before the throw, so a failed run is
  // still in the list.
  void Run(ULong root) override {
    Note("Run " + std::to_string(root));
    if (g_failure == Failure::kRun) FailWithEngineError("the run failed");
  }
  Long AddProcess(Kelm::IKelmProcess*, const Kelm::CPMExecEnv&) override { return 0; }
  Long AddSubProcess(Kelm::IKelmProcess*, Long, const Kelm::CPMExecEnv&) override { return 0; }
  bool SetProcessPeriod(Long, const Kelm::CPMExecEnv&) override { return false; }
  bool KillProcess(Long) override { return false; }
  bool SleepProcess(Long) override { return false; }
  bool WakeUpProcess(Long) override { return false; }
  Kelm::IKelmProcess* GetProcess(Long) override { return nullptr; }
  Long GetProcessID(Kelm::IKelmProcess*) override { return -1; }
  bool GetProcessName(Long, std::string&, bool&) override { return false; }
  bool Pause() override { return true; }
  bool Resume() override { return true; }
  void Quit() override {}
  Long GetRootProcessID() override { return -1; }
  void AddSubSystem(ICommon*) override {}
};

// Hands a new object over with the AutoPtr as its only owner. The AutoPtr takes its reference
// first, then Release gives up the one the object was created with; the other way round the object
// would be gone before it was held. With a reference too many, the "released" notes would never
// appear.
template <class T>
AutoPtr<ICommon> Made() {
  T* object = new T;
  AutoPtr<ICommon> held(static_cast<ICommon*>(static_cast<IBaseObject*>(object)));
  object->Release();
  return held;
}

// A static object, so the reference counting does nothing: Release reports a reference left and
// nothing is ever deleted. Creation, start and shutdown are noted; the getters return null without
// a note.
class CFakeKernel : public Core::IKernel {
public:
  Long Release() override { return 1; }
  void AddReference() override {}
  ICommon* GetInterface(Long) override { return nullptr; }
  ULong GetImplID() override { return 0; }

  void Init() override {
    Note("Init");
    // Thrown after the note: the list for kInit holds "Init" but no "Shutdown", since a kernel
    // that failed to start is only unloaded.
    if (g_failure == Failure::kInit) FailWithEngineError("no memory");
  }
  void Shutdown() override { Note("Shutdown"); }
  Long RegisterDirectory(const char* dir) override {
    Note(std::string("RegisterDirectory ") + dir);
    return 0;
  }
  // No expected list holds a creation by name, so a launcher that used this overload would fail
  // the comparison, besides getting an empty pointer.
  AutoPtr<ICommon> CreateObject(const char* name) override {
    Note(std::string("CreateObject ") + name);
    return AutoPtr<ICommon>();
  }
  AutoPtr<ICommon> CreateObject(ULong implID) override {
    Note("CreateObject " + std::to_string(implID));
    if (g_failure == Failure::kCreateKelmEngine) FailWithEngineError("CreateObject with implID 2");
    // Not an engine exception: the launcher must treat it just as it treats CException, and both
    // cases expect the same calls.
    if (g_failure == Failure::kCreateKelmOther) throw std::runtime_error("anything");
    return Made<CFakeKelm>();
  }
  AutoPtr<ICommon> CreateObjectByCategory(const char* category) override {
    Note(std::string("CreateObjectByCategory ") + category);
    if (g_failure == Failure::kCategory) FailWithEngineError("no class in the category");
    return Made<CFakeRenderSystem>();
  }
  void SetLogger(ILogger*) override {}
  ILogger* GetLogger() override { return nullptr; }
  void SetReservedMemory(ULong bytes) override { Note("SetReservedMemory " + std::to_string(bytes)); }
  Core::CMemoryManager* GetMemoryManager() override { return nullptr; }
  Core::CConfigSystem* GetConfigSystem() override { return nullptr; }
  Core::CVirtualFileSystem* GetVirtualFileSystem() override { return nullptr; }
};

CFakeKernel g_kernel;
bool g_loaderFails = false;
bool g_folderRefused = false;

bool EnterFolder() {
  Note("enter program folder");
  return !g_folderRefused;
}
Core::IKernel* Load() {
  Note("load");
  return g_loaderFails ? nullptr : &g_kernel;
}
int Unload() {
  Note("unload");
  // A value that is neither 0 nor 1, so that a normal run's result can only have come from here.
  // After a failure this still returns 7, but the launcher must return 1.
  return 7;
}
void Box(const char* caption, const char* text) { Note(std::string("box ") + caption + ": " + text); }
// Ends the process without running destructors or exit handlers, so no release is noted after the
// box. _exit does not flush the C streams, hence the flush before it.
[[noreturn]] void Exit(int code) {
  std::fflush(nullptr);
  _exit(code);
}

bool IsRegistered(unsigned long implID) {
  Note("IsRegistered " + std::to_string(implID));
  return g_failure != Failure::kNoRoot;
}

const Mirevo::LauncherServices kServices{EnterFolder, Load, Unload, Box, Exit, IsRegistered};

class LauncherTest : public ::testing::Test {
protected:
  // The fakes keep their state in globals, so each test must start from the path on which nothing
  // fails.
  void SetUp() override {
    g_calls.clear();
    g_failure = Failure::kNone;
    g_status = 0;
    g_loaderFails = false;
    g_folderRefused = false;
  }
};

// The order is the rule here: memory is reserved (536870912 bytes, 512 × 1024 × 1024) before Init,
// and both plug-in folders are registered before an object is asked for by category.
const std::vector<std::string> kStart = {"enter program folder", "load", "SetReservedMemory 536870912", "Init",
                                         "RegisterDirectory VarnothEngine", "RegisterDirectory Mirevo++",
                                         "CreateObjectByCategory RenderSystem"};

std::vector<std::string> StartThen(std::vector<std::string> rest) {
  std::vector<std::string> calls = kStart;
  calls.insert(calls.end(), rest.begin(), rest.end());
  return calls;
}

// The start, the render system checked and the root process looked for, then `rest`.
std::vector<std::string> CheckedThen(std::vector<std::string> rest) {
  // The render system is let go as soon as its status is read, before the root process is looked
  // for. With the 7 calls of kStart, CheckedThen({"CreateObject 2"}) gives 7 + 3 + 1 = 11 calls.
  std::vector<std::string> calls = {"GetStatus", "render system released", "IsRegistered 184754"};
  calls.insert(calls.end(), rest.begin(), rest.end());
  return StartThen(calls);
}

const char kUnexpected[] = "box Unexpected Error: An unexpected error was found. Please, reinstall the program";

TEST_F(LauncherTest, RunsTheRootProcessAndTakesTheEngineDownInOrder) {
  EXPECT_EQ(Mirevo::RunLauncher(kServices), 7);  // the unload's result
  // The window layer must go before Shutdown, while the kernel that made it is still up.
  EXPECT_THAT(g_calls, ElementsAreArray(CheckedThen({"CreateObject 2", "Run 184754", "window layer released", "Shutdown", "unload"})));
}

TEST_F(LauncherTest, EveryUnexpectedFailureShowsOneBoxShutsDownWhatWasStartedAndExitsWithOne) {
  struct Case {
    Failure failure;
    std::vector<std::string> calls;
  };
  // In each case the box comes after whatever was started has been taken down, and before the
  // unload. Objects already made are released before Shutdown.
  const Case cases[] = {
      {Failure::kInit, {"enter program folder", "load", "SetReservedMemory 536870912", "Init", kUnexpected, "unload"}},
      {Failure::kCategory, StartThen({"Shutdown", kUnexpected, "unload"})},
      {Failure::kNoInterface9, StartThen({"render system released", "Shutdown", kUnexpected, "unload"})},
      {Failure::kCreateKelmEngine, CheckedThen({"CreateObject 2", "Shutdown", kUnexpected, "unload"})},
      {Failure::kCreateKelmOther, CheckedThen({"CreateObject 2", "Shutdown", kUnexpected, "unload"})},
      {Failure::kNoIKelm, CheckedThen({"CreateObject 2", "window layer released", "Shutdown", kUnexpected, "unload"})},
      {Failure::kRun,
       CheckedThen({"CreateObject 2", "Run 184754", "window layer released", "Shutdown", kUnexpected, "unload"})},
  };
  for (const Case& c : cases) {
    // SetUp runs once for the whole test, not for each case, so the calls of the case before must
    // be cleared here.
    g_calls.clear();
    g_failure = c.failure;
    EXPECT_EQ(Mirevo::RunLauncher(kServices), 1) << static_cast<int>(c.failure);
    EXPECT_THAT(g_calls, ElementsAreArray(c.calls)) << static_cast<int>(c.failure);
  }
}

// Without the root process's plug-in the window layer is never made: the box names the class and the
// plug-in, the kernel is shut down and unloaded, and the exit code is 1.
TEST_F(LauncherTest, AMissingRootProcessIsNamedWithItsPluginAndExitsWithOne) {
  g_failure = Failure::kNoRoot;
  EXPECT_EQ(Mirevo::RunLauncher(kServices), 1);
  EXPECT_THAT(g_calls, ElementsAreArray(CheckedThen(
                           {"box Error: Error: Mirevo++ can not launch.\n\nReason: The root process "
                            "Mirevo::CRootProcess (class 184754) is not registered: Mirevo++/Mirevo++.Root.so is "
                            "missing or did not load.",
                            "Shutdown", "unload"})));
}

TEST_F(LauncherTest, AMissingKernelIsUnloadedOnceAndExitsWithOne) {
  g_loaderFails = true;
  EXPECT_EQ(Mirevo::RunLauncher(kServices), 1);
  // Without a kernel there is nothing to initialise or shut down, and here the unload comes before
  // the box.
  EXPECT_THAT(g_calls, ElementsAre("enter program folder", "load", "unload", kUnexpected));
}

// Nothing is loaded from a folder that is not the program's.
TEST_F(LauncherTest, AProgramFolderThatCannotBeEnteredLoadsNothingAndExitsWithOne) {
  g_folderRefused = true;
  EXPECT_EQ(Mirevo::RunLauncher(kServices), 1);
  EXPECT_THAT(g_calls, ElementsAre("enter program folder", kUnexpected));
}

// The process ends at the box: the kernel is neither shut down nor unloaded.
TEST_F(LauncherTest, UnusableGraphicsEndTheProcessAtTheBoxWithOne) {
  // A regular expression, so the plus signs of the folder's name are escaped. Anchored by ^ and $,
  // it covers all that the child prints: a "Shutdown", "unload" or "render system released" after
  // the box would break the match.
  const std::string start =
      "enter program folder\nload\nSetReservedMemory 536870912\nInit\nRegisterDirectory VarnothEngine\n"
      "RegisterDirectory Mirevo\\+\\+\nCreateObjectByCategory RenderSystem\nGetStatus\n";
  g_status = 1;
  // Runs in a child process, which inherits g_status as set above; the parent's g_calls stays
  // empty, so nothing needs clearing before the second status.
  EXPECT_EXIT(Mirevo::RunLauncher(kServices), ::testing::ExitedWithCode(1),
              "^" + start +
                  "box Error: Error: Lumena Vaviza can not launch.\n\nReason: The latest version of DirectX is not "
                  "installed. Please visit [^ ]+ to download version 9.0c.\nAfter installing DirectX your machine "
                  "will restart. Lumi Vaviza can now be launched.\n$");
  g_status = 2;
  EXPECT_EXIT(Mirevo::RunLauncher(kServices), ::testing::ExitedWithCode(1),
              "^" + start +
                  "box Error: Error: Lumena Vaviza can not launch.\n\nReason: Your graphics card drivers are not up "
                  "to date. Please visit the web site of your graphics card manufacturer to download the latest "
                  "version.\n$");
}

}  // namespace
