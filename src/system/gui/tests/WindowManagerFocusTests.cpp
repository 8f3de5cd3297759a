// The window manager's behaviour and the grobs it holds in a role: the keyboard focus passed by
// the exchange of four messages, and grobs, or the window manager itself, going away while they
// hold the hover, the focus or the capture.
#include <gmock/gmock.h>

#include "RoutingTestSupport.h"

using namespace WexelTesting;
using Voxadel::IGrob;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Counts the window layer's mouse messages that reach it after the GUI, as a viewport would.
class CLaterMouseListener : public Core::CBaseNotifyListener {
public:
  const char* GetName() override { return "LaterMouseListener"; }
  ListenerRetInfo Notify(const FastString&, Core::INotifier*, Core::CNotificationInfo*) override {
    ++heard;
    return eContinue;
  }
  int heard = 0;
};

bool Listens(IGrob* grob, const char* slot, Core::INotifyListener* listener) {
  ULong handle = 0;
  return As<Core::INotifier>(grob)->IsConnected(slot, listener, handle);
}

}  // namespace

class GoneGrobTest : public RoutingTest {
protected:
  // A panel holding a grob that writes down what it gets, at (110..160, 10..60), with a tooltip.
  void LoadPanel() {
    panel = LoadUnder("Panel", RecordedPanel("Panel", {100, 0, 300, 200},
                                             {Recorded("A", {10, 10, 50, 50}, TooltipText("Press A"))}));
    ASSERT_NE(panel, nullptr);
  }
  // Out of the window manager, and let go by the code that held it.
  void DestroyPanel() {
    wmContainer->RemoveSubGrob(panel);
    panel = nullptr;
  }
  IGrob* A() { return FindBelow(panel, "A"); }
  void ListenLater() {
    later = Make<CLaterMouseListener>();
    kelm->AddListener("MouseMsg", later, static_cast<Core::INotifier::ListenerPriority>(100));
  }

  AutoPtr<IGrob> panel;
  AutoPtr<CLaterMouseListener> later;
};

// Destroyed capture grobs lose the capture at once: the container captures again when the grob it
// handed the capture to goes, and when the container goes too the event manager's capture ends,
// so the window's later listeners hear the mouse again; the next messages touch nothing of them.
TEST_F(GoneGrobTest, ADestroyedCaptureGrobGivesTheCaptureBackOrEndsIt) {
  LoadPanel();
  ListenLater();
  MoveTo(120, 20);
  Ask("CaptureMouse", panel);
  Ask("CaptureMouse", A());
  As<Voxadel::IGrobContainer>(panel)->RemoveSubGrob(A());  // A's only holder was the panel
  TakeLog();
  MoveTo(50, 300);
  EXPECT_THAT(TakeLog(), ElementsAre("Panel MouseMoveMsg 50 300 -70 280"));
  EXPECT_TRUE(EventManagerCaptures());

  DestroyPanel();
  EXPECT_FALSE(EventManagerCaptures());
  EXPECT_EQ(later->heard, 1);  // the move before the capture
  MoveTo(120, 20);
  SendMouse(Mouse::eLButtonDown, 120, 20);
  EXPECT_EQ(later->heard, 3);
  EXPECT_THAT(TakeLog(), IsEmpty());
}

// The window manager taken out of the tree while a grob holds the capture: the event manager lets
// go of it, so it goes, and the GUI world with it.
TEST_F(GoneGrobTest, TheWindowManagerOutOfTheTreeIsNotKeptByItsCapture) {
  LoadPanel();
  MoveTo(120, 20);
  Ask("CaptureMouse", A());
  ASSERT_TRUE(EventManagerCaptures());
  events = nullptr;
  mouseGrob = nullptr;
  Destroy(windowManagerGrob);
  EXPECT_EQ(Wexel::CGUIWorld::GetGUIWorld(), nullptr);
}

// The behaviour let go by its grob takes everything it joined along: its listeners on the grob
// and on the grobs in a role, its timer's process and the event manager's capture.
TEST_F(GoneGrobTest, TheBehaviourLetGoByItsGrobLeavesNothingBehind) {
  LoadPanel();
  MoveTo(120, 20);  // A: its tooltip's second runs
  Ask("CaptureMouse", A());
  AutoPtr<ICommon> behaviour = windowManagerGrob->GetConnectedObject("soEventProcessor");
  auto* listener = As<Core::INotifyListener>(behaviour);
  ASSERT_TRUE(Listens(windowManagerGrob, "SetProp", listener));
  ASSERT_TRUE(Listens(A(), "GrobDestroy", listener));
  ASSERT_TRUE(stepped->HasProcesses());

  windowManagerGrob->SetProperty("soEventProcessor", "");
  for (const char* slot : {"SetProp", "RemProp", "SetParent"}) EXPECT_FALSE(Listens(windowManagerGrob, slot, listener)) << slot;
  EXPECT_FALSE(Listens(A(), "GrobDestroy", listener));
  EXPECT_FALSE(stepped->HasProcesses());
  EXPECT_FALSE(EventManagerCaptures());
  behaviour = nullptr;
  stepped->Advance(2000);
  MoveTo(121, 21);
  DestroyPanel();
}

// Released without being disconnected first, the behaviour leaves its listeners, its timer and the
// capture all the same: nothing notifies it once it is gone.
TEST_F(GoneGrobTest, TheBehaviourDestroyedWhileConnectedLeavesNothingBehind) {
  LoadPanel();
  windowManagerGrob->SetProperty("soEventProcessor", "");  // the test runs the behaviour itself
  AutoPtr<Voxadel::IGrobConnectable> behaviour = kernel.CreateObject("Wexel::CWindowManagerEventProcessor");
  ASSERT_NE(behaviour, nullptr);
  behaviour->ConnectToGrob(windowManagerGrob);
  behaviour->AddMessageProcessors();
  MoveTo(120, 20);
  Ask("CaptureMouse", A());
  ASSERT_TRUE(stepped->HasProcesses());
  ASSERT_TRUE(EventManagerCaptures());
  auto* listener = As<Core::INotifyListener>(behaviour);
  behaviour->RemoveMessageProcessors();
  ASSERT_TRUE(Listens(windowManagerGrob, "SetProp", listener));

  behaviour = nullptr;
  EXPECT_FALSE(stepped->HasProcesses());
  EXPECT_FALSE(EventManagerCaptures());
  stepped->Advance(2000);
  windowManagerGrob->SetProperty("LocalState.bVisible", true);
  DestroyPanel();  // A's end is heard by nobody
  MoveTo(121, 21);
}
