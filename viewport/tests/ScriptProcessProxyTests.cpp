// The script process proxy through the real script engine (class id 2000, published as
// "Script.script"), bound to the fixture's process script class, run directly and by a process
// manager whose clock moves a frame at a time.
#include <dlfcn.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "IScript.h"
#include "Kelm/IKelmProcess.h"
#include "MemoryManager.h"
#include "tests/SimpleMeshesTestSupport.h"
#include "tests/processes/ProcessFixture.h"
#include "tests/scriptfixture/ProcessScript.h"
#include "support/ErrorText.h"
#include "support/KernelWithFolder.h"

using namespace Varnoth;
using Kelm::CKelmExecutionContext;
using Kelm::IKelmProcess;
using ProcessScriptTesting::ProcessScriptCall;

namespace {

constexpr ULong kProxyClass = 493012;
constexpr const char* kImage = "<Image><Class name=\"Process\" instances=\"MirevoTesting::CProcessScript\"/></Image>";

// A stub of the process script class for the class id, with the process interface's methods given.
std::string ProcessStubs(ULong classID, std::vector<std::pair<int, const char*>> methods) {
  std::string text = "<Stubs><Stub classId=\"" + std::to_string(classID) + "\" class=\"Process\">";
  for (const auto& [n, selector] : methods)
    text += "<Method iid=\"100\" n=\"" + std::to_string(n) + "\" selector=\"" + selector + "\"/>";
  return text + "</Stub></Stubs>";
}

const std::vector<std::pair<int, const char*>> kEveryStep = {
    {4, "init:"}, {5, "exec:"}, {6, "shutdown:"}, {7, "sleep:"}, {8, "wakeUp:"}};

std::vector<std::string> Selectors(const std::vector<ProcessScriptCall>& calls) {
  std::vector<std::string> selectors;
  for (const ProcessScriptCall& call : calls) selectors.push_back(call.selector);
  return selectors;
}

std::string NotRunLine(int method, const char* why) {
  return "Warning: Mirevo::CSTProcessProxy (class 493012) could not run script method " + std::to_string(method) +
         " of interface 100: " + why;
}
constexpr const char* kNoObject = "the engine knows no script object for it";
constexpr const char* kNoSelector = "its stub names no selector for the method";

class ScriptProcessProxyTest : public KernelWithFolder {
protected:
  void SetUp() override {
    KernelWithFolder::SetUp();
    SimpleMeshesTesting::RegisterViewportClasses(kernel);
    kernel.RegisterDirectory(VIEWPORT_SCRIPT_FIXTURE_DIR);
    MountData(500);
    void* module = dlopen((std::string(VIEWPORT_SCRIPT_FIXTURE_DIR) + "/ViewportScriptFixture.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    auto function = reinterpret_cast<ProcessScriptTesting::ProcessScriptRecordFunction>(dlsym(module, "ProcessScriptRecord"));
    dlclose(module);
    ASSERT_NE(function, nullptr);
    record = function();
    engine = kernel.CreateObject(2000);
    ASSERT_NE(engine.Get(), nullptr);
    ASSERT_TRUE(LoadStubs(ProcessStubs(kProxyClass, kEveryStep)));
    kernel.GetConfigSystem()->AddPropertyObject("Script.script", engine.Get());
    record->calls.clear();
    record->stepAnswer = 0;
    clock.now = 1000;
    manager = std::make_unique<Kelm::CProcessManager>(clock);
    manager->StartClock();
  }
  void TearDown() override {
    if (manager != nullptr) manager->ShutdownAll();
    manager.reset();
    if (kernel.GetConfigSystem()->ExistProperty("Script.script")) kernel.GetConfigSystem()->RemoveProperty("Script.script");
    engine = nullptr;
    KernelWithFolder::TearDown();
  }

  // Loads the image with these stubs, strictly; true when it loaded.
  bool LoadStubs(const std::string& stubs) {
    std::ofstream(Data() + "/Process.image.xml") << kImage;
    std::ofstream(Data() + "/Stubs.xml") << stubs;
    const auto* errors = engine->LoadImage("Process.image.xml", "", "Stubs.xml", Core::scriptLoadStrict);
    for (const auto& error : *errors) ADD_FAILURE() << error.file << ":" << error.line << ": " << error.text;
    return errors->empty();
  }
  AutoPtr<IKelmProcess> MakeProxy() {
    AutoPtr<IKelmProcess> made = kernel.CreateObject(kProxyClass);
    EXPECT_NE(made.Get(), nullptr);
    return made;
  }
  static IScriptProxy* AsScriptProxy(IKelmProcess* process) {
    return static_cast<IScriptProxy*>(process->GetInterface(IScriptProxy::iid));
  }
  Long AddEveryFrame(IKelmProcess* process) {
    return manager->AddProcess(process, Kelm::CPMExecEnv(0, Kelm::CPMExecEnv::NormalPriority, 0));
  }
  void Frame() {
    clock.now += 10;
    manager->ExecuteFrame();
  }
  ULong LiveBlocks() { return kernel.GetMemoryManager()->GetMemoryStatus().uiAllocsCurrent; }

  AutoPtr<IScript> engine;
  ProcessScriptTesting::ProcessScriptRecord* record = nullptr;
  KelmTesting::CTestClock clock;
  std::unique_ptr<Kelm::CProcessManager> manager;
};

}  // namespace

TEST_F(ScriptProcessProxyTest, MadeByClassIdOrNameItIsAProcessAndAScriptProxy) {
  for (AutoPtr<ICommon> made : {kernel.CreateObject(kProxyClass), kernel.CreateObject("Mirevo::CSTProcessProxy")}) {
    ASSERT_NE(made.Get(), nullptr);
    auto* process = static_cast<IKelmProcess*>(made->GetInterface(IKelmProcess::iid));
    ASSERT_NE(process, nullptr);
    EXPECT_STREQ(process->GetName(), "CSTProcessProxy");
    EXPECT_NE(AsScriptProxy(process), nullptr);
    EXPECT_NE(made->GetInterface(Core::INotifier::iid), nullptr) << "other ids go to the notifier";
  }
}

// Each step pushes the context it was handed as an opaque pointer and calls its method of the
// process interface on the object bound to this very proxy; Signal reaches no script.
TEST_F(ScriptProcessProxyTest, EveryStepCallsItsScriptMethodWithTheContext) {
  AutoPtr<IKelmProcess> process = MakeProxy();
  CKelmExecutionContext context;
  context.processID = 77;
  struct Row {
    std::function<void()> step;
    const char* selector;  // the stub's selector for (100, method)
  };
  const Row rows[] = {
      {[&] { process->Init(context); }, "init:"},
      {[&] { EXPECT_EQ(process->Exec(context), IKelmProcess::eKeepRunning); }, "exec:"},
      {[&] { process->OnSleep(context); }, "sleep:"},
      {[&] { process->OnWakeUp(context); }, "wakeUp:"},
      {[&] { EXPECT_EQ(process->Signal("Anything", process.Get()), nullptr); }, nullptr},
      {[&] { process->Shutdown(context); }, "shutdown:"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.selector != nullptr ? row.selector : "Signal");
    record->calls.clear();
    EXPECT_EQ(ErrorOf(row.step), "<no error>");
    if (row.selector == nullptr) {
      EXPECT_TRUE(record->calls.empty());
      continue;
    }
    ASSERT_EQ(Selectors(record->calls), std::vector<std::string>{row.selector});
    EXPECT_EQ(record->calls[0].context, &context);
    EXPECT_EQ(record->calls[0].processID, 77u);
    EXPECT_EQ(record->calls[0].proxy, static_cast<ICommon*>(AsScriptProxy(process)));
  }
  EXPECT_TRUE(logger.lines.empty());
}

// The step answers what the script left: 0 keeps the process running frame after frame, 1 ends it,
// and the manager shuts it down and lets it go with its script object.
TEST_F(ScriptProcessProxyTest, TheManagerKeepsOrEndsTheProcessAsTheScriptAnswers) {
  struct Row {
    std::int64_t answer;
    std::vector<std::string> calls;  // over three frames
    bool stillScheduled;
  };
  const Row rows[] = {
      {0, {"init:", "exec:", "exec:", "exec:"}, true},
      {1, {"init:", "exec:", "shutdown:"}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    record->calls.clear();
    record->stepAnswer = row.answer;
    int before = record->liveObjects;
    Long id = 0;
    {
      AutoPtr<IKelmProcess> process = MakeProxy();
      id = AddEveryFrame(process);
    }
    EXPECT_EQ(record->liveObjects, before + 1) << "the manager holds the proxy, which holds its script object";
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_EQ(Selectors(record->calls), row.calls);
    for (const ProcessScriptCall& call : record->calls) EXPECT_EQ(call.processID, static_cast<ULong>(id)) << call.selector;
    EXPECT_EQ(manager->GetProcess(id) != nullptr, row.stillScheduled);
    EXPECT_EQ(record->liveObjects, row.stillScheduled ? before + 1 : before);
    if (row.stillScheduled) manager->KillProcess(id);
  }
  EXPECT_TRUE(logger.lines.empty());
}

// Shutdown lets the script object go: the engine no longer knows it, so a later step reaches no
// script. A proxy that ends without Shutdown lets its object go all the same.
TEST_F(ScriptProcessProxyTest, ShutdownOrTheProxysEndLetsTheScriptObjectGo) {
  int before = record->liveObjects;
  CKelmExecutionContext context;
  {
    AutoPtr<IKelmProcess> process = MakeProxy();
    IScriptProxy* proxy = AsScriptProxy(process);
    ULong objectID = proxy->GetComputerID();
    process->Shutdown(context);
    EXPECT_EQ(record->liveObjects, before);
    void* buffer = VarnothNew(Core::scriptBufferSize);
    EXPECT_EQ(engine->Invoke(5, 100, buffer, proxy->GetStubID(), &objectID), Core::eInvokeUnknownIds);
    VarnothDelete(buffer);
    record->calls.clear();
    EXPECT_EQ(process->Exec(context), IKelmProcess::eEndProcess);
    EXPECT_TRUE(record->calls.empty());
    EXPECT_EQ(logger.lines, std::vector<std::string>{NotRunLine(5, kNoObject)});
    AutoPtr<IKelmProcess> other = MakeProxy();
    EXPECT_EQ(record->liveObjects, before + 1);
  }
  EXPECT_EQ(record->liveObjects, before);
}

// The slots answer what the registration wrote: the engine reaches the bound object with them.
TEST_F(ScriptProcessProxyTest, TheScriptProxySlotsAnswerTheRegistration) {
  AutoPtr<IKelmProcess> first = MakeProxy();
  AutoPtr<IKelmProcess> second = MakeProxy();
  IScriptProxy* proxy = AsScriptProxy(first);
  EXPECT_EQ(proxy->GetSystemID(), 1u);
  EXPECT_NE(proxy->GetStubID(), AsScriptProxy(second)->GetStubID());
  EXPECT_NE(proxy->GetComputerID(), AsScriptProxy(second)->GetComputerID());
  ULong objectID = proxy->GetComputerID();
  void* buffer = VarnothNew(Core::scriptBufferSize);
  void* cursor = buffer;
  CKelmExecutionContext context;
  engine->PushValue(&cursor, Core::eTagPointer, reinterpret_cast<std::intptr_t>(&context));
  EXPECT_EQ(engine->Invoke(4, 100, buffer, proxy->GetStubID(), &objectID), Core::eInvokeRan);
  VarnothDelete(buffer);
  ASSERT_EQ(Selectors(record->calls), std::vector<std::string>{"init:"});
  EXPECT_EQ(record->calls[0].proxy, static_cast<ICommon*>(proxy));
}

// When the engine cannot run a step (no stub names the class, or the stub has no selector for the
// method), the step logs one line naming the class and the method; Exec then ends the process
// without reading a result, the other steps go on.
TEST_F(ScriptProcessProxyTest, AStepTheEngineCannotRunIsLoggedAndExecEndsTheProcess) {
  struct Row {
    const char* what;
    std::string stubs;
    const char* why;
  };
  const Row rows[] = {
      {"no stub for the class", ProcessStubs(4242, kEveryStep), kNoObject},
      {"no selectors for the steps", ProcessStubs(kProxyClass, {{9, "init:"}}), kNoSelector},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(LoadStubs(row.stubs));
    record->calls.clear();
    record->stepAnswer = 0;
    logger.lines.clear();
    AutoPtr<IKelmProcess> process = MakeProxy();
    Long id = AddEveryFrame(process);
    manager->SleepProcess(id);
    manager->WakeUpProcess(id);
    EXPECT_EQ(logger.lines, (std::vector<std::string>{NotRunLine(4, row.why), NotRunLine(7, row.why), NotRunLine(8, row.why)}));
    logger.lines.clear();
    Frame();
    EXPECT_EQ(logger.lines, (std::vector<std::string>{NotRunLine(5, row.why), NotRunLine(6, row.why)}))
        << "one line for the step, one for the shutdown that follows";
    EXPECT_EQ(manager->GetProcess(id), nullptr);
    EXPECT_TRUE(record->calls.empty());
  }
}

// Without a published engine the proxy cannot be made: Core's error for the missing property, and
// nothing is left behind.
TEST_F(ScriptProcessProxyTest, WithoutAPublishedEngineCreationRaisesCoresErrorAndLeavesNothing) {
  kernel.GetConfigSystem()->RemoveProperty("Script.script");
  int objectsBefore = record->liveObjects;
  kernel.SetLogger(nullptr);  // the logged error's lines would be counted as live blocks
  // Core's error path keeps a few blocks the first time it runs.
  ErrorOf([&] { kernel.GetConfigSystem()->GetProperty("Script.script"); });
  ULong blocksBefore = LiveBlocks();
  {
    std::string error = ErrorOf([&] { kernel.CreateObject(kProxyClass); });
    EXPECT_EQ(error, "Error in GetProperty(\"Script.script\").\n  Can't GetProperty script. It doesn't exist");
  }
  EXPECT_EQ(LiveBlocks(), blocksBefore);
  kernel.SetLogger(&logger);
  EXPECT_EQ(record->liveObjects, objectsBefore);
}
