// The window manager's behaviour routes the window's mouse: base units for the widget, window
// pixels for whoever listens to its events, the hover grob, the stack of captures and the tooltip
// on the frame loop's clock. Input comes as the window layer sends it, through the event manager.
#include <gmock/gmock.h>

#include "RoutingTestSupport.h"
#include "support/ErrorText.h"
#include "Voxadel/BaseGrob.h"

using namespace WexelTesting;
using KelmTesting::CLaterListener;
using Voxadel::IGrob;
using Lines = std::vector<std::string>;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A grob whose notifier has only the slots a test gives it.
class CGrobWithSlots : public Voxadel::CBaseGrob {
public:
  explicit CGrobWithSlots(std::initializer_list<const char*> slots) : m_notifier(Make<CSlots>()) {
    for (const char* slot : slots) m_notifier->CreateNotifySlot(slot);
  }
  ICommon* GetInterface(Long id) override {
    return id == Core::INotifier::iid ? static_cast<Core::INotifier*>(m_notifier.Get()) : CBaseGrob::GetInterface(id);
  }

private:
  class CSlots : public Core::CBaseNotifier {};
  AutoPtr<CSlots> m_notifier;
};

// Only the lines of these messages, without their values: who got what.
Lines Receivers(const Lines& log, std::initializer_list<const char*> messages) {
  Lines kept;
  for (const std::string& line : log) {
    const std::string grob = line.substr(0, line.find(' '));
    const std::string rest = line.substr(grob.size() + 1);
    const std::string message = rest.substr(0, rest.find(' '));
    for (const char* wanted : messages) {
      if (message == wanted) kept.push_back(grob + " " + message);
    }
  }
  return kept;
}

}  // namespace

// Two panels side by side at the top of the base (1024 x 768), grobs that write down what they
// get in them, and a plain quad without a behaviour:
//   Left  (100, 0) 300 x 200: A (110..160, 10..60), B (200..250, 10..60), Plain (110..160, 100..150)
//   Right (500, 0) 200 x 200: C (510..560, 10..60)
// Nothing lies at (50, 300).
class WindowManagerRoutingTest : public RoutingTest {
protected:
  static constexpr Long kNowhereX = 50, kNowhereY = 300;

  void LoadScene(const std::string& tooltipA = "", const std::string& tooltipC = "") {
    left = LoadUnder("Left", RecordedPanel("Left", {100, 0, 300, 200},
                                           {Recorded("A", {10, 10, 50, 50}, TooltipText(tooltipA)),
                                            Recorded("B", {100, 10, 50, 50}, TooltipText("")),
                                            QuadGrob("Plain", {10, 100, 50, 50}, "1 1 1")}));
    right = LoadUnder("Right", RecordedPanel("Right", {500, 0, 200, 200},
                                             {Recorded("C", {10, 10, 50, 50}, TooltipText(tooltipC))}));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
  }
  void UnloadScene() {
    for (AutoPtr<IGrob>* panel : {&left, &right}) {
      if (*panel != nullptr && (*panel)->GetParent() != nullptr) (*panel)->GetParent()->RemoveSubGrob(*panel);
      *panel = nullptr;
    }
  }
  // A grob of the scene's kind outside the window manager, in the grob manager's root container.
  AutoPtr<IGrob> LoadLoose(const Place& place) {
    Write("Dat/Scene/Loose.Grob.qxx", Recorded("Loose", place));
    AutoPtr<IGrob> loose;
    manager->LoadInstance(loose, manager->GetDefaultParent(), "Dat/Scene/Loose.Grob.qxx", "", 0);
    return loose;
  }
  void ListenLater() {
    later = Make<CLaterListener>();
    kelm->AddListener("MouseMsg", later, static_cast<Core::INotifier::ListenerPriority>(100));
  }
  IGrob* TooltipGrob() { return manager->FindRootGrob("Tooltip"); }
  std::string TooltipShown() {
    std::string text;
    As<Voxadel::IGrobContainer>(TooltipGrob())->GetSubGrob(0)->GetProperty("sText", text);
    return text;
  }

  AutoPtr<IGrob> left, right;
  AutoPtr<CLaterListener> later;
};

// With the base at half the screen, the widget reads the press at (301, 99) as (150, 49), moved by
// base units since the last message; afterwards, and for the events' listeners, the message grob
// holds the window's pixels. The event is thrown whether a grob took the message or not.
TEST_F(WindowManagerRoutingTest, TheWidgetSeesBaseUnitsAndTheEventsWindowPixels) {
  LoadScene();
  wm->SetBaseSize(512, 384);
  DrawFrame();  // the frame takes the base size up
  float horizontal = 0, vertical = 0;
  wm->GetScale(horizontal, vertical);
  ASSERT_EQ(horizontal, 2.0f);
  ASSERT_EQ(vertical, 2.0f);
  auto thrown = Make<CGUIEventLog>();
  thrown->Listen(windowManagerGrob, {"geLBtnDownEv", "geMouseMoveEv"});

  MoveTo(241, 41);
  SendMouse(Mouse::eLButtonDown, 301, 99);
  EXPECT_THAT(TakeLog(), ElementsAre("A MouseInMsg " + std::to_string(WindowManagerId()), "A MouseMoveMsg 120 20 120 20",
                                     "A LBtnDownMsg 150 49 30 29"));
  Long values[4] = {};
  const char* names[4] = {"uiXCoord", "uiYCoord", "uiXDelta", "uiYDelta"};
  for (int i = 0; i < 4; ++i) mouseGrob->GetProperty(names[i], values[i]);
  EXPECT_THAT(values, ElementsAre(301, 99, 60, 58));

  SendMouse(Mouse::eLButtonDown, 2 * kNowhereX, 2 * kNowhereY);
  EXPECT_THAT(TakeLog(), ElementsAre("A MouseOutMsg " + std::to_string(WindowManagerId())));
  EXPECT_THAT(thrown->heard, ElementsAre("geMouseMoveEv 241 41", "geLBtnDownEv 301 99", "geLBtnDownEv 100 600"));
}

// Leaving one grob for another: "MouseOutMsg" to the first, then "MouseInMsg" to the second, both
// from the window manager, before the move itself reaches the second.
TEST_F(WindowManagerRoutingTest, TheGrobLeftHearsOfItBeforeTheGrobEntered) {
  LoadScene();
  MoveTo(120, 20);
  MoveTo(210, 20);
  MoveTo(kNowhereX, kNowhereY);
  const std::string wmId = std::to_string(WindowManagerId());
  EXPECT_THAT(TakeLog(), ElementsAre("A MouseInMsg " + wmId, "A MouseMoveMsg 120 20 120 20", "A MouseOutMsg " + wmId,
                                     "B MouseInMsg " + wmId, "B MouseMoveMsg 210 20 90 0", "B MouseOutMsg " + wmId));
}

// Who gets a button release at a point, with and without a capture: the hover grob (which
// swallows what it does not handle), else the capture grob. A capture grob that is no container
// takes the cursor only over its own rectangle, placed in its parent, or at the origin when its
// parent is no GUI container.
TEST_F(WindowManagerRoutingTest, AMessageGoesToTheGrobUnderTheCursorElseToTheCaptureGrob) {
  struct Row {
    const char* capturer;  // null: no capture
    Long x, y;
    Lines receivers;  // of "MouseInMsg" and "LBtnUpMsg"
  };
  const Row rows[] = {
      {nullptr, 120, 120, {}},  // Plain has no behaviour; its panel hears nothing
      {nullptr, 300, 150, {"Left MouseInMsg", "Left LBtnUpMsg"}},
      {"A", 210, 20, {"A LBtnUpMsg"}},
      {"A", 120, 20, {"A MouseInMsg", "A LBtnUpMsg"}},
      {"Left", 210, 20, {"B MouseInMsg", "B LBtnUpMsg"}},
      {"Left", 120, 120, {}},
      {"Left", 520, 20, {"Left LBtnUpMsg"}},
      {"Loose", 620, 320, {"Loose MouseInMsg", "Loose LBtnUpMsg"}},
      {"Loose", 120, 20, {"Loose LBtnUpMsg"}},
  };
  for (const Row& row : rows) {
    const std::string label = std::string(row.capturer != nullptr ? row.capturer : "nobody") + " captures, cursor at " +
                              std::to_string(row.x) + ", " + std::to_string(row.y);
    LoadScene();
    AutoPtr<IGrob> loose = LoadLoose({600, 300, 50, 50});
    MoveTo(kNowhereX, kNowhereY);
    AutoPtr<IGrob> capturer;
    if (row.capturer != nullptr) capturer = std::string(row.capturer) == "Loose" ? loose.Get() : Find(row.capturer);
    if (capturer != nullptr) Ask("CaptureMouse", capturer);
    TakeLog();
    MoveTo(row.x, row.y);
    SendMouse(Mouse::eLButtonUp, row.x, row.y);
    EXPECT_EQ(Receivers(TakeLog(), {"MouseInMsg", "LBtnUpMsg"}), row.receivers) << label;
    if (capturer != nullptr) Ask("ReleaseMouse", capturer);
    EXPECT_FALSE(EventManagerCaptures()) << label;
    manager->GetRootGrobContainer()->RemoveSubGrob(loose);
    UnloadScene();
  }
}

// A grob inside the capturing container takes the capture over and gives it back; only the
// capture grob releases, a grob outside the container cannot take it, and the last release ends
// the event manager's capture, after which the window's later listeners hear the mouse again.
TEST_F(WindowManagerRoutingTest, CapturesStackInsideTheCapturingContainer) {
  LoadScene();
  ListenLater();
  IGrob* a = Find("A");
  IGrob* b = Find("B");
  IGrob* c = Find("C");
  auto receiverOfAMove = [&] {
    TakeLog();
    MoveTo(kNowhereX, kNowhereY);
    const Lines receivers = Receivers(TakeLog(), {"MouseMoveMsg"});
    return receivers.empty() ? std::string("nobody") : receivers.front();
  };

  Ask("CaptureMouse", left);
  EXPECT_TRUE(EventManagerCaptures());
  Ask("CaptureMouse", c);  // not inside Left
  EXPECT_EQ(receiverOfAMove(), "Left MouseMoveMsg");
  Ask("CaptureMouse", a);
  EXPECT_EQ(receiverOfAMove(), "A MouseMoveMsg");
  Ask("CaptureMouse", b);  // inside Left, but A holds the capture and holds nothing
  Ask("ReleaseMouse", left);  // not the capture grob
  EXPECT_EQ(receiverOfAMove(), "A MouseMoveMsg");
  Ask("ReleaseMouse", a);
  EXPECT_EQ(receiverOfAMove(), "Left MouseMoveMsg");
  EXPECT_TRUE(EventManagerCaptures());
  EXPECT_EQ(later->heard, 0);

  Ask("ReleaseMouse", left);
  EXPECT_FALSE(EventManagerCaptures());
  EXPECT_EQ(receiverOfAMove(), "nobody");
  EXPECT_EQ(later->heard, 1);
}

// The event manager refusing to capture (another grob holds its capture, or it already captures
// for the window manager) or to release leaves the behaviour as it was.
TEST_F(WindowManagerRoutingTest, RefusedAnswersOfTheEventManagerChangeNothing) {
  LoadScene();
  IGrob* a = Find("A");
  IGrob* c = Find("C");
  auto moveReceivers = [&] {
    TakeLog();
    MoveTo(kNowhereX, kNowhereY);
    return Receivers(TakeLog(), {"MouseMoveMsg"});
  };

  ASSERT_EQ(events->SetCapture(c), Wexel::IGUIEventManager::eCaptured);
  Ask("CaptureMouse", a);  // refused: another grob holds the capture
  ASSERT_EQ(events->ReleaseCapture(c), Wexel::IGUIEventManager::eReleased);
  EXPECT_THAT(moveReceivers(), IsEmpty());

  ASSERT_EQ(events->SetCapture(windowManagerGrob), Wexel::IGUIEventManager::eCaptured);
  Ask("CaptureMouse", a);  // "already captured" is no new capture either
  ASSERT_EQ(events->ReleaseCapture(windowManagerGrob), Wexel::IGUIEventManager::eReleased);
  EXPECT_THAT(moveReceivers(), IsEmpty());

  Ask("CaptureMouse", a);
  ASSERT_TRUE(EventManagerCaptures());
  ASSERT_EQ(events->ReleaseCapture(windowManagerGrob), Wexel::IGUIEventManager::eReleased);
  ASSERT_EQ(events->SetCapture(c), Wexel::IGUIEventManager::eCaptured);
  Ask("ReleaseMouse", a);  // refused: the event manager captures for another grob
  ASSERT_EQ(events->ReleaseCapture(c), Wexel::IGUIEventManager::eReleased);
  EXPECT_THAT(moveReceivers(), ElementsAre("A MouseMoveMsg"));

  Ask("ReleaseMouse", a);
  EXPECT_THAT(moveReceivers(), IsEmpty());
}

// The tooltip waits for a second of the frame loop's clock with the cursor on a grob with a
// tooltip text, shows that text once, and goes when the cursor leaves or the grob asks. A grob
// with an empty text never starts the timer.
TEST_F(WindowManagerRoutingTest, TheTooltipShowsOnceAfterASecondOnAGrobWithATooltipText) {
  LoadScene("Press A", "Press C");
  auto tooltip = Make<CGUIEventLog>();
  tooltip->Listen(TooltipGrob(), {"SetProp"});

  MoveTo(210, 20);  // B: an empty text
  stepped->Advance(3000);
  EXPECT_EQ(stepped->processesAdded, 0);
  EXPECT_THAT(tooltip->heard, IsEmpty());

  MoveTo(120, 20);  // A
  stepped->Advance(900);
  EXPECT_THAT(tooltip->heard, IsEmpty());
  MoveTo(121, 21);  // still A: the second goes on
  stepped->Advance(200);
  EXPECT_THAT(tooltip->heard, ElementsAre("tooltip shown"));
  EXPECT_EQ(TooltipShown(), "Press A");
  stepped->Advance(3000);
  EXPECT_THAT(tooltip->heard, ElementsAre("tooltip shown"));
  EXPECT_FALSE(stepped->HasProcesses());

  MoveTo(520, 20);  // C
  EXPECT_THAT(tooltip->heard, ElementsAre("tooltip shown", "tooltip hidden"));
  stepped->Advance(1100);
  EXPECT_EQ(TooltipShown(), "Press C");
  Ask("HideTooltip", Find("A"));  // not the hover grob
  Ask("HideTooltip", Find("C"));
  EXPECT_THAT(tooltip->heard, ElementsAre("tooltip shown", "tooltip hidden", "tooltip shown", "tooltip hidden"));

  MoveTo(120, 20);
  stepped->Advance(500);
  Ask("HideTooltip", Find("A"));  // before the second is over: no tooltip at all
  stepped->Advance(3000);
  EXPECT_EQ(tooltip->heard.size(), 4u);
}

// "MouseInMsg" and "MouseOutMsg" invoked on the window-manager grob throw no event; with the
// window manager's own instance id, as hover changes send them, they reach nobody either.
TEST_F(WindowManagerRoutingTest, HoverMessagesToTheWindowManagerItselfThrowNothing) {
  LoadScene();
  MoveTo(120, 20);
  TakeLog();
  auto thrown = Make<CGUIEventLog>();
  thrown->Listen(windowManagerGrob, {"geCharEntryEv", "geKeyDownEv", "geKeyUpEv", "geAppCommandEv", "geLBtnDownEv",
                                     "geLBtnUpEv", "geLBtnDClickEv", "geMBtnDownEv", "geMBtnUpEv", "geMBtnDClickEv",
                                     "geRBtnDownEv", "geRBtnUpEv", "geRBtnDClickEv", "geMouseWheelEv", "geMouseMoveEv"});
  for (const char* message : {"MouseInMsg", "MouseOutMsg"}) windowManagerGrob->Invoke(message, WindowManagerId());
  EXPECT_THAT(TakeLog(), IsEmpty());
  for (const char* message : {"MouseInMsg", "MouseOutMsg"}) {
    windowManagerGrob->Invoke(message, static_cast<Long>(mouseGrob->GetInstanceID()));
  }
  EXPECT_THAT(thrown->heard, IsEmpty());
}

// The behaviour on a grob that is no window manager routes nothing, captures nothing and throws
// nothing.
TEST_F(WindowManagerRoutingTest, WithoutAWindowManagerTheBehaviourDoesNothing) {
  Write("Dat/Scene/NotAWindowManager.Grob.qxx", R"(<Grob name="NotAWindowManager">
  <Object n="soEventProcessor" class="Wexel::CWindowManagerEventProcessor"/>
</Grob>
)");
  AutoPtr<IGrob> grob = Load("Dat/Scene/NotAWindowManager.Grob.qxx");
  ASSERT_NE(grob, nullptr);
  LoadScene();
  auto thrown = Make<CGUIEventLog>();
  thrown->Listen(grob, {"geLBtnDownEv", "geKeyDownEv"});
  MoveTo(120, 20);
  TakeLog();
  const Long message = static_cast<Long>(mouseGrob->GetInstanceID());
  grob->Invoke("LBtnDownMsg", message);
  grob->Invoke("KeyDownMsg", static_cast<Long>(events->GetKeybdMessageGrob()->GetInstanceID()));
  grob->Invoke("CaptureMouse", static_cast<Long>(Find("A")->GetInstanceID()));
  grob->Invoke("SetFocusMsg", static_cast<Long>(Find("A")->GetInstanceID()));
  EXPECT_THAT(thrown->heard, IsEmpty());
  EXPECT_THAT(TakeLog(), IsEmpty());
  EXPECT_FALSE(EventManagerCaptures());
  Long x = 0;
  mouseGrob->GetProperty("uiXCoord", x);
  EXPECT_EQ(x, 120);
  manager->GetRootGrobContainer()->RemoveSubGrob(grob);
}

// The behaviour needs its grob's "SetProp", "RemProp" and "SetParent" slots.
TEST_F(WindowManagerRoutingTest, AGrobWithoutTheSlotsItListensToIsRefusedNamingIt) {
  struct Row {
    std::initializer_list<const char*> slots;
    const char* missing;
  };
  const Row rows[] = {{{}, "SetProp"}, {{"SetProp"}, "RemProp"}, {{"SetProp", "RemProp"}, "SetParent"}};
  for (const Row& row : rows) {
    AutoPtr<IGrob> grob = Make<CGrobWithSlots>(row.slots);
    grob->SetInstanceName("Lonely");
    AutoPtr<Voxadel::IGrobConnectable> behaviour = kernel.CreateObject("Wexel::CWindowManagerEventProcessor");
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(ErrorOf([&] { behaviour->ConnectToGrob(grob); }),
              std::string("EventProcessor can't get the ") + row.missing + " slot in grob \"Lonely\" #" +
                  std::to_string(grob->GetInstanceID()) + ".");
    EXPECT_EQ(behaviour->GetConnectedGrob(), nullptr);
  }
}

// What the grob learns of the behaviour: its 24 messages at priority 500, the GUI's first 21 as
// every GUI behaviour has them and its own three after them, and its 15 events; it is no widget.
TEST_F(WindowManagerRoutingTest, TheBehaviourPublishesItsMessagesAndItsEvents) {
  ICommon* hosted = windowManagerGrob->GetConnectedObject("soEventProcessor");
  ASSERT_NE(hosted, nullptr);
  auto* behaviour = As<Voxadel::IBehaviorProcessor>(hosted);
  ASSERT_NE(behaviour, nullptr);
  EXPECT_NE(As<Voxadel::IGrobConnectable>(hosted), nullptr);
  EXPECT_EQ(hosted->GetInterface(144410), nullptr);  // the widgets' handler interface
  EXPECT_EQ(hosted->GetImplID(), 0u);
  ASSERT_EQ(behaviour->GetNumMessages(), 24u);
  const std::string keyboard = "KeybdMessageGrob.GrobComponent.qxx", mouse = "MouseMessageGrob.GrobComponent.qxx",
                    base = "BaseGrob.GrobComponent.qxx";
  for (ULong i = 0; i < 24; ++i) {
    std::string name, component;
    ULong id = 99, priority = 0;
    behaviour->GetMessageInfo(i, name, id, component, priority);
    const std::string expected = i < 21 ? Wexel::kGUIMessages[i].name
                                        : std::vector<std::string>{"CaptureMouse", "ReleaseMouse", "HideTooltip"}[i - 21];
    EXPECT_EQ(name, expected) << i;
    EXPECT_EQ(id, i);
    EXPECT_EQ(component, i < 4 ? keyboard : i < 15 ? mouse : base) << i;
    EXPECT_EQ(priority, 500u);
  }
  for (const char* event : {"geCharEntryEv", "geKeyDownEv", "geKeyUpEv", "geAppCommandEv", "geLBtnDownEv", "geLBtnUpEv",
                            "geLBtnDClickEv", "geMBtnDownEv", "geMBtnUpEv", "geMBtnDClickEv", "geRBtnDownEv",
                            "geRBtnUpEv", "geRBtnDClickEv", "geMouseWheelEv", "geMouseMoveEv"}) {
    EXPECT_TRUE(windowManagerGrob->ExistEvent(event, nullptr)) << event;
  }
}
