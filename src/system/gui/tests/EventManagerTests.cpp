// The GUI event manager: the window's mouse and keyboard as GUI messages on the grob holding the
// GUI capture or on the window-manager grob, the message grobs that carry their parameters, the
// capture, and what the window layer's later listeners see.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "WexelTestSupport.h"
#include "events/GUIEventManager.h"
#include "support/ErrorText.h"
#include "Voxadel/BaseBehaviorProcessor.h"
#include "Voxadel/BaseGrob.h"

using namespace WexelTesting;
using Voxadel::IGrob;
using Mouse = Kelm::CMouseMsgNotificationInfo;
using Keyboard = Kelm::CKeybdMsgNotificationInfo;
using Calls = std::vector<std::string>;

namespace {

// The GUI's names of the mouse records' types 0 to 10 and of the keyboard records' types 0 to 3.
const std::vector<const char*> kMouseMessages = {
    "LBtnDownMsg", "LBtnUpMsg", "LBtnDClickMsg", "MBtnDownMsg",   "MBtnUpMsg",   "MBtnDClickMsg",
    "RBtnDownMsg", "RBtnUpMsg", "RBtnDClickMsg", "MouseWheelMsg", "MouseMoveMsg"};
const std::vector<const char*> kKeyboardMessages = {"CharEntryMsg", "KeyDownMsg", "KeyUpMsg", "AppCommandMsg"};

// Lists the given messages and notes "<message>(<parameter>)" for each one run.
class CProbeBehaviour : public Voxadel::CBaseBehaviorProcessor {
public:
  explicit CProbeBehaviour(std::vector<const char*> messages) : m_messages(std::move(messages)) {
    for (const char* message : m_messages) AddMessage(message);
  }
  const char* GetName() override { return "ProbeBehaviour"; }

  Calls calls;
  std::function<void()> onMessage;

protected:
  void OnMessage(ULong index, Long parameter) override {
    calls.push_back(std::string(m_messages[index]) + "(" + std::to_string(parameter) + ")");
    if (onMessage) onMessage();
  }

private:
  std::vector<const char*> m_messages;
};

// A grob that is the GUI's window manager, as the root window manager is.
class CWindowManagerGrob : public CObject<Voxadel::CBaseGrob, Wexel::IWindowManager> {
public:
  const char* GetName() override { return "WindowManagerGrob"; }
  void SetState(Long) override {}
  Long GetState() override { return 0; }
  void SetBaseSize(Long, Long) override {}
  void GetBaseSize(Long& width, Long& height) override {
    width = 1024;
    height = 768;
  }
  void GetScale(float& horizontal, float& vertical) override { horizontal = vertical = 1.0f; }
  void SetTopGrob(IGrob*) override {}
  IGrob* GetTopGrob() override { return nullptr; }
  void ShowTooltip(const char*) override {}
  void HideTooltip() override {}

protected:
  ~CWindowManagerGrob() override = default;
};

// A listener of the window layer's input slots, as a viewport is: it notes each message's type
// and may take the window capture.
class CInputListener : public Core::CBaseNotifyListener {
public:
  const char* GetName() override { return "InputListener"; }
  ListenerRetInfo Notify(const FastString& key, Core::INotifier*, Core::CNotificationInfo* info) override {
    if (key == FastString("MouseMsg")) {
      auto* mouse = static_cast<Mouse*>(info);
      if (takesCapture) mouse->MouseSetCapture(Identity());
      heard.push_back("mouse " + std::to_string(mouse->type));
    } else {
      heard.push_back("keyboard " + std::to_string(static_cast<Keyboard*>(info)->type));
    }
    return eContinue;
  }
  ICommon* Identity() { return GetInterface(ICommon::iid); }

  Calls heard;
  bool takesCapture = false;
};

}  // namespace

// The GUI world with a window-manager grob whose behaviour lists every GUI input message, a grob
// that may take the capture, and a listener notified after the GUI.
class EventManagerTest : public WexelTest {
protected:
  static constexpr ULong kAfterTheGUI = 100;
  static constexpr ULong kBeforeTheGUI = 600;

  void SetUp() override {
    WexelTest::SetUp();
    if (HasFatalFailure()) return;
    std::vector<const char*> everything = kMouseMessages;
    everything.insert(everything.end(), kKeyboardMessages.begin(), kKeyboardMessages.end());
    windowManagerGrob = Make<CWindowManagerGrob>();
    windowManagerProbe = Make<CProbeBehaviour>(everything);
    windowManagerGrob->AddProcessor(windowManagerProbe);
    capturer = MakeGrob();
    capturerProbe = Make<CProbeBehaviour>(std::vector<const char*>{"LBtnUpMsg", "KeyDownMsg"});
    capturer->AddProcessor(capturerProbe);
    Wexel::CGUIWorld::GetInstance()->SetWindowManager(windowManagerGrob);
    events = Wexel::CGUIWorld::GetGUIWorld()->GetEventManager();
    later = Make<CInputListener>();
    Listen(later, kAfterTheGUI);
  }
  void TearDown() override {
    LeaveWorld();
    events = nullptr;
    later = nullptr;
    capturer = nullptr;
    capturerProbe = nullptr;
    windowManagerGrob = nullptr;
    windowManagerProbe = nullptr;
    WexelTest::TearDown();
  }

  void Listen(CInputListener* listener, ULong priority) {
    for (const char* slot : {"MouseMsg", "KeybdMsg"}) {
      kelm->AddListener(slot, listener, static_cast<Core::INotifier::ListenerPriority>(priority));
    }
  }
  // The window layer refills its one record for each message; who holds the capture stays.
  void SendMouse(Long type, Long x = 0, Long y = 0, float wheel = 0.0f, ULong keys = 0) {
    mouse.type = type;
    mouse.x = x;
    mouse.y = y;
    mouse.wheel = wheel;
    mouse.keys = keys;
    kelm->Send(mouse);
  }
  void SendKey(Long type, Byte key = 0, Long lParam = 0) {
    keyboard.type = type;
    keyboard.key = key;
    keyboard.lParam = lParam;
    kelm->Send(keyboard);
  }
  // A message as a probe notes it, with the message grob that carries it.
  static std::string Call(const char* message, IGrob* carrier) {
    return std::string(message) + "(" + std::to_string(carrier->GetInstanceID()) + ")";
  }
  std::string MouseCall(const char* message) const { return Call(message, events->GetMouseMessageGrob()); }

  AutoPtr<CWindowManagerGrob> windowManagerGrob;
  AutoPtr<CProbeBehaviour> windowManagerProbe;
  AutoPtr<IGrob> capturer;
  AutoPtr<CProbeBehaviour> capturerProbe;
  AutoPtr<Wexel::IGUIEventManager> events;
  AutoPtr<CInputListener> later;
  Mouse mouse;
  Keyboard keyboard;
};

TEST_F(EventManagerTest, SetCaptureAndReleaseCaptureAnswerByWhoHoldsTheCapture) {
  enum Operation { eSet, eRelease };
  AutoPtr<IGrob> other = MakeGrob();
  IGrob* first = capturer;
  IGrob* second = other;
  struct Row {
    Operation call;
    IGrob* grob;
    Long answer;
    IGrob* holder;  // afterwards
  };
  const Row rows[] = {
      {eSet, first, 1, first},  // free: taken
      {eSet, first, 2, first},  // again by the holder
      {eSet, second, 3, first},  // by another: refused, the holder keeps it
      {eSet, nullptr, 3, first},
      {eRelease, second, 3, first},  // only the holder lets go
      {eRelease, nullptr, 3, first},
      {eRelease, first, 0, nullptr},  // the holder lets go
      {eRelease, first, 0, nullptr},  // nothing held
      {eSet, nullptr, 0, nullptr},  // no grob takes nothing: the mouse would go nowhere
      {eSet, second, 1, second},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    Long answer = row.call == eSet ? events->SetCapture(row.grob) : events->ReleaseCapture(row.grob);
    EXPECT_EQ(answer, row.answer) << "row " << i;
    IGrob* holder = reinterpret_cast<IGrob*>(1);
    EXPECT_EQ(events->GetCapture(holder), row.holder != nullptr ? 1 : 0) << "row " << i;
    EXPECT_EQ(holder, row.holder) << "row " << i;
  }

  // The capture keeps its grob alive until it is released.
  ASSERT_EQ(events->ReleaseCapture(second), 0);
  ULong kept = 0;
  {
    AutoPtr<IGrob> grob = MakeGrob();
    kept = grob->GetInstanceID();
    ASSERT_EQ(events->SetCapture(grob), 1);
  }
  ASSERT_NE(manager->GetGrobByInstanceID(kept), nullptr);
  EXPECT_EQ(events->ReleaseCapture(manager->GetGrobByInstanceID(kept)), 0);
  EXPECT_EQ(manager->GetGrobByInstanceID(kept), nullptr);
}

TEST_F(EventManagerTest, WhileAGrobHoldsTheCaptureTheMouseIsItsAloneAndLaterListenersDoNotSeeIt) {
  ASSERT_EQ(events->SetCapture(capturer), 1);
  // The capturer lists neither: swallowed, though the window manager has both.
  SendMouse(Mouse::eMouseMove, 5, 5);
  EXPECT_TRUE(mouse.captured);
  EXPECT_EQ(mouse.captureOwner, events->GetInterface(ICommon::iid));
  SendMouse(Mouse::eLButtonDown, 5, 5);
  // Its handler ends the capture, as "ReleaseMouse" does: the message itself still stops here.
  capturerProbe->onMessage = [this] { events->ReleaseCapture(capturer); };
  SendMouse(Mouse::eLButtonUp, 6, 6);

  EXPECT_EQ(capturerProbe->calls, Calls{MouseCall("LBtnUpMsg")});
  EXPECT_TRUE(windowManagerProbe->calls.empty());
  EXPECT_TRUE(later->heard.empty());
  EXPECT_FALSE(mouse.captured);  // the window capture went with the GUI's
  EXPECT_EQ(mouse.captureOwner, nullptr);

  SendMouse(Mouse::eMouseMove, 7, 7);
  EXPECT_EQ(windowManagerProbe->calls, Calls{MouseCall("MouseMoveMsg")});
  EXPECT_EQ(later->heard, Calls{"mouse 10"});
}

TEST_F(EventManagerTest, UncapturedMouseMessagesGoToTheWindowManagerByNameAndOnToLaterListeners) {
  Calls invoked;
  Calls heard;
  for (Long type = 0; type < static_cast<Long>(kMouseMessages.size()); ++type) {
    SendMouse(type, 10, 20);
    invoked.push_back(MouseCall(kMouseMessages[type]));
    heard.push_back("mouse " + std::to_string(type));
  }
  for (Long type : {-1, 11}) {  // no such message: nothing is invoked
    SendMouse(type, 10, 20);
    heard.push_back("mouse " + std::to_string(type));
  }
  EXPECT_EQ(windowManagerProbe->calls, invoked);
  EXPECT_EQ(later->heard, heard);
  EXPECT_FALSE(mouse.captured);
}

TEST_F(EventManagerTest, AMessageWhoseWindowCaptureAnotherListenerHoldsInvokesNothing) {
  AutoPtr<CInputListener> viewport = Make<CInputListener>();
  viewport->takesCapture = true;
  Listen(viewport, kBeforeTheGUI);
  for (bool guiCaptured : {false, true}) {
    if (guiCaptured) {
      ASSERT_EQ(events->SetCapture(capturer), 1);
    }
    SendMouse(Mouse::eLButtonUp, 3, 4);  // both the capturer and the window manager list it
    EXPECT_EQ(mouse.captureOwner, viewport->Identity()) << "GUI captured " << guiCaptured;
  }
  EXPECT_TRUE(windowManagerProbe->calls.empty());
  EXPECT_TRUE(capturerProbe->calls.empty());
  EXPECT_EQ(later->heard, (Calls{"mouse 1", "mouse 1"}));
}

TEST_F(EventManagerTest, TheMouseMessageGrobCarriesEachMessageWithDeltasAgainstThePreviousOne) {
  IGrob* carrier = events->GetMouseMessageGrob();
  Calls delivered;  // read by the receiver while it runs
  windowManagerProbe->onMessage = [&] {
    delivered.push_back(std::to_string(Value<Long>(carrier, "uiXCoord")) + " " +
                        std::to_string(Value<Long>(carrier, "uiYCoord")) + " d " +
                        std::to_string(Value<Long>(carrier, "uiXDelta")) + " " +
                        std::to_string(Value<Long>(carrier, "uiYDelta")) + " keys " +
                        std::to_string(Value<Long>(carrier, "uiModifier")) + " wheel " +
                        std::to_string(Value<float>(carrier, "fWheelRotation")));
  };
  struct Row {
    Long type;
    Long x, y;
    float wheel;
    ULong keys;
    const char* seen;
  };
  const Row rows[] = {
      {Mouse::eMouseMove, 100, 50, 0.0f, 0, "100 50 d 100 50 keys 0 wheel 0.000000"},  // from the initial 0, 0
      {Mouse::eMouseMove, 90, 55, 0.0f, 0, "90 55 d -10 5 keys 0 wheel 0.000000"},     // left is negative
      // The wheel carries screen coordinates, and the next message's deltas are taken from them.
      {Mouse::eMouseWheel, 1500, 900, -1.0f, 0, "1500 900 d 1410 845 keys 0 wheel -1.000000"},
      {Mouse::eLButtonDown, 80, 40, 0.0f, 0x1, "80 40 d -1420 -860 keys 1 wheel 0.000000"},
      {Mouse::eMouseWheel, 80, 40, 1.0f, 0x8, "80 40 d 0 0 keys 8 wheel 1.000000"},
      // Above and left of the window.
      {Mouse::eRButtonDown, -3, -2, 0.0f, 0xA, "-3 -2 d -83 -42 keys 10 wheel 0.000000"},
  };
  Calls expected;
  for (const Row& row : rows) {
    SendMouse(row.type, row.x, row.y, row.wheel, row.keys);
    expected.push_back(row.seen);
  }
  EXPECT_EQ(delivered, expected);
  EXPECT_EQ(windowManagerProbe->calls.back(), MouseCall("RBtnDownMsg"));
}

TEST_F(EventManagerTest, KeyboardMessagesReachTheWindowManagerEvenWhileAGrobHoldsTheMouse) {
  ASSERT_EQ(events->SetCapture(capturer), 1);  // the capturer lists "KeyDownMsg" and still gets nothing
  IGrob* carrier = events->GetKeybdMessageGrob();
  Calls delivered;
  windowManagerProbe->onMessage = [&] {
    delivered.push_back(std::to_string(Value<Long>(carrier, "cChar")) + " " +
                        std::to_string(Value<Long>(carrier, "uiKeyStatus")));
  };
  struct Row {
    Long type;
    Byte key;
    Long lParam;
    const char* message;
    const char* seen;
  };
  const Row rows[] = {
      {Keyboard::eCharacter, 'a', 1, "CharEntryMsg", "97 1"},
      {Keyboard::eKeyDown, 0xE9, 0x00120001, "KeyDownMsg", "-23 1179649"},  // the byte read signed
      // Key-up flags in the top bits: the status is kept bit for bit.
      {Keyboard::eKeyUp, 'A', static_cast<Long>(0xC01E0001u), "KeyUpMsg", "65 -1071775743"},
      {3, 0, 0, "AppCommandMsg", "0 0"},
      {4, 'x', 7, nullptr, nullptr},  // no such message: nothing is invoked
  };
  Calls invoked;
  Calls expected;
  Calls heard;
  for (const Row& row : rows) {
    SendKey(row.type, row.key, row.lParam);
    heard.push_back("keyboard " + std::to_string(row.type));
    if (row.message == nullptr) continue;
    invoked.push_back(Call(row.message, carrier));
    expected.push_back(row.seen);
  }
  EXPECT_EQ(windowManagerProbe->calls, invoked);
  EXPECT_EQ(delivered, expected);
  EXPECT_TRUE(capturerProbe->calls.empty());
  EXPECT_EQ(later->heard, heard);
}

TEST_F(EventManagerTest, WithoutAWorldOrAWindowManagerMessagesInvokeNothingAndGoOn) {
  ASSERT_EQ(events->SetCapture(capturer), 1);  // would otherwise take the mouse messages
  LeaveWorld();                                 // the event manager lives on: the test holds it
  SendMouse(Mouse::eLButtonUp);
  SendKey(Keyboard::eKeyDown, 'A');
  Wexel::CGUIWorld::GetInstance();  // a world without a window manager
  SendMouse(Mouse::eLButtonUp);
  SendKey(Keyboard::eKeyDown, 'A');

  EXPECT_TRUE(capturerProbe->calls.empty());
  EXPECT_TRUE(windowManagerProbe->calls.empty());
  EXPECT_EQ(later->heard, (Calls{"mouse 1", "keyboard 1", "mouse 1", "keyboard 1"}));
}

TEST_F(EventManagerTest, TheMessageGrobsLiveUnderTheRootContainerAsLongAsTheEventManager) {
  IGrob* mouseCarrier = events->GetMouseMessageGrob();
  IGrob* keyboardCarrier = events->GetKeybdMessageGrob();
  ASSERT_NE(mouseCarrier, nullptr);
  ASSERT_NE(keyboardCarrier, nullptr);
  EXPECT_EQ(manager->FindRootGrob("MouseMessageGrob"), mouseCarrier);
  EXPECT_EQ(manager->FindRootGrob("KeybdMessageGrob"), keyboardCarrier);
  const ULong ids[] = {mouseCarrier->GetInstanceID(), keyboardCarrier->GetInstanceID()};
  EXPECT_EQ(events->GetWidth(), 1024);
  EXPECT_EQ(events->GetHeight(), 768);
  Config().SetPropertyInt32("RenderSystem.iWidth", 800);
  EXPECT_EQ(events->GetWidth(), 800);

  events = nullptr;
  LeaveWorld();
  EXPECT_EQ(manager->FindRootGrob("MouseMessageGrob"), nullptr);
  EXPECT_EQ(manager->FindRootGrob("KeybdMessageGrob"), nullptr);
  for (ULong id : ids) EXPECT_EQ(manager->GetGrobByInstanceID(id), nullptr) << id;
  SendMouse(Mouse::eMouseMove);  // the window layer has only the later listener left
  EXPECT_EQ(later->heard, Calls{"mouse 10"});
}

TEST_F(EventManagerTest, WithoutTheWindowLayerOrItsInputSlotsNoEventManagerIsMade) {
  AutoPtr<CTestKelm> mouseOnly = Make<CTestKelm>(std::initializer_list<const char*>{"MouseMsg"});
  AutoPtr<CTestKelm> keyboardOnly = Make<CTestKelm>(std::initializer_list<const char*>{"KeybdMsg"});
  struct Row {
    ICommon* published;  // as "Kelm.kelm"; null: no such property
    const char* error;
  };
  const Row rows[] = {
      {static_cast<Wexel::IWindowManager*>(windowManager.Get()), "GUIEventManager can't get Kelm from Kelm.kelm"},
      {nullptr, "GUIEventManager can't get Kelm from Kelm.kelm"},
      {static_cast<Core::INotifier*>(keyboardOnly.Get()), "GUIEventManager can't get the MouseMsg slot in Kelm."},
      {static_cast<Core::INotifier*>(mouseOnly.Get()), "GUIEventManager can't get the KeybdMsg slot in Kelm."},
  };
  const ULong rootGrobs = RootCount();
  for (const Row& row : rows) {
    Config().RemoveProperty("Kelm.kelm");
    if (row.published != nullptr) Config().AddPropertyObject("Kelm.kelm", row.published);
    EXPECT_EQ(ErrorOf([] { Make<Wexel::CGUIEventManager>(); }), row.error);
    EXPECT_EQ(RootCount(), rootGrobs) << row.error;  // no message grob left behind
    if (Config().ExistProperty("Kelm.kelm")) Config().RemoveProperty("Kelm.kelm");
    Config().AddPropertyObject("Kelm.kelm", static_cast<Core::INotifier*>(kelm.Get()));
  }
}
