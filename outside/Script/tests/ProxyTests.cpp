// Proxies bound to script-side instances: registration, calls, nesting, unregistration and the
// engine's end.
#include <cstring>
#include <functional>

#include "ScriptTestSupport.h"
#include "support/ErrorText.h"

using namespace Varnoth;

namespace {

// Counts how many of it are alive, so that a test sees who keeps it.
class CLifeProbe : public CBaseObject {
public:
  // The counter is held by reference, so it must outlive the probe. It goes up here and down in
  // the destructor, which makes the test's own int read 1 while anyone still holds the probe.
  explicit CLifeProbe(int& alive) : m_alive(alive) { ++m_alive; }
  ~CLifeProbe() override { --m_alive; }
  const char* GetName() override { return "LifeProbe"; }

private:
  int& m_alive;
};

// A scheduled process run by a script: the context goes in as an opaque pointer, the step's answer
// comes back as an int, and the script object is let go at shutdown, not at destruction.
class CProcessProxy : public CTestProxy {
public:
  // The stub for 9200 maps methods 4, 5 and 6 of interface 100 to init:, exec: and shutdown:.
  explicit CProcessProxy(IScript* engine) : CTestProxy(engine, 9200) {}
  // This runs before the base destructor, which unregisters whenever it still has an engine.
  // Clearing the pointer here leaves Shutdown as the one place that lets the script object go.
  ~CProcessProxy() override { ForgetEngine(); }
  void Init(void* context) { Step(4, context); }
  Long Exec(void* context) {
    Step(5, context);
    return Pop<int32_t>(Core::eTagInt32);
  }
  // The ids are passed as a local copy, so the proxy keeps its old ones. A later Exec therefore
  // still reaches the engine, with ids that no longer match a registration.
  void Shutdown(void* context, IScript* engine) {
    Step(6, context);
    ULong computerID = GetComputerID();
    engine->UnregisterProxy(&computerID, GetStubID());
  }

private:
  // Start puts the cursor back at the head of the buffer, so the pointer of each step lands in the
  // first slot, whatever the previous step pushed or popped.
  void Step(ULong method, void* context) {
    Start();
    Push(Core::eTagPointer, reinterpret_cast<std::intptr_t>(context));
    last = Invoke(method, 100);
  }
};

}  // namespace

TEST_F(ScriptTest, AProcessRunByAScriptIsLetGoAtShutdown) {
  ASSERT_TRUE(LoadRecorder());
  // The record belongs to the loaded fixture module and SetUp clears its sends alone, so live
  // instances are compared with a starting count, not with zero.
  int before = record->liveInstances;
  int context = 0;
  {
    CProcessProxy process(engine);
    ASSERT_TRUE(process.registered);
    process.Init(&context);
    EXPECT_EQ(process.Exec(&context), 1);
    process.Shutdown(&context, engine);
    // The proxy is still in scope here, so the instance was released by Shutdown and not by a
    // destructor.
    EXPECT_EQ(record->liveInstances, before);
    EXPECT_EQ(record->sends, (std::vector<std::string>{"Recorder init: pointer", "Recorder exec: pointer",
                                                        "Recorder shutdown: pointer"}));
    EXPECT_EQ(process.Exec(&context), 0) << "an unregistered process reads nothing";
    EXPECT_EQ(process.last, Core::eInvokeUnknownIds);
  }
  EXPECT_EQ(record->liveInstances, before);
}

TEST_F(ScriptTest, RegistrationBindsEachProxyToAnInstanceOfItsOwn) {
  ASSERT_TRUE(LoadRecorder());
  int before = record->liveInstances;
  {
    CTestProxy first(engine, 9100);
    CTestProxy second(engine, 9100);
    ASSERT_TRUE(first.registered && second.registered);
    EXPECT_EQ(record->liveInstances, before + 2);
    EXPECT_NE(first.GetComputerID(), 0u);
    EXPECT_NE(first.GetStubID(), 0u);
    EXPECT_NE(first.GetComputerID(), second.GetComputerID());
    EXPECT_NE(first.GetStubID(), second.GetStubID());
    EXPECT_EQ(first.References(), 1) << "registering holds no reference on the proxy";
    EXPECT_EQ(first.Add(2, 40), 42);
    EXPECT_EQ(second.Add(-5, 1), -4);
    EXPECT_EQ(record->sends, (std::vector<std::string>{"Recorder add:to: 2 40", "Recorder add:to: -5 1"}));
    // Slots are 16 bytes wide. The two pushes move the cursor to 16 and then 32, and popping the
    // result that lies there moves it to 48.
    EXPECT_EQ(first.Cursor(), static_cast<char*>(first.Buffer()) + 3 * 16) << "the result follows the arguments";
  }
  EXPECT_EQ(record->liveInstances, before) << "unregistration releases the instances";
}

TEST_F(ScriptTest, AClassIdWithoutAStubRegistersNothing) {
  ASSERT_TRUE(LoadRecorder());
  int before = record->liveInstances;
  // Neither stub has class id 4242. Both ids then keep their initial 0, which is why the other
  // tests take nonzero ids as a sign of a binding.
  CTestProxy proxy(engine, 4242);
  EXPECT_FALSE(proxy.registered);
  EXPECT_EQ(proxy.GetComputerID(), 0u);
  EXPECT_EQ(proxy.GetStubID(), 0u);
  EXPECT_EQ(record->liveInstances, before);
  proxy.Start();
  EXPECT_EQ(proxy.Invoke(4, 1), Core::eInvokeUnknownIds);
}

TEST_F(ScriptTest, AfterUnregistrationCallsAnswerUnknownIdsAndPopsGiveNothing) {
  ASSERT_TRUE(LoadRecorder());
  int before = record->liveInstances;
  CTestProxy proxy(engine, 9100);
  ULong computerID = proxy.GetComputerID();
  // As only a copy of the object id is handed over, the proxy goes on calling with stale ids
  // below. Its destructor unregisters them once more, which relies on repeats being ignored.
  engine->UnregisterProxy(&computerID, proxy.GetStubID());
  EXPECT_EQ(record->liveInstances, before);
  engine->UnregisterProxy(&computerID, proxy.GetStubID());  // a second time is ignored

  // Pairs a tag with a pop of the matching C++ type, since the type is a template argument and
  // cannot be chosen by the loop at run time.
  struct Row {
    Long tag;
    std::function<bool()> popsNothing;
  };
  // The text row needs PopValue to store an empty text: Pop starts from a null pointer, and
  // std::string cannot be built from null.
  const Row rows[] = {
      {Core::eTagInt32, [&] { return proxy.Pop<int32_t>(Core::eTagInt32) == 0; }},
      {Core::eTagBool, [&] { return proxy.Pop<bool>(Core::eTagBool) == false; }},
      {Core::eTagText, [&] { return std::string(proxy.Pop<const char*>(Core::eTagText)).empty(); }},
      {Core::eTagPointer, [&] { return proxy.Pop<void*>(Core::eTagPointer) == nullptr; }},
      {Fixture::ICounter::iid, [&] { return proxy.Pop<ICommon*>(Fixture::ICounter::iid) == nullptr; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tag);
    // After one push the cursor stands at 16, in bytes that are all 0x5A. A pop that read the
    // buffer would give 0x5A5A5A5A for an int32 and fail the row.
    std::memset(proxy.Buffer(), 0x5A, Core::scriptBufferSize);
    proxy.Start();
    proxy.Push(Core::eTagInt, 1);
    EXPECT_EQ(proxy.Invoke(4, 1), Core::eInvokeUnknownIds);
    EXPECT_TRUE(row.popsNothing());
  }
  EXPECT_TRUE(record->sends.empty());
  // A stub id that does not belong to the object id is just as unknown.
  CTestProxy other(engine, 9100);
  // This object id is live, so the refusal comes from pairing it with the other proxy's stub id.
  ULong otherID = other.GetComputerID();
  proxy.Start();
  EXPECT_EQ(engine->Invoke(4, 1, proxy.Buffer(), proxy.GetStubID(), &otherID), Core::eInvokeUnknownIds);
}

TEST_F(ScriptTest, AScriptMethodCallingAnotherProxyLeavesTheOuterCallIntact) {
  ASSERT_TRUE(LoadRecorder());
  CTestProxy outer(engine, 9100);
  CTestProxy inner(engine, 9100);
  outer.Start();
  // The pointer travels as a plain integer, so it must first become the ICounter base's address.
  // With several bases, that can differ from the address of the proxy itself.
  outer.Push(Fixture::ICounter::iid, reinterpret_cast<std::intptr_t>(static_cast<Fixture::ICounter*>(&inner)));
  EXPECT_EQ(outer.Invoke(9, 1), Core::eInvokeRan);
  // The outer cursor still stands behind its single argument, because the nested add pushes and
  // pops in the inner proxy's own buffer.
  EXPECT_EQ(outer.Cursor(), static_cast<char*>(outer.Buffer()) + 16);
  // The nested call adds 2 and 3 to get 5, while the outer answer is 105, so the inner result was
  // not simply left in place of the outer one.
  EXPECT_EQ(outer.Pop<int32_t>(Core::eTagInt), 105);
  EXPECT_EQ(record->sends, (std::vector<std::string>{"Recorder forward: object", "Recorder add:to: 2 3"}));
}

TEST_F(ScriptTest, AnErrorRaisedByTheScriptMethodPassesThrough) {
  ASSERT_TRUE(LoadRecorder());
  CTestProxy proxy(engine, 9100);
  proxy.Start();
  // Method 6 of interface 1 is bound to the selector "fail". The error leaves through Invoke
  // itself, so no return code is checked here.
  EXPECT_EQ(ErrorOf([&] { proxy.Invoke(6, 1); }), "boom from a script method");
  // The proxy still works afterwards.
  EXPECT_EQ(proxy.Add(1, 1), 2);
}

TEST_F(ScriptTest, AnObjectHandedToTheScriptStaysAliveWhileTheScriptKeepsIt) {
  ASSERT_TRUE(LoadRecorder());
  CTestProxy proxy(engine, 9100);
  int alive = 0;
  {
    AutoPtr<ICommon> action(static_cast<IBaseObject*>(new CLifeProbe(alive)));
    action->Release();  // the AutoPtr's reference is the only one
    proxy.Start();
    proxy.Push(1, reinterpret_cast<std::intptr_t>(action.Get()));
    EXPECT_EQ(proxy.Invoke(11, 1), Core::eInvokeRan);
  }
  EXPECT_EQ(alive, 1) << "released by its caller, kept by the script";
  proxy.Start();
  proxy.Invoke(12, 1);
  EXPECT_NE(proxy.Pop<ICommon*>(1), nullptr);
  proxy.Start();
  // A null object replaces the probe as the kept value. Both the script's reference and the one
  // behind the popped result must be gone before the count can reach 0.
  proxy.Push(1, 0);
  proxy.Invoke(11, 1);  // the script lets go; the result of "kept" went with this next call
  EXPECT_EQ(alive, 0);
}

TEST_F(ScriptTest, AnEngineThatGoesWithOpenRegistrationsReleasesTheirInstances) {
  ASSERT_TRUE(LoadRecorder());
  int before = record->liveInstances;
  CTestProxy proxy(engine, 9100);
  EXPECT_EQ(record->liveInstances, before + 1);
  // The proxy holds the engine as a plain pointer. Without this call its destructor would
  // unregister through an engine that no longer exists.
  proxy.ForgetEngine();
  engine = nullptr;
  EXPECT_EQ(record->liveInstances, before);
  EXPECT_EQ(proxy.References(), 1);
}
