// The input process: it acquires the devices as the focus says and updates the input system
// once per frame with the frame's times.
#include "TactorFixture.h"
#include "process/InputProcess.h"

namespace TactorTesting {
namespace {

// Notes each call of the input system that the process makes.
class CCallLog : public CObject<CBaseObject, ITactor> {
public:
  const char* GetName() override { return "CallLog"; }
  void Init() override {}
  void Reacquire() override { calls.push_back("Reacquire"); }
  // Leaves no entry, like the other empty methods here, so the expected list speaks only about
  // Reacquire, LoadMappings and Update.
  void SetActive(bool) override {}
  void Update(ULong timeMs, ULong sysIniTimeMs) override {
    // Both times go into the entry, so that swapping them or passing a different clock shows up in
    // the comparison.
    calls.push_back("Update " + std::to_string(timeMs) + " " + std::to_string(sysIniTimeMs));
  }
  void Shutdown() override {}
  void AddListener(ListenerKey) override {}
  Long RegisterLogicEvent(ListenerKey, const char*) override { return -1; }
  void UnregisterLogicEvent(ListenerKey, Long) override {}
  bool PopEvent(ListenerKey, ULong, LogicEvent*) override { return false; }
  const char* GetLogicEventName(Long) override { return nullptr; }
  void EnableListener(ListenerKey, bool) override {}
  void RemoveListener(ListenerKey) override {}
  void LoadMappings() override { calls.push_back("LoadMappings"); }
  void MapEvent(const char*, const char*) override {}
  std::vector<std::string> calls;
};

using InputProcessTest = TactorTest;

TEST_F(InputProcessTest, InitAcquiresThenLoadsMappingsAndEachFrameUpdatesWithTheFramesTimes) {
  AutoPtr<CCallLog> log(new CCallLog);
  log->Release();
  // The property holds an ICommon pointer. Going through ITactor first fixes which base of the
  // object it points to.
  Config().AddProperty("Kelm.tactor", static_cast<ICommon*>(static_cast<ITactor*>(log.Get())), Core::CProperty::eNone);
  AutoPtr<Kelm::IKelmProcess> process(new CInputProcess);
  process->Release();
  Kelm::CKelmExecutionContext context;
  process->Init(context);
  // The two times differ clearly so that the log tells them apart. They are set after Init, which
  // shows that Exec takes them from the context it is given each frame.
  context.uiTimeMs = 40;
  context.uiSysIniTimeMs = 7000;
  EXPECT_EQ(process->Exec(context), Kelm::IKelmProcess::eKeepRunning);
  process->Shutdown(context);
  // A call after the shutdown must not reach the input system: the list below holds one Update,
  // not two.
  process->Exec(context);
  EXPECT_EQ(log->calls, (std::vector<std::string>{"Reacquire", "LoadMappings", "Update 40 7000"}));
  EXPECT_STREQ(process->GetName(), "CInputProcess");
  EXPECT_EQ(process->GetImplID(), 15001u);
  EXPECT_EQ(process->Signal("anything", nullptr), nullptr);
}

TEST_F(InputProcessTest, WithoutTheInputSystemInitIsFatal) {
  AutoPtr<Kelm::IKelmProcess> process(new CInputProcess);
  process->Release();
  Kelm::CKelmExecutionContext context;
  // Any raised error passes; the marker is what ErrorOf yields when nothing was raised, and the
  // message itself is not pinned down.
  EXPECT_NE(ErrorOf([&] { process->Init(context); }), "<no error>");
}

// The window layer starts the input system unacquired when its window is not in front.
TEST_F(InputProcessTest, TheProcessAcquiresTheDevicesOnlyWhenTheWindowHasTheFocus) {
  for (bool focused : {true, false}) {
    // Has to be in place before the process is initialized, since that is when the focus decides
    // about acquiring.
    Config().SetPropertyBool("Kelm.bWndActive", focused);
    tactor = AutoPtr<CDITactor>(new CDITactor(clock));
    tactor->Release();
    tactor->Init();
    // Init alone sets the devices up but leaves them unacquired, whatever the focus. This makes
    // the check after the process's Init meaningful.
    EXPECT_FALSE(tactor->Devices().Keyboard()->IsAcquired());
    AutoPtr<Kelm::IKelmProcess> process(new CInputProcess);
    process->Release();
    Kelm::CKelmExecutionContext context;
    // The process is not handed the input system; it works with the one that Init published in the
    // configuration.
    process->Init(context);
    EXPECT_EQ(tactor->Devices().Keyboard()->IsAcquired(), focused);
    EXPECT_EQ(tactor->Devices().Mouse()->IsAcquired(), focused);
    // Takes the published system away again, so that the second round can publish its own.
    tactor->Shutdown();
    tactor = nullptr;
  }
}

}  // namespace
}  // namespace TactorTesting
