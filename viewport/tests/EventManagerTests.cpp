// The event manager process: the input library's logic events handed, as named 3D events, to the
// viewport listeners added to it. The queue comes from a scripted input library where the test
// needs exact queues, and from the real one, fed by the input script's lines, for the key presses.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "Kelm/IKelmProcess.h"
#include "Kelm/IKelmSubSystem.h"
#include "Kernel.h"
#include "Mirevo/IEventManager.h"
#include "Mirevo/IViewportEventListener.h"
#include "Mirevo/ViewportEvent3D.h"
#include "Platform/Window.h"
#include "Tactor/ITactor.h"
#include "Timer.h"
#include "support/RecordingLogger.h"
#include "tests/SimpleMeshesTestSupport.h"

namespace {

using namespace Varnoth;
using Tactor::ListenerKey;
using Tactor::LogicEvent;

// Identity turns an object's address into a key, and a narrower key type would cut the address
// short.
static_assert(sizeof(ListenerKey) == sizeof(void*), "a listener key holds an address");

// The order counts: the registration test compares this list element by element with the names the
// manager registers.
const char* const kManagerNames[] = {"Up",         "Down",  "Left",  "Right",  "Fire", "Change",
                                     "MouseXMove", "MouseYMove", "Ctrl", "Shift", "Escape"};

// An input library whose queue the test fills. Ids are handed out sparsely, so that nothing can
// take a name's place in the list for its id.
class CScriptedInput : public CObject<CBaseObject, Tactor::ITactor> {
public:
  // Registered ids have the form 40 + 3n, and 9999 is not of that form, so no registered name can
  // ever be given this id.
  static constexpr Long kUnregisteredId = 9999;

  const char* GetName() override { return "ScriptedInput"; }
  void Init() override {}
  void Reacquire() override {}
  void SetActive(bool) override {}
  void Update(ULong, ULong) override {}
  void Shutdown() override {}
  void AddListener(ListenerKey key) override { listeners.push_back(key); }
  Long RegisterLogicEvent(ListenerKey key, const char* name) override {
    registeredBy.push_back(key);
    registered.push_back(name);
    // The size is read before the new entry is inserted, as C++17 evaluates the right side of an
    // assignment first. The first name therefore gets 40, the second 43 and the eleventh 70.
    return ids[name] = 40 + 3 * static_cast<Long>(ids.size());
  }
  void UnregisterLogicEvent(ListenerKey, Long) override {}
  // Each call is written down, including the one that finds the queue empty, so a frame with n
  // events shows n + 1 calls. The time is recorded but does not hold an event back: whatever is at
  // the front is handed out.
  bool PopEvent(ListenerKey key, ULong timeMs, LogicEvent* event) override {
    pops.push_back({key, timeMs});
    // The caller's event is left untouched when the queue is empty, so only the return value tells
    // whether there is one.
    if (queue.empty()) return false;
    *event = queue.front();
    queue.pop_front();
    return true;
  }
  const char* GetLogicEventName(Long) override { return nullptr; }
  void EnableListener(ListenerKey, bool) override {}
  void RemoveListener(ListenerKey) override {}
  void LoadMappings() override {}
  void MapEvent(const char*, const char*) override {}

  // Queues an event of a registered name, or of an id nobody registered for an empty name.
  void Queue(const std::string& name, Tactor::EventState state, Long value) {
    LogicEvent event;
    // `at` throws for a name that has not been registered, so the manager must have been started
    // before a test queues events by name.
    event.eventID = name.empty() ? kUnregisteredId : ids.at(name);
    event.state = state;
    event.value = value;
    queue.push_back(event);
  }

  struct Pop {
    ListenerKey key;
    ULong timeMs;
  };
  std::vector<ListenerKey> listeners;
  std::vector<ListenerKey> registeredBy;
  std::vector<std::string> registered;
  std::map<std::string, Long> ids;
  std::deque<LogicEvent> queue;
  std::vector<Pop> pops;
};

// A listener that writes each event down as "<tag><name> <state> <value>", into a log it may share;
// `during` runs inside the call.
class CRecordingListener : public CObject<CBaseObject, Mirevo::IViewportEventListener> {
public:
  // The log is held by reference and must outlive the listener. Sharing one log among several
  // listeners is what lets a test check the order of calls across them, told apart by the tag.
  CRecordingListener(std::vector<std::string>& log, std::string tag) : m_log(log), m_tag(std::move(tag)) {}
  const char* GetName() override { return "RecordingListener"; }
  void RegisterEvent(Long, const char*) override {}
  bool ProcessEvent(Mirevo::ViewportEvent3D* event) override {
    const LogicEvent* logic = event->event;
    // A missing logic event is written with the value -1 instead of being dereferenced.
    m_log.push_back(m_tag + event->eventType + " " + std::to_string(event->State()) + " " +
                    std::to_string(logic != nullptr ? logic->value : -1));
    // Nothing of a viewport comes with a device event.
    if (event->type != 0 || event->camera != nullptr || event->node != nullptr || event->viewport != nullptr ||
        event->position.x != 0.0f || event->position.y != 0.0f || event->viewportSize.x != 0.0f) {
      // The extra line makes the exact comparisons in the tests fail when an event arrives with
      // any viewport field set.
      m_log.push_back(m_tag + "with viewport fields");
    }
    // The hook runs after the event has been logged, so the log keeps the right order even when
    // the hook adds or removes listeners.
    if (during) during();
    return true;
  }
  void AddEventListener(Mirevo::IViewportEventListener*) override {}
  void RemoveEventListener(Mirevo::IViewportEventListener*) override {}

  std::function<void()> during;

private:
  std::vector<std::string>& m_log;
  std::string m_tag;
};

// A new object starts with one reference and the AutoPtr takes another, so the Release leaves the
// AutoPtr as sole owner. Without it, setting the pointer to null would not free the object, which
// the test that removes a listener during an event depends on.
template <class T, class... Args>
AutoPtr<T> Made(Args&&... args) {
  AutoPtr<T> held(new T(std::forward<Args>(args)...));
  held->Release();
  return held;
}

// The kernel is one instance shared by the whole process, so what a test publishes in it has to be
// taken back in TearDown. Tests start the manager through StartOnScriptedInput or StartManager and
// then drive it one frame at a time.
class ViewportEventManagerTest : public testing::Test {
protected:
  void SetUp() override {
    kernel.Init();
    kernel.SetLogger(&logger);
    SimpleMeshesTesting::RegisterViewportClasses(kernel);
  }
  void TearDown() override {
    // The manager goes first, while the kernel is still up. The "Tactor" domain holds the
    // published input and any key mappings, and the logger is detached because it is a member of
    // this fixture and dies before the kernel instance does.
    process = nullptr;
    kernel.GetConfigSystem()->RemoveSubDomain("Tactor");
    kernel.SetLogger(nullptr);
    kernel.Shutdown();
  }

  // The scripted input published where the input library publishes itself, and a started manager.
  void StartOnScriptedInput() {
    // The input has to be published before the manager starts, since its Init raises an error when
    // the property holds no input system.
    kernel.GetConfigSystem()->AddPropertyObject("Tactor.tactor", static_cast<Tactor::ITactor*>(input.Get()));
    StartManager();
  }
  void StartManager() {
    process = kernel.CreateObject("Mirevo::CEventManager");
    ASSERT_NE(process.Get(), nullptr);
    process->Init(context);
  }
  Mirevo::IEventManager* Manager() {
    return static_cast<Mirevo::IEventManager*>(process->GetInterface(Mirevo::IEventManager::iid));
  }
  // An object with several interfaces has a different address for each of them. Asking for ICommon
  // yields the one that stands for the object itself, which is the key the manager registers
  // under.
  ListenerKey Identity() { return reinterpret_cast<ListenerKey>(process->GetInterface(ICommon::iid)); }
  void Frame() {
    context.uiTimeMs += 20;
    process->Exec(context);
  }

  Core::CKernel& kernel = Core::CKernel::GetInstance();
  RecordingLogger logger;
  AutoPtr<CScriptedInput> input = Made<CScriptedInput>();
  AutoPtr<Kelm::IKelmProcess> process;
  Kelm::CKelmExecutionContext context;
  std::vector<std::string> delivered;
};

TEST_F(ViewportEventManagerTest, IsMadeByNameAndByClassId) {
  // Both ways of creating the object must give the same class, so the number doubles as the
  // expected implementation id.
  for (AutoPtr<ICommon> made : {kernel.CreateObject("Mirevo::CEventManager"), kernel.CreateObject(ULong(976990))}) {
    ASSERT_NE(made.Get(), nullptr);
    EXPECT_EQ(made->GetImplID(), 976990u);
    auto* asProcess = static_cast<Kelm::IKelmProcess*>(made->GetInterface(Kelm::IKelmProcess::iid));
    ASSERT_NE(asProcess, nullptr);
    EXPECT_STREQ(asProcess->GetName(), "CEventManager");
    EXPECT_NE(made->GetInterface(Mirevo::IEventManager::iid), nullptr);
  }
}

TEST_F(ViewportEventManagerTest, ListensUnderItsOwnIdentityForItsElevenNamesInOrder) {
  StartOnScriptedInput();
  EXPECT_EQ(input->listeners, std::vector<ListenerKey>{Identity()});
  EXPECT_EQ(input->registered, std::vector<std::string>(std::begin(kManagerNames), std::end(kManagerNames)));
  EXPECT_EQ(input->registeredBy, std::vector<ListenerKey>(11, Identity()));
  // The time is set by hand and Exec called directly, as Frame would add 20 ms and the exact value
  // is checked below.
  context.uiTimeMs = 4000;
  process->Exec(context);
  ASSERT_EQ(input->pops.size(), 1u) << "an empty queue ends the frame";
  EXPECT_EQ(input->pops[0].key, Identity());
  EXPECT_EQ(input->pops[0].timeMs, 4000u) << "events are due by the frame's time";
}

struct Queued {
  const char* name;  // "" for an id the manager did not register
  Tactor::EventState state;
  Long value;
};

struct FramesCase {
  const char* what;
  // The outer list holds the frames and the inner one the events queued before each of them.
  std::vector<std::vector<Queued>> frames;
  std::vector<std::string> delivered;  // "<frame>:<name> <state> <value>"
};

class ViewportEventManagerFrames : public ViewportEventManagerTest, public testing::WithParamInterface<FramesCase> {};

TEST_P(ViewportEventManagerFrames, DeliverWhatTheManagerRegisteredAndOneMovePerAxisAndFrame) {
  // This must come before the loop, because the manager's registrations create the ids that Queue
  // looks up.
  StartOnScriptedInput();
  int frameNumber = 0;
  AutoPtr<CRecordingListener> listener = Made<CRecordingListener>(delivered, "");
  Manager()->AddEventListener(listener.Get());
  std::vector<std::string> tagged;
  for (const std::vector<Queued>& frame : GetParam().frames) {
    ++frameNumber;
    for (const Queued& queued : frame) input->Queue(queued.name, queued.state, queued.value);
    // The log keeps growing over the frames. Remembering its length lets the lines added by this
    // frame be marked with the frame's number.
    size_t before = delivered.size();
    Frame();
    for (size_t n = before; n < delivered.size(); ++n) tagged.push_back(std::to_string(frameNumber) + ":" + delivered[n]);
    // The queue has to be drained completely, including the moves and unknown ids that are not
    // passed on.
    EXPECT_TRUE(input->queue.empty()) << "frame " << frameNumber;
  }
  EXPECT_EQ(tagged, GetParam().delivered) << GetParam().what;
}

using Tactor::eStateEndPress;
using Tactor::eStateNone;
using Tactor::eStatePressed;
using Tactor::eStateReleased;
using Tactor::eStateStartPress;

// Moves are limited to the first of each axis per frame, and later ones are dropped rather than
// summed: X moves of 3, 5 and 7 deliver 3, not 15. The two axes are counted apart, and the limit
// starts anew with the next frame. Keys have no such limit, so "Fire" arrives three times in the
// first case. The number after each name is the event's state: 0 for none, 1 for start of press, 2
// for pressed, 4 for end of press and 5 for released.
INSTANTIATE_TEST_SUITE_P(
    Queues, ViewportEventManagerFrames,
    testing::Values(
        FramesCase{"keys arrive every time, in queue order",
                   {{{"Fire", eStateStartPress, 3}, {"Up", eStateStartPress, 1}, {"Fire", eStatePressed, 20},
                     {"Fire", eStateEndPress, 0}, {"Escape", eStateReleased, 15}, {"Ctrl", eStateStartPress, 0},
                     {"Down", eStateStartPress, 0}, {"Left", eStateStartPress, 0}, {"Right", eStateStartPress, 0},
                     {"Change", eStateStartPress, 0}, {"Shift", eStateStartPress, 0}}},
                   {"1:Fire 1 3", "1:Up 1 1", "1:Fire 2 20", "1:Fire 4 0", "1:Escape 5 15", "1:Ctrl 1 0",
                    "1:Down 1 0", "1:Left 1 0", "1:Right 1 0", "1:Change 1 0", "1:Shift 1 0"}},
        FramesCase{"three moves of each axis in one frame give the first of each",
                   {{{"MouseXMove", eStateNone, 3}, {"MouseYMove", eStateNone, -2}, {"MouseXMove", eStateNone, 5},
                     {"Fire", eStateStartPress, 0}, {"MouseXMove", eStateNone, 7}, {"MouseYMove", eStateNone, 1},
                     {"MouseYMove", eStateNone, 4}}},
                   {"1:MouseXMove 0 3", "1:MouseYMove 0 -2", "1:Fire 1 0"}},
        FramesCase{"each frame has its own first move",
                   {{{"MouseXMove", eStateNone, 3}, {"MouseXMove", eStateNone, 4}},
                    {{"MouseXMove", eStateNone, 6}, {"MouseYMove", eStateNone, 8}, {"MouseXMove", eStateNone, 9}}},
                   {"1:MouseXMove 0 3", "2:MouseXMove 0 6", "2:MouseYMove 0 8"}},
        FramesCase{"ids the manager did not register are dropped",
                   {{{"", eStateStartPress, 1}, {"Shift", eStateStartPress, 2}, {"", eStateNone, 3}}},
                   {"1:Shift 1 2"}}),
    [](const testing::TestParamInfo<FramesCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(ViewportEventManagerTest, EmptiesTheQueueEveryFrameEvenWithoutListeners) {
  StartOnScriptedInput();
  input->Queue("Fire", eStateStartPress, 0);
  input->Queue("MouseXMove", eStateNone, 4);
  input->Queue("", eStateNone, 0);
  Frame();
  EXPECT_TRUE(input->queue.empty());
  AutoPtr<CRecordingListener> late = Made<CRecordingListener>(delivered, "");
  Manager()->AddEventListener(late.Get());
  // The listener is present for this second frame but hears nothing, so the manager does not store
  // events for listeners added later.
  Frame();
  EXPECT_TRUE(delivered.empty()) << "events of a frame without listeners are gone";
}

TEST_F(ViewportEventManagerTest, ListenersAreKeptInOrderWithDuplicatesAndNullIsNotAdded) {
  StartOnScriptedInput();
  AutoPtr<CRecordingListener> a = Made<CRecordingListener>(delivered, "a:");
  AutoPtr<CRecordingListener> b = Made<CRecordingListener>(delivered, "b:");
  AutoPtr<CRecordingListener> absent = Made<CRecordingListener>(delivered, "c:");
  Mirevo::IEventManager* manager = Manager();
  // Adding null changes nothing and returns the current count, 0 here and 3 further down.
  EXPECT_EQ(manager->AddEventListener(nullptr), 0);
  EXPECT_EQ(manager->AddEventListener(a.Get()), 1);
  EXPECT_EQ(manager->AddEventListener(b.Get()), 2);
  EXPECT_EQ(manager->AddEventListener(a.Get()), 3);
  EXPECT_EQ(manager->AddEventListener(nullptr), 3) << "the count is answered";
  input->Queue("Fire", eStateStartPress, 0);
  Frame();
  EXPECT_EQ(delivered, (std::vector<std::string>{"a:Fire 1 0", "b:Fire 1 0", "a:Fire 1 0"}));
  // The list is a, b, a. Removing a takes out the first entry and leaves b, a, which is why the
  // next event reaches b before a.
  EXPECT_EQ(manager->RemoveEventListener(a.Get()), 2) << "the first equal one goes";
  // Removing a listener that is not in the list has no effect and returns the unchanged count.
  EXPECT_EQ(manager->RemoveEventListener(absent.Get()), 2);
  delivered.clear();
  input->Queue("Up", eStateEndPress, 0);
  Frame();
  EXPECT_EQ(delivered, (std::vector<std::string>{"b:Up 4 0", "a:Up 4 0"}));
}

// The first listener, at the first event, removes the second and lets go of it (the manager holds no
// reference: it is freed) and adds a third, which hears from the next event on.
TEST_F(ViewportEventManagerTest, AListenerRemovedAndReleasedDuringAnEventIsNotCalledAndOneAddedWaits) {
  StartOnScriptedInput();
  Mirevo::IEventManager* manager = Manager();
  AutoPtr<CRecordingListener> remover = Made<CRecordingListener>(delivered, "a:");
  AutoPtr<CRecordingListener> removed = Made<CRecordingListener>(delivered, "b:");
  AutoPtr<CRecordingListener> added = Made<CRecordingListener>(delivered, "c:");
  manager->AddEventListener(remover.Get());
  manager->AddEventListener(removed.Get());
  std::vector<Long> counts;
  remover->during = [&] {
    // The hook runs again for the second event. By then the removal is done, and this check stops
    // it from being repeated and the third listener from being added twice.
    if (removed == nullptr) return;
    counts.push_back(manager->RemoveEventListener(removed.Get()));
    // This drops the last reference and frees the listener while the manager is still handing out
    // the event, so the manager must not touch that entry again.
    removed = nullptr;
    counts.push_back(manager->AddEventListener(added.Get()));
  };
  input->Queue("Fire", eStateStartPress, 0);
  input->Queue("Up", eStateStartPress, 0);
  Frame();
  // "Fire" reaches only the first listener: the second was removed before its turn, and the third
  // joined too late for this event. "Up" reaches the first and the third.
  EXPECT_EQ(delivered, (std::vector<std::string>{"a:Fire 1 0", "a:Up 1 0", "c:Up 1 0"}));
  // Removing leaves one listener and adding makes two, so an entry emptied during the event is not
  // counted even if its place in the list is still there.
  EXPECT_EQ(counts, (std::vector<Long>{1, 2})) << "the listeners still listed are counted";
}

TEST_F(ViewportEventManagerTest, WithoutAnInputSystemInitRaises) {
  // The manager is made by hand because StartManager would call Init outside ErrorOf, and the
  // error is what this test looks at. No input has been published at this point.
  process = kernel.CreateObject("Mirevo::CEventManager");
  ASSERT_NE(process.Get(), nullptr);
  EXPECT_EQ(SimpleMeshesTesting::ErrorOf([&] { process->Init(context); }),
            "CEventManager: Tactor.tactor holds no input system");
}

// ---------------------------------------------------------------------------------------------
// The real input library, fed by input script lines through the window's pump, as in the program.

class ViewportEventManagerOnInput : public ViewportEventManagerTest {
protected:
  void SetUp() override {
    ViewportEventManagerTest::SetUp();
    kernel.RegisterDirectory(ENGINE_DIR);
    // The variable is static because SetUp runs for each test, while the window class needs to be
    // registered once for the process.
    static const bool registered = Platform::RegisterWindowClass(
        Platform::WindowClass{"EventManagerTestWindow", 0, &Platform::DefaultWindowProcedure, nullptr});
    ASSERT_TRUE(registered);
    window = Platform::CreateAppWindow("EventManagerTestWindow", "Input", Platform::WS_OVERLAPPEDWINDOW, 0, 0, 320,
                                       240, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    Core::CConfigSystem& config = *kernel.GetConfigSystem();
    // The window and its active state are published before StartInput makes the input system, so
    // they are in place when it initialises.
    config.AddProperty("Kelm.hWnd", static_cast<void*>(window), Core::CProperty::eNone);
    config.AddProperty("Kelm.bWndActive", true, Core::CProperty::eNone);
    config.AddProperty("Kelm.OnFocus", static_cast<ICommon*>(nullptr), Core::CProperty::eNone);
  }
  void TearDown() override {
    // The order runs from user to used: the manager lets go of the input, the input shuts down
    // while its window still exists, and the window is destroyed before the base class shuts the
    // kernel down. The null checks cover a test that stopped before StartInput or before the
    // window was made.
    process = nullptr;
    if (tactor != nullptr) tactor->Shutdown();
    tactor = nullptr;
    if (window != nullptr) Platform::DestroyAppWindow(window);
    kernel.GetConfigSystem()->RemoveSubDomain("Kelm");
    ViewportEventManagerTest::TearDown();
  }

  // The key name is part of the property's path and the logic name is its value. Call this before
  // StartInput, so that the mappings exist when the input system initialises.
  void Map(const char* key, const char* logicName) {
    kernel.GetConfigSystem()->AddPropertyString((std::string("Tactor.MappedEvents.") + key).c_str(), logicName);
  }
  void StartInput() {
    // The start time is the zero point for InputFrame, which passes the time elapsed since then.
    sysIniTimeMs = Core::CTimer::GetNativeTime();
    AutoPtr<ICommon> made = kernel.CreateObject("Tactor::CDITactor");
    tactor = made;
    ASSERT_NE(tactor.Get(), nullptr);
    tactor->Init();
    tactor->Reacquire();
  }
  void Script(const char* line) {
    std::string error;
    ASSERT_TRUE(Platform::InjectInputLine(line, error)) << error;
  }
  // The frame loop's round: the pump, the input update, then the manager at the same time.
  void InputFrame() {
    // The injected lines arrive as window messages, so the queue is pumped empty before the input
    // is updated; otherwise keys scripted for this frame could be missed.
    Platform::WindowMessage message;
    while (Platform::PeekWindowMessage(message, nullptr, 0, 0, Platform::PM_REMOVE)) {
      Platform::DispatchWindowMessage(message);
    }
    context.uiSysIniTimeMs = sysIniTimeMs;
    context.uiTimeMs = Core::CTimer::GetNativeTime() - sysIniTimeMs;
    // The input is updated before the manager runs and with the same time, because the manager
    // asks for events due by its frame time. An earlier time there could leave fresh events
    // waiting.
    tactor->Update(context.uiTimeMs, sysIniTimeMs);
    process->Exec(context);
  }
  // The names and states delivered since the last call.
  std::vector<std::string> NamesAndStates() {
    std::vector<std::string> out;
    // Cutting at the last space drops the value, so "Up 1 3" becomes "Up 1". The time here is the
    // real clock's, so the tests compare names and states alone.
    for (const std::string& line : delivered) out.push_back(line.substr(0, line.rfind(' ')));
    delivered.clear();
    return out;
  }

  Platform::WindowHandle window = nullptr;
  AutoPtr<Tactor::ITactor> tactor;
  ULong sysIniTimeMs = 0;
};

TEST_F(ViewportEventManagerOnInput, MappedKeyPressesReachAListenerAsNamedEventsWithTheirStates) {
  // The mapping names and the script names are two different sets: "UpArrow" and "LeftCtrl" here
  // are "Up" and "Left_Ctrl" in the script lines.
  const std::pair<const char*, const char*> mappings[] = {
      {"UpArrow", "Up"},  {"DownArrow", "Down"},   {"LeftArrow", "Left"},   {"RightArrow", "Right"},
      {"Space", "Fire"},  {"Tab", "Change"},       {"LeftCtrl", "Ctrl"},    {"LeftShift", "Shift"},
      {"Escape", "Escape"}, {"A", "Jump"}};
  for (const auto& [key, logicName] : mappings) Map(key, logicName);
  StartInput();
  // The manager starts after the input, since its Init needs to find an input system already
  // published.
  StartManager();
  tactor->AddListener(0x7000);  // another listener's name is no name of the manager's
  tactor->RegisterLogicEvent(0x7000, "Jump");
  AutoPtr<CRecordingListener> listener = Made<CRecordingListener>(delivered, "");
  Manager()->AddEventListener(listener.Get());

  Script("key down Up");
  Script("key down Left_Shift");
  Script("key down A");
  InputFrame();
  // The press of A maps to "Jump", which belongs to the other listener, so it is missing here
  // although the key went down in the same frame.
  EXPECT_EQ(NamesAndStates(), (std::vector<std::string>{"Up 1", "Shift 1"}));
  Script("key up Up");
  Script("key up Left_Shift");
  Script("key down Space");
  Script("key up Space");
  InputFrame();
  // "Up" and "Shift" were held since the previous frame, so their release is an end of press,
  // state 4. Space went down and up within a single frame, and that arrives as one event with
  // state 5 instead of a start and an end.
  EXPECT_EQ(NamesAndStates(), (std::vector<std::string>{"Up 4", "Shift 4", "Fire 5"}));
  for (const char* key : {"Down", "Left", "Right", "Tab", "Left_Ctrl", "Escape"}) {
    Script((std::string("key down ") + key).c_str());
    Script((std::string("key up ") + key).c_str());
  }
  InputFrame();
  EXPECT_EQ(NamesAndStates(),
            (std::vector<std::string>{"Down 5", "Left 5", "Right 5", "Change 5", "Ctrl 5", "Escape 5"}));
}

}  // namespace
