/*
 * Runs a real window layer against a kernel filled with small test subsystems and a scripted root
 * process, and records what happens. A test registers the subsystems and the root, sets
 * g_rootScript if it needs one, and calls Run, which attaches the recorder and returns when the
 * run is over. The subsystems, the root and the recorder all write to g_events, so that one list
 * shows their order relative to each other. These globals outlive a kernel, so SetUp clears them,
 * and tests that loop over cases call TearDown and SetUp themselves.
 */
#include "run/RunFixture.h"

#include <unistd.h>

#include <fstream>
#include <vector>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kelm/BaseKelmProcess.h"
#include "Kelm/IKelmSubSystem.h"
#include "Render/IRenderSystem.h"
#include "support/WithoutRenderState.h"

namespace KelmRunTesting {

// Global because the kernel makes the test objects through factories without arguments, which
// leaves no way to hand them a pointer to the fixture.
std::vector<std::string> g_events;
// Name of the subsystem whose Init raises; it must equal that subsystem's GetName. Empty matches
// none of them.
std::string g_failingInit;
RootScript g_rootScript;

namespace {

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

class CTestSubSystem : public CObject<CBaseObject, Kelm::IKelmSubSystem> {
public:
  const char* GetName() override = 0;
  void Init() override {
    g_events.push_back(std::string("Init ") + GetName());
    // Raised after the event is logged, so the failing Init is still visible in the list.
    if (g_failingInit == GetName()) Raise("the subsystem failed");
  }
  void Shutdown() override { g_events.push_back(std::string("Shutdown ") + GetName()); }
};

// Publishes itself and its settings as the render system does.
class CTestRenderSystem : public CWithoutRenderState<CObject<CTestSubSystem, Render::IRenderSystem>> {
public:
  static constexpr ULong implID = 880001;
  const char* GetName() override { return "RenderSystem"; }
  void Init() override {
    // Comes first so that an Init chosen to fail raises before any key has been published.
    CTestSubSystem::Init();
    ICommon* self = static_cast<Render::IRenderSystem*>(this);
    Config().AddProperty("Kelm.renderSystem", self, Core::CProperty::ePrivate);
    // The three settings are defaults: a value the test wrote before the run, such as bWindowed =
    // false, is kept. Without one, the client area is 200 x 100.
    if (!Config().ExistProperty("RenderSystem.iWidth")) Config().AddPropertyInt32("RenderSystem.iWidth", 200);
    if (!Config().ExistProperty("RenderSystem.iHeight")) Config().AddPropertyInt32("RenderSystem.iHeight", 100);
    if (!Config().ExistProperty("RenderSystem.bWindowed")) Config().AddPropertyBool("RenderSystem.bWindowed", true);
  }
  void Shutdown() override {
    CTestSubSystem::Shutdown();
    // Removes just the key that points to this object; the size and window settings are not
    // touched here.
    Config().RemoveProperty("Kelm.renderSystem");
  }
  Long GetStatus() override { return 0; }
  void Present() override {}
  Long Clear(ULong, const Math::CPoint4f*, float, ULong) override { return 0; }
  void ShowCursor(bool) override {}
  bool IsCursorShown() override { return true; }
  void SetCursorPosition(float x, float y) override {
    g_events.push_back("cursor " + std::to_string(x) + " " + std::to_string(y));
  }
  // Not called here.
  void RenderClient(Render::IRenderSystemClient*, ICommon*, ULong) override {}
  void SetCursor(Long, Long, Kelm::IResource*) override {}
  void CreateRenderBuffer(AutoPtr<Render::IRenderBuffer>&, ULong, const Render::CRenderBufferLayout&, bool, bool, bool) override {}
  void CreateMultiRenderBuffer(AutoPtr<Render::IMultiRenderBuffer>&) override {}
};

class CTestInput : public CTestSubSystem {
public:
  const char* GetName() override { return "Tactor"; }
};

class CTestGrobManager : public CTestSubSystem {
public:
  const char* GetName() override { return "GrobManager"; }
};

class CTestOptional : public CTestSubSystem {
public:
  const char* GetName() override { return "Optional"; }
};

class CTestRoot : public Kelm::CBaseKelmProcess {
public:
  const char* GetName() override { return "TestRoot"; }
  void Init(const Kelm::CKelmExecutionContext&) override { g_events.push_back("root Init"); }
  ExecAction Exec(const Kelm::CKelmExecutionContext&) override {
    // Incremented before the call, so a script sees 1 on its first frame.
    ++m_frame;
    auto* kelm = static_cast<Kelm::IKelm*>(Config().GetProperty("Kelm.kelm").GetInterface(Kelm::IKelm::iid));
    // Without a script the root runs on, so a test that leaves it unset needs something else to
    // end the run, such as a failing start.
    return g_rootScript ? g_rootScript(m_frame, *kelm) : eKeepRunning;
  }
  void Shutdown(const Kelm::CKelmExecutionContext&) override { g_events.push_back("root Shutdown"); }

private:
  long m_frame = 0;
};

template <class T>
ICommon* Create() {
  // Goes through IBaseObject to name one path to ICommon, since an object with several interfaces
  // can contain more than one ICommon base.
  return static_cast<ICommon*>(static_cast<IBaseObject*>(new T));
}

}  // namespace

// The slot name decides which type the record is cast to, so a new slot added in Run needs its own
// branch here; otherwise it falls into the last one and is read as a subsystem record.
CSlotRecorder::ListenerRetInfo CSlotRecorder::Notify(const FastString& key, Core::INotifier*,
                                                     Core::CNotificationInfo* info) {
  if (key == FastString("MouseMsg")) {
    auto* record = static_cast<Kelm::CMouseMsgNotificationInfo*>(info);
    EXPECT_EQ(record->m_uiCID, Kelm::CMouseMsgNotificationInfo::CID);
    mouse.push_back({record->type, record->x, record->y, record->wheel, record->keys});
  } else if (key == FastString("KeybdMsg")) {
    auto* record = static_cast<Kelm::CKeybdMsgNotificationInfo*>(info);
    // The low 16 bits of lParam hold the repeat count of a key message; the higher bits with scan
    // code and state flags are dropped so that records compare simply.
    keys.push_back({record->type, record->key, static_cast<ULong>(record->lParam) & 0xFFFF});
  } else if (key == FastString("WndMsg")) {
    messages.push_back(static_cast<Kelm::CWndMsgNotificationInfo*>(info)->msg);
  } else {
    auto* record = static_cast<Kelm::CSubSystemNotificationInfo*>(info);
    EXPECT_EQ(record->m_uiCID, Kelm::CSubSystemNotificationInfo::CID);
    const bool starting = key == FastString("SubSysInit");
    g_events.push_back(std::string(starting ? "SubSysInit " : "SubSysShutdown ") + record->pSubSystem->GetName());
  }
  return eContinue;
}

void KelmRunTest::SetUp() {
  g_events.clear();
  g_failingInit.clear();
  g_rootScript = nullptr;
  logger.lines.clear();
  logger.types.clear();
  logger.labels.clear();
  logger.sections.clear();
  dialogs.notices.clear();
  // Must be taken before the change of directory below, as TearDown goes back to it.
  previousDirectory = std::filesystem::current_path();
  // Process id and test name keep test processes running side by side out of each other's folders.
  // A folder left by an earlier aborted run is removed before use.
  folder = std::filesystem::temp_directory_path() /
           ("kelm-run-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  Platform::SetDialogProvider(&dialogs);
  kernel.Init();
  kernel.SetLogger(&logger);
  kernel.RegisterDirectory(ENGINE_DIR);
  // The engine folder brings the real render system; these runs choose their own subsystems.
  std::vector<ULong> renderSystems;
  // The ids are collected first and unregistered afterwards, so the category does not change while
  // it is being walked.
  for (auto ids = kernel.GetObjectsInCategory("RenderSystem"); !ids->End(); ids->Next())
    renderSystems.push_back(ids->GetCurrentImplID());
  for (ULong id : renderSystems) kernel.UnRegisterObject(id);
  // The engine folder holds the input library; these runs start the test's own input system.
  kernel.UnRegisterObject(15000);
}

void KelmRunTest::TearDown() {
  // The recorder is let go while the notifier still exists. Either pointer may be null: a test may
  // not have called Run, or may have released the object itself.
  if (recorder != nullptr && kelmObject != nullptr) {
    recorder = nullptr;  // leaves the notifier
  }
  kelmObject = nullptr;
  kernel.Shutdown();
  Platform::SetDialogProvider(nullptr);
  // The working directory is moved out of the folder before the folder is deleted.
  std::filesystem::current_path(previousDirectory);
  std::filesystem::remove_all(folder);
}

void KelmRunTest::RegisterSubSystems(bool withOptional) {
  kernel.RegisterObject(CTestRenderSystem::implID, "RenderSystem", Create<CTestRenderSystem>, "Test::CRenderSystem");
  kernel.RegisterObject(880002, "Tactor", Create<CTestInput>, "Test::CInput");
  kernel.UnRegisterObject(737427);  // the engine directory's real grob manager: the test's own stands in
  kernel.RegisterObject(737427, "None", Create<CTestGrobManager>, "Test::CGrobManager");
  if (withOptional) kernel.RegisterObject(444214, "None", Create<CTestOptional>, "Test::COptional");
}

void KelmRunTest::RegisterRoot() { kernel.RegisterObject(kRootImplID, "None", Create<CTestRoot>, "Test::CRoot"); }

void KelmRunTest::WriteFile(const std::string& relativePath, const std::string& text) {
  const std::filesystem::path file = folder / relativePath;
  std::filesystem::create_directories(file.parent_path());
  // Binary mode writes the text byte for byte, without translating line ends.
  std::ofstream(file, std::ios::binary) << text;
}

void KelmRunTest::Run() {
  kelmObject = kernel.CreateObject(2);
  // A plain pointer into kelmObject, usable after the run for as long as kelmObject is held.
  kelm = static_cast<Kelm::IKelm*>(kelmObject->GetInterface(Kelm::IKelm::iid));
  recorder = AutoPtr<CSlotRecorder>(new CSlotRecorder);
  recorder->Release();
  auto* notifier = static_cast<Core::INotifier*>(kelmObject->GetInterface(Core::INotifier::iid));
  // Attached before Run so that even the first notification, the start of the resource manager, is
  // recorded.
  for (const char* slot : {"SubSysInit", "SubSysShutdown", "WndMsg", "MouseMsg", "KeybdMsg"}) {
    notifier->AddListener(slot, recorder, Core::INotifier::eDefaultPriority);
  }
  kelm->Run(kRootImplID);
}

}  // namespace KelmRunTesting
