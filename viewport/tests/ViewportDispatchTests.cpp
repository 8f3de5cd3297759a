// The viewport's 3D events, driven as the running program drives them: mouse and keyboard records
// notified on the window layer's slots reach the viewport's message handler, and what comes out is
// watched where others watch it: the navigation handler, the handlers of selected objects, the event
// listeners, the viewport's six slots and the window layer's later listeners.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Mirevo/ViewportNotificationInfo.h"
#include "SceneGraphFixtures.h"
#include "grob/ViewportFixture.h"

using namespace Varnoth;
using namespace ViewportTesting;
using KelmTesting::CLaterListener;
using Kelm::CKeybdMsgNotificationInfo;
using Kelm::CMouseMsgNotificationInfo;
using Math::CPoint2f;
using Math::CPoint3f;
using Mirevo::CViewport;
using Mirevo::CViewportNotificationInfo;
using Mirevo::ViewportEvent3D;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Absolute tolerance in viewport units, where the window spans 2 from edge to edge: one pixel of
// an 800 pixel wide window is 2 / 800 = 0.0025, so a pointer placed even one pixel off fails.
constexpr float kTolerance = 1e-5f;

// What one receiver saw of one event, while the event was its own.
struct Seen {
  std::string who;
  std::string name;
  Long type = 0;
  Long state = 0;
  CPoint2f position;
  CPoint3f rayOrigin;
  CPoint3f rayDirection;
  std::uint16_t keyFlags = 0;
  // Kept for comparing addresses alone; the record does not own the node and does not follow the
  // pointer.
  Mirevo::ISceneGraphNode* node = nullptr;
  CPoint2f viewportOrigin;
  CPoint2f viewportSize;
};

// Copies the values at the moment of the call, because one event object passes through all
// receivers and its ray is swapped on the way: a selected object sees it in its node's frame, a
// listener in the world. The braces fill Seen by position, so a field added or moved there must be
// added or moved here too.
Seen Note(const std::string& who, const ViewportEvent3D& event) {
  return {who,           event.eventType,  event.type,     event.State(),  event.position,       event.rayOrigin,
          event.rayDirection, event.keyFlags, event.node, event.viewportOrigin, event.viewportSize};
}

// Joins name and state into the form the case tables use, such as "Fire 1" for a press,
// "MouseXMove 2" for a move with a button held, "MouseXMove 0" for a hover and "Fire 4" for a
// release.
std::vector<std::string> Names(const std::vector<Seen>& log) {
  std::vector<std::string> names;
  for (const Seen& seen : log) names.push_back(seen.name + " " + std::to_string(seen.state));
  return names;
}

// Since several receivers write to the same log, the order of these names is the order in which
// they were called, which is what the order checks read.
std::vector<std::string> Receivers(const std::vector<Seen>& log) {
  std::vector<std::string> who;
  for (const Seen& seen : log) who.push_back(seen.who);
  return who;
}

// An event listener that notes each event in a shared log; `during` runs inside the call.
class CListener : public CObject<CBaseObject, Mirevo::IViewportEventListener> {
public:
  // The log is held by reference and must outlive the listener. In the initialisers the inner name
  // is the parameter and the outer one the member.
  CListener(std::string name, std::vector<Seen>& log) : name(std::move(name)), log(log) {}
  const char* GetName() override { return "TestListener"; }
  void RegisterEvent(Long, const char*) override {}
  bool ProcessEvent(ViewportEvent3D* event) override {
    log.push_back(Note(name, *event));
    // Runs after the note is taken, so a callback that removes listeners or lets go of them cannot
    // lose the record of this call.
    if (during) during();
    // A true answer does not end the round: with b, a and a added, all three calls are expected
    // although each returns true.
    return true;
  }
  void AddEventListener(IViewportEventListener*) override {}
  void RemoveEventListener(IViewportEventListener*) override {}

  std::string name;
  std::vector<Seen>& log;
  std::function<void()> during;
};

// A 3D event handler that notes each event; `during` runs inside the call.
class CHandler : public CObject<CBaseObject, Mirevo::I3DEventHandler> {
public:
  // Takes the log by reference as CListener does, so that calls to handlers and to listeners fall
  // into one sequence.
  CHandler(std::string name, std::vector<Seen>& log) : name(std::move(name)), log(log) {}
  const char* GetName() override { return "TestHandler"; }
  void AcquireFocus(Long) override {}
  void NotifyEvent(ViewportEvent3D* event) override {
    log.push_back(Note(name, *event));
    // Called while the viewport is still in the middle of its dispatch; the tests use it to mark
    // the event as used, to move the camera or to empty the selection from inside.
    if (during) during();
  }
  void LoseFocus() override {}

  std::string name;
  std::vector<Seen>& log;
  std::function<void()> during;
};

// Listens to the viewport's six slots and keeps a copy of each notification.
class CSlotWatcher : public Core::CBaseNotifyListener {
public:
  // Watch subscribes by this list and Notify recognises keys by it, so a slot added here is both
  // listened to and recorded.
  static constexpr const char* kSlots[] = {"VLeftDown", "VLeftUp", "VRightDown", "VRightUp", "VMouseMove", "VKeyboard"};
  const char* GetName() override { return "SlotWatcher"; }
  // One watcher goes on all six slots of a notifier, and Notify tells them apart by key. Two
  // viewports need a watcher each, since a recorded slot name does not say which viewport sent it.
  void Watch(Core::INotifier& notifier) {
    for (const char* slot : kSlots) notifier.AddListener(slot, this, Core::INotifier::eDefaultPriority);
  }
  ListenerRetInfo Notify(const FastString& key, Core::INotifier*, Core::CNotificationInfo* info) override {
    for (const char* slot : kSlots) {
      if (!(key == FastString(slot))) continue;
      // The cast below makes no check at run time, so the class id is what tells that the record
      // really has this type.
      EXPECT_EQ(info->m_uiCID, CViewportNotificationInfo::CID) << slot;
      slots.emplace_back(slot);
      // push_back goes through the copy constructor, which keeps keyChar, node and state.
      // Assigning into an existing element would leave those fields as they were, as the record's
      // own test at the end shows.
      notes.push_back(*static_cast<CViewportNotificationInfo*>(info));
    }
    return eContinue;
  }

  // Both vectors grow by one for each recognised notification, so equal indexes belong together.
  // Clearing one alone, as MessageTable does with slots, ends that match.
  std::vector<std::string> slots;
  std::vector<CViewportNotificationInfo> notes;
};

// Base of the dispatch tests. Mouse and Key send records through the window layer; the navigation
// handler, the selected objects' handlers and the listener write to one shared log, while the slot
// watcher records what the viewport notifies and the later listener counts the messages that went
// past it.
class ViewportDispatch : public ViewportFixture {
protected:
  void SetUp() override {
    ViewportFixture::SetUp();
    // This listener has to come after the viewport on both slots: a count that does not grow is
    // read as a message the viewport kept, and a count that grows by one as a message it let
    // through.
    kelm->AddListener("MouseMsg", later.Get(), Core::INotifier::ListenerPriority(100));
    kelm->AddListener("KeybdMsg", later.Get(), Core::INotifier::ListenerPriority(100));
    viewport = Watched(MakeViewport());
  }
  void TearDown() override {
    // The hold is set and released through static functions, so it belongs to no single viewport
    // object and could reach into the next test. It is let go before the base class takes the
    // viewports down.
    CViewport::ReleaseMouse();
    ViewportFixture::TearDown();
  }

  // Connected to the window layer, its navigation handler and one listener noting into `log`, its
  // slots watched.
  CViewport* Watched(CViewport* made) {
    made->Connect();
    made->SetHandler(navigation.Get());
    made->AddEventListener(listener.Get());
    // The cast is right because the id asked for is that of INotifier itself; id and cast type
    // must be changed together.
    watcher->Watch(*static_cast<Core::INotifier*>(made->GetInterface(Core::INotifier::iid)));
    return made;
  }

  // The window layer's one mouse record, refilled for each message as the window procedure does.
  void Mouse(Long type, Long x, Long y, ULong keys = 0) {
    // The captured flag and the capture owner are deliberately not reset here. A press leaves them
    // in the record and the following move or release finds them there, which is how a sequence of
    // calls becomes a drag; a fresh record for each message would lose the capture.
    mouse.type = type;
    mouse.x = x;
    mouse.y = y;
    mouse.keys = keys;
    kelm->Send(mouse);
  }
  void Key(Long type, Byte key) {
    // Unlike the mouse, the keyboard gets a fresh record for each message, as nothing has to be
    // carried from one key to the next.
    CKeybdMsgNotificationInfo keyboard;
    keyboard.type = type;
    keyboard.key = key;
    kelm->Send(keyboard);
  }
  // A selected pickable object with its own handler, in a node under the scene root.
  AutoPtr<Mirevo::ISceneGraphNode> SelectObject(const std::string& name, const Math::CTransformf& transform,
                                                AutoPtr<CHandler>& handler) {
    AutoPtr<Mirevo::ISceneGraphNode> node = kernel.CreateObject(ULong(692383));
    EXPECT_NE(node.Get(), nullptr);
    node->SetTransform(transform);
    viewport->GetSceneRoot()->AddChild(node);
    // The box reaches from -1 to 1 around its node's origin; where it stands in the world comes
    // from the node's transform alone.
    auto object = SceneGraphTesting::Made<SceneGraphTesting::CPickableBox>(Math::CAABBox({-1, -1, -1}, {1, 1, 1}));
    handler = SceneGraphTesting::Made<CHandler>(name, log);
    object->SetHandler(handler.Get());
    node->SetContent(object.Get());
    Mirevo::CHitTestInfo hit(1.0f, object.Get());
    // The node given here is the one whose frame the object's handler later gets the ray in, and
    // the one that event and notification name.
    hit.node = node;
    // Selects through a hand-made hit instead of a click, so no event is dispatched and the log
    // stays empty: the tests can check the complete log after their first message without clearing
    // it.
    viewport->AddToSelection(hit, Mirevo::eFocusPlain);
    return node;
  }

  // In a window of 800 by 600 pixels this is (400, 300), which a viewport filling the window
  // places at (0, 0).
  static constexpr Long kCentreX = kWindowWidth / 2;
  static constexpr Long kCentreY = kWindowHeight / 2;

  // Declared ahead of the handler and the listener, whose initialisers bind to it. Members are
  // destroyed in reverse order, so the log also outlives them; moving it below them would break
  // both.
  std::vector<Seen> log;
  AutoPtr<CHandler> navigation = SceneGraphTesting::Made<CHandler>("navigation", log);
  AutoPtr<CListener> listener = SceneGraphTesting::Made<CListener>("listener", log);
  AutoPtr<CSlotWatcher> watcher = SceneGraphTesting::Made<CSlotWatcher>();
  AutoPtr<CLaterListener> later = SceneGraphTesting::Made<CLaterListener>();
  CMouseMsgNotificationInfo mouse;
  CViewport* viewport = nullptr;
};

// ---------------------------------------------------------------------------------------------------
// Mouse messages

struct MessageCase {
  const char* label;
  Long pressBefore;  // a message sent first, or -1
  Long type;
  const char* event;  // "name state", or null for none
  const char* slot;   // null for none
};

// Cases print as their labels in the test listing.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.label; }

class MessageTable : public ViewportDispatch, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(MessageTable, EachMouseMessageMakesItsEventOrNone) {
  const MessageCase& c = GetParam();
  // The first message only brings about the held state. Its traces are cleared afterwards and the
  // count of the later listener is read after it, so the checks below see the second message
  // alone.
  if (c.pressBefore >= 0) Mouse(c.pressBefore, kCentreX, kCentreY);
  log.clear();
  watcher->slots.clear();
  const int heardBefore = later->heard;

  Mouse(c.type, kCentreX, kCentreY);

  if (c.event == nullptr) {
    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(later->heard, heardBefore + 1) << "a message the viewport does not use goes on";
  } else {
    // The navigation handler first, then the listener, with the same event.
    EXPECT_THAT(Receivers(log), ElementsAre("navigation", "listener"));
    EXPECT_THAT(Names(log), ElementsAre(c.event, c.event));
    EXPECT_EQ(later->heard, heardBefore) << "a message the viewport used stops there";
  }
  if (c.slot == nullptr) {
    EXPECT_THAT(watcher->slots, IsEmpty());
  } else {
    EXPECT_THAT(watcher->slots, ElementsAre(c.slot));
  }
}

// The state is 1 for a press, 4 for a release, 2 for a move while a button is held and 0 for a
// hover; the left button makes "Fire" and the right one "Change". The middle button, the double
// clicks and the wheel make no event, and holding the left button does not change that for the
// wheel.
INSTANTIATE_TEST_SUITE_P(
    ViewportDispatch, MessageTable,
    ::testing::Values(
        MessageCase{"LeftDown", -1, CMouseMsgNotificationInfo::eLButtonDown, "Fire 1", "VLeftDown"},
        MessageCase{"LeftUp", CMouseMsgNotificationInfo::eLButtonDown, CMouseMsgNotificationInfo::eLButtonUp, "Fire 4",
                    "VLeftUp"},
        MessageCase{"RightDown", -1, CMouseMsgNotificationInfo::eRButtonDown, "Change 1", "VRightDown"},
        MessageCase{"RightUp", CMouseMsgNotificationInfo::eRButtonDown, CMouseMsgNotificationInfo::eRButtonUp,
                    "Change 4", "VRightUp"},
        MessageCase{"Hover", -1, CMouseMsgNotificationInfo::eMouseMove, "MouseXMove 0", "VMouseMove"},
        MessageCase{"LeftDrag", CMouseMsgNotificationInfo::eLButtonDown, CMouseMsgNotificationInfo::eMouseMove,
                    "MouseXMove 2", "VMouseMove"},
        MessageCase{"RightDrag", CMouseMsgNotificationInfo::eRButtonDown, CMouseMsgNotificationInfo::eMouseMove,
                    "MouseXMove 2", "VMouseMove"},
        MessageCase{"MiddleDown", -1, CMouseMsgNotificationInfo::eMButtonDown, nullptr, nullptr},
        MessageCase{"MiddleUp", -1, CMouseMsgNotificationInfo::eMButtonUp, nullptr, nullptr},
        MessageCase{"MiddleDoubleClick", -1, CMouseMsgNotificationInfo::eMButtonDblClk, nullptr, nullptr},
        MessageCase{"LeftDoubleClick", -1, CMouseMsgNotificationInfo::eLButtonDblClk, nullptr, nullptr},
        MessageCase{"RightDoubleClick", -1, CMouseMsgNotificationInfo::eRButtonDblClk, nullptr, nullptr},
        MessageCase{"Wheel", -1, CMouseMsgNotificationInfo::eMouseWheel, nullptr, nullptr},
        MessageCase{"WheelWhileHeld", CMouseMsgNotificationInfo::eLButtonDown, CMouseMsgNotificationInfo::eMouseWheel,
                    nullptr, nullptr}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.label); });

TEST_F(ViewportDispatch, APressCapturesTheMouseForTheViewportAndTheReleaseLetsItGo) {
  // The owner is compared as the interface obtained by id, not as the CViewport pointer: in a
  // class with several bases the two addresses can differ.
  ICommon* self = viewport->GetInterface(ICommon::iid);
  for (Long down : {CMouseMsgNotificationInfo::eLButtonDown, CMouseMsgNotificationInfo::eRButtonDown}) {
    Mouse(down, kCentreX, kCentreY);
    EXPECT_TRUE(mouse.captured);
    EXPECT_EQ(mouse.captureOwner, self);
    // Relies on the message values of each button: the release must follow its press by exactly
    // one.
    Mouse(down + 1, kCentreX, kCentreY);  // the matching release
    EXPECT_FALSE(mouse.captured);
    EXPECT_EQ(mouse.captureOwner, nullptr);
  }
}

TEST_F(ViewportDispatch, AMouseCapturedByAnotherObjectIsNotTheViewports) {
  ICommon* other = later->GetInterface(ICommon::iid);
  // Set by hand before the first message; Mouse leaves both fields alone, so the foreign capture
  // holds through press, move and release. All three messages must reach the later listener, and
  // the release must not clear an owner that is not the viewport.
  mouse.captured = true;
  mouse.captureOwner = other;
  for (Long type : {CMouseMsgNotificationInfo::eLButtonDown, CMouseMsgNotificationInfo::eMouseMove,
                    CMouseMsgNotificationInfo::eLButtonUp}) {
    Mouse(type, kCentreX, kCentreY);
  }
  EXPECT_THAT(log, IsEmpty());
  EXPECT_THAT(watcher->slots, IsEmpty());
  EXPECT_EQ(later->heard, 3);
  EXPECT_EQ(mouse.captureOwner, other) << "the capture stays the other's";
}

// ---------------------------------------------------------------------------------------------------
// Positions and the pick ray

struct PositionCase {
  const char* label;
  // Fractions of the window, measured from its upper left corner: 0.5, 0, 0.5, 1 is the right
  // half, 400 by 600 pixels starting at x = 400.
  float left, top, width, height;  // the viewport's part of the window
  Long x, y;                       // window pixels
  // Runs from -1 to 1 across the viewport with y pointing up. In the right half, pixel (700, 450)
  // lies 300 of 400 across and 450 of 600 down, which gives 2 x 0.75 - 1 = 0.5 and 1 - 2 x 0.75 =
  // -0.5.
  CPoint2f position;
};

// Cases print as their labels in the test listing.
void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.label; }

class PositionTable : public ViewportDispatch, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(PositionTable, ThePointerIsPlacedInTheViewportAndTheOrthographicRayRunsAlongTheView) {
  const PositionCase& c = GetParam();
  viewport->SetViewportRect({c.left, c.top}, c.width, c.height);
  Mouse(CMouseMsgNotificationInfo::eMouseMove, c.x, c.y);

  // One move gives two entries, the navigation handler's and the listener's; the last one is the
  // listener's.
  ASSERT_EQ(log.size(), 2u);
  const Seen& seen = log.back();
  EXPECT_NEAR(seen.position.x, c.position.x, kTolerance);
  EXPECT_NEAR(seen.position.y, c.position.y, kTolerance);
  // The two use different units: the origin stays a fraction of the window while the size is in
  // pixels, so the right half reports (0.5, 0) and (400, 600).
  EXPECT_EQ(seen.viewportOrigin, (CPoint2f{c.left, c.top}));
  EXPECT_EQ(seen.viewportSize, (CPoint2f{c.width * kWindowWidth, c.height * kWindowHeight}));
  // The default camera looks from (0, 0, -200) at the origin, orthographically: every ray is
  // parallel to the view, and the one through the centre starts on the view axis.
  const CPoint3f view = viewport->GetCamera()->GetView();
  EXPECT_NEAR(seen.rayDirection.x, view.x, kTolerance);
  EXPECT_NEAR(seen.rayDirection.y, view.y, kTolerance);
  EXPECT_NEAR(seen.rayDirection.z, view.z, kTolerance);
  // An orthographic ray away from the centre starts beside the view axis, so an origin of zero in
  // x and y can be expected of the centred cases alone.
  if (c.position == CPoint2f{0.0f, 0.0f}) {
    EXPECT_NEAR(seen.rayOrigin.x, 0.0f, kTolerance);
    EXPECT_NEAR(seen.rayOrigin.y, 0.0f, kTolerance);
  }
  // The notification carries the same.
  ASSERT_EQ(watcher->notes.size(), 1u);
  const CViewportNotificationInfo& note = watcher->notes.back();
  // Compared without a tolerance, as the notification has to carry the very values the listener
  // saw and not newly computed ones.
  EXPECT_EQ(note.position, seen.position);
  EXPECT_EQ(note.rayOrigin, seen.rayOrigin);
  EXPECT_EQ(note.rayDirection, seen.rayDirection);
  EXPECT_EQ(note.viewportOrigin, seen.viewportOrigin);
  EXPECT_EQ(note.viewportSize, seen.viewportSize);
  EXPECT_EQ(note.camera, viewport->GetCamera());
}

INSTANTIATE_TEST_SUITE_P(
    ViewportDispatch, PositionTable,
    ::testing::Values(PositionCase{"CentreOfTheWindow", 0.0f, 0.0f, 1.0f, 1.0f, 400, 300, {0.0f, 0.0f}},
                      PositionCase{"UpperLeftQuarter", 0.0f, 0.0f, 1.0f, 1.0f, 200, 150, {-0.5f, 0.5f}},
                      PositionCase{"CentreOfTheRightHalf", 0.5f, 0.0f, 0.5f, 1.0f, 600, 300, {0.0f, 0.0f}},
                      PositionCase{"InTheRightHalfsLowerRight", 0.5f, 0.0f, 0.5f, 1.0f, 700, 450, {0.5f, -0.5f}},
                      PositionCase{"CentreOfALowerBand", 0.0f, 0.5f, 1.0f, 0.25f, 400, 375, {0.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.label); });

TEST_F(ViewportDispatch, ADragCarriedPastTheLeftEdgeKeepsItsSmallSteps) {
  // The press comes first because the moves to -2 and -4 lie outside the window, where the
  // viewport gets them only as holder of the capture. A coordinate read as unsigned 16 bits would
  // turn -2 into 65534 and break the even steps.
  Mouse(CMouseMsgNotificationInfo::eLButtonDown, 4, kCentreY);
  for (Long x : {2, 0, -2, -4}) Mouse(CMouseMsgNotificationInfo::eMouseMove, x, kCentreY);

  std::vector<float> xs;
  for (const Seen& seen : log) {
    // The navigation handler logs the same events, so one receiver is picked out: a press and four
    // moves give five positions.
    if (seen.who == "listener") xs.push_back(seen.position.x);
  }
  ASSERT_EQ(xs.size(), 5u);
  // Two pixels are 2 / 800 of the width, and the width is 2 units: 0.005 for each step.
  const float step = 2.0f / kWindowWidth * 2.0f;  // two pixels in viewport units
  for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], -step, kTolerance) << i;
  // Pixel -4 lies at -4 / 800 x 2 - 1 = -1.01, just past the left edge at -1; a position clamped
  // to the viewport would stop at -1.
  EXPECT_NEAR(xs.back(), -4.0f / kWindowWidth * 2.0f - 1.0f, kTolerance);
}

// ---------------------------------------------------------------------------------------------------
// Two viewports side by side

class TwoViewports : public ViewportDispatch {
protected:
  void SetUp() override {
    ViewportDispatch::SetUp();
    // The base class made this viewport fill the window; it is narrowed to the left half so that
    // the two rectangles share no area and a hover has one owner.
    viewport->SetViewportRect({0.0f, 0.0f}, 0.5f, 1.0f);
    right = MakeViewport();
    right->SetViewportRect({0.5f, 0.0f}, 0.5f, 1.0f);
    right->Connect();
    // No logging navigation handler is set on this viewport, so an event appears once in rightLog,
    // whereas the left viewport's events appear twice in log.
    right->AddEventListener(rightListener.Get());
    rightWatcher->Watch(*static_cast<Core::INotifier*>(right->GetInterface(Core::INotifier::iid)));
  }

  // Pixels 200 and 600, the middle of the left and of the right half.
  static constexpr Long kLeftX = kWindowWidth / 4;
  static constexpr Long kRightX = kWindowWidth * 3 / 4;

  std::vector<Seen> rightLog;
  AutoPtr<CListener> rightListener = SceneGraphTesting::Made<CListener>("right", rightLog);
  AutoPtr<CSlotWatcher> rightWatcher = SceneGraphTesting::Made<CSlotWatcher>();
  CViewport* right = nullptr;
};

TEST_F(TwoViewports, APressInsideAndAReleaseOutsideStayWithTheViewportPressed) {
  Mouse(CMouseMsgNotificationInfo::eLButtonDown, kLeftX, kCentreY);
  Mouse(CMouseMsgNotificationInfo::eMouseMove, kRightX, kCentreY);
  Mouse(CMouseMsgNotificationInfo::eLButtonUp, kRightX, kCentreY);

  std::vector<Seen> leftHeard;
  for (const Seen& seen : log) {
    if (seen.who == "listener") leftHeard.push_back(seen);
  }
  EXPECT_THAT(Names(leftHeard), ElementsAre("Fire 1", "MouseXMove 2", "Fire 4"));
  EXPECT_THAT(watcher->slots, ElementsAre("VLeftDown", "VMouseMove", "VLeftUp"));
  // Pixel 600 measured against the left half's 400 pixels is 600 / 400 x 2 - 1 = 2: the position
  // is neither clamped nor taken relative to the viewport under the pointer.
  EXPECT_GT(leftHeard.back().position.x, 1.0f) << "the release is placed where it happened";
  EXPECT_THAT(rightLog, IsEmpty());
  EXPECT_THAT(rightWatcher->slots, IsEmpty());

  // Once released, a hover belongs to the viewport under the pointer only.
  log.clear();
  Mouse(CMouseMsgNotificationInfo::eMouseMove, kRightX, kCentreY);
  EXPECT_THAT(log, IsEmpty());
  EXPECT_THAT(Names(rightLog), ElementsAre("MouseXMove 0"));
}

TEST_F(TwoViewports, WhileOneViewportHoldsTheMouseTheOtherHearsNothing) {
  CViewport::HoldMouse(viewport->GetNumber());
  Mouse(CMouseMsgNotificationInfo::eMouseMove, kRightX, kCentreY);
  Key(CKeybdMsgNotificationInfo::eKeyDown, 16);
  EXPECT_THAT(rightLog, IsEmpty());
  // The move over the right half is missing here too. Holding the mouse shuts the other viewport
  // out but does not stretch the holder's own rectangle; that takes the capture of a press.
  EXPECT_THAT(Names(log), ElementsAre("Shift 1", "Shift 1")) << "the holder still hears the keyboard";

  CViewport::ReleaseMouse();
  Mouse(CMouseMsgNotificationInfo::eMouseMove, kRightX, kCentreY);
  EXPECT_THAT(Names(rightLog), ElementsAre("MouseXMove 0"));
}

// ---------------------------------------------------------------------------------------------------
// Keyboard

struct KeyCase {
  const char* label;
  Long type;
  Byte key;
  const char* event;  // "name state", or null for none
};

// Cases print as their labels in the test listing.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.label; }

class KeyTable : public ViewportDispatch, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTable, ShiftAndControlAreDispatchedWithoutANotification) {
  const KeyCase& c = GetParam();
  Key(c.type, c.key);
  if (c.event == nullptr) {
    EXPECT_THAT(log, IsEmpty());
  } else {
    EXPECT_THAT(Receivers(log), ElementsAre("navigation", "listener"));
    EXPECT_THAT(Names(log), ElementsAre(c.event, c.event));
    // A key message has no pointer place, so the position stays at zero and does not repeat an
    // earlier mouse position.
    EXPECT_EQ(log.back().position, (CPoint2f{0.0f, 0.0f}));
    EXPECT_EQ(log.back().keyFlags, 0);
  }
  EXPECT_THAT(watcher->slots, IsEmpty());
  EXPECT_EQ(later->heard, 1) << "keyboard messages go on to later listeners";
}

// Codes 16 and 17 give "Shift" and "Ctrl", with state 1 on key down and 4 on key up as for the
// buttons. The message type counts as well as the code: 16 arriving as a character makes no event.
INSTANTIATE_TEST_SUITE_P(
    ViewportDispatch, KeyTable,
    ::testing::Values(KeyCase{"ShiftDown", CKeybdMsgNotificationInfo::eKeyDown, 16, "Shift 1"},
                      KeyCase{"ShiftUp", CKeybdMsgNotificationInfo::eKeyUp, 16, "Shift 4"},
                      KeyCase{"ControlDown", CKeybdMsgNotificationInfo::eKeyDown, 17, "Ctrl 1"},
                      KeyCase{"ControlUp", CKeybdMsgNotificationInfo::eKeyUp, 17, "Ctrl 4"},
                      KeyCase{"OtherKey", CKeybdMsgNotificationInfo::eKeyDown, 'A', nullptr},
                      KeyCase{"ShiftAsACharacter", CKeybdMsgNotificationInfo::eCharacter, 16, nullptr}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.label); });

TEST_F(ViewportDispatch, KeyPressedIsDroppedUntilItsNameIsRegisteredThenSentOnVKeyboard) {
  ViewportEvent3D event;
  event.eventType = "KeyPressed";
  event.keyChar = 'q';
  EXPECT_FALSE(viewport->ProcessEvent(&event));
  EXPECT_THAT(log, IsEmpty());
  EXPECT_THAT(watcher->slots, IsEmpty());

  // Registering ties the name to an id, and dispatch looks the name up: the very event that was
  // refused above now passes, with 13 as its type and its character carried on to the
  // notification.
  viewport->RegisterEvent(13, "KeyPressed");
  EXPECT_TRUE(viewport->ProcessEvent(&event));
  EXPECT_THAT(Receivers(log), ElementsAre("navigation", "listener"));
  EXPECT_EQ(log.back().type, 13);
  ASSERT_THAT(watcher->slots, ElementsAre("VKeyboard"));
  EXPECT_EQ(watcher->notes.back().keyChar, 'q');
}

TEST_F(ViewportDispatch, ARegisteredNameTakesItsNewId) {
  // "Fire" already has an id, so this replaces it. The event then carries 40 and still goes out on
  // VLeftDown, so a new id does not cost the event its slot.
  viewport->RegisterEvent(40, "Fire");
  Mouse(CMouseMsgNotificationInfo::eLButtonDown, kCentreX, kCentreY);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().type, 40);
  EXPECT_THAT(watcher->slots, ElementsAre("VLeftDown"));
}

// ---------------------------------------------------------------------------------------------------
// Events nobody may receive

TEST_F(ViewportDispatch, ADegenerateRayOrAnUnknownNameIsAnsweredFalseWithNothingSent) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  struct Case {
    const char* label;
    Math::ProjectionType projection;
    const char* name;
    CPoint2f position;
  } cases[] = {{"perspective, a position that is not a number", Math::Conic, "Fire", {nan, 0.0f}},
               {"perspective, an infinite position", Math::Conic, "MouseXMove", {0.0f, infinity}},
               // An orthographic ray keeps the view's direction; its origin is what goes wrong.
               {"orthographic, a position that is not a number", Math::Ortho, "Fire", {0.0f, nan}},
               {"orthographic, an infinite position", Math::Ortho, "Change", {-infinity, 0.0f}},
               {"an unknown name", Math::Ortho, "Jump", {0.0f, 0.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    viewport->GetCamera()->SetProjectionType(c.projection);
    // A proper press is attached in each round, so that what gets the event refused is the
    // position or the name and not a missing state.
    Tactor::LogicEvent press;
    press.state = Tactor::eStateStartPress;
    ViewportEvent3D event;
    event.eventType = c.name;
    event.event = &press;
    event.position = c.position;
    EXPECT_FALSE(viewport->ProcessEvent(&event));
  }
  // The log is not cleared between the cases, so this covers all of them together; even the
  // navigation handler, first in line otherwise, must not have been called.
  EXPECT_THAT(log, IsEmpty());
  EXPECT_THAT(watcher->slots, IsEmpty());
}

// ---------------------------------------------------------------------------------------------------
// Listeners

TEST_F(ViewportDispatch, ListenersHearTheLastAddedFirstAndTwiceWhenAddedTwice) {
  // Takes the fixture's own listener out so that the order of a and b stands alone. It also makes
  // the later removal of the same listener a removal of something that is not there.
  viewport->RemoveEventListener(listener.Get());
  auto a = SceneGraphTesting::Made<CListener>("a", log);
  auto b = SceneGraphTesting::Made<CListener>("b", log);
  viewport->AddEventListener(a.Get());
  viewport->AddEventListener(a.Get());
  viewport->AddEventListener(b.Get());
  viewport->AddEventListener(nullptr);  // not taken

  Mouse(CMouseMsgNotificationInfo::eMouseMove, kCentreX, kCentreY);
  EXPECT_THAT(Receivers(log), ElementsAre("navigation", "b", "a", "a"));

  log.clear();
  viewport->RemoveEventListener(a.Get());  // the first of the two
  viewport->RemoveEventListener(listener.Get());  // not there: nothing
  Mouse(CMouseMsgNotificationInfo::eMouseMove, kCentreX, kCentreY);
  EXPECT_THAT(Receivers(log), ElementsAre("navigation", "b", "a"));
}

TEST_F(ViewportDispatch, AListenerThatChangesTheListenersDuringAnEventDoesNoHarm) {
  auto first = SceneGraphTesting::Made<CListener>("first", log);
  auto leaving = SceneGraphTesting::Made<CListener>("leaving", log);
  auto joining = SceneGraphTesting::Made<CListener>("joining", log);
  // Added after the fixture's listener and before the leaving one, so the round runs leaving,
  // first, listener. The change happens at the front of the round, and the two behind it must be
  // neither skipped nor called twice.
  viewport->AddEventListener(first.Get());
  viewport->AddEventListener(leaving.Get());
  // It leaves, and brings another that hears only the next event.
  leaving->during = [&] {
    viewport->RemoveEventListener(leaving.Get());
    viewport->AddEventListener(joining.Get());
    leaving->during = nullptr;
  };

  Mouse(CMouseMsgNotificationInfo::eMouseMove, kCentreX, kCentreY);
  EXPECT_THAT(Receivers(log), ElementsAre("navigation", "leaving", "first", "listener"));

  log.clear();
  Mouse(CMouseMsgNotificationInfo::eMouseMove, kCentreX, kCentreY);
  EXPECT_THAT(Receivers(log), ElementsAre("navigation", "joining", "first", "listener"));
}

// The last added hears first: it removes one added before it and lets go of it (the viewport holds
// no reference: it is freed). The ones between still hear once.
TEST_F(ViewportDispatch, AListenerRemovedAndReleasedByAnotherDuringAnEventIsNotCalled) {
  auto leaving = SceneGraphTesting::Made<CListener>("leaving", log);
  auto staying = SceneGraphTesting::Made<CListener>("staying", log);
  auto remover = SceneGraphTesting::Made<CListener>("remover", log);
  for (CListener* added : {leaving.Get(), staying.Get(), remover.Get()}) viewport->AddEventListener(added);
  remover->during = [&] {
    // The remover hears the second event as well; by then the pointer is null and there is nothing
    // left to remove.
    if (leaving == nullptr) return;
    viewport->RemoveEventListener(leaving.Get());
    leaving = nullptr;
  };

  Mouse(CMouseMsgNotificationInfo::eMouseMove, kCentreX, kCentreY);
  EXPECT_THAT(Receivers(log), ElementsAre("navigation", "remover", "staying", "listener"));

  log.clear();
  Mouse(CMouseMsgNotificationInfo::eMouseMove, kCentreX, kCentreY);
  EXPECT_THAT(Receivers(log), ElementsAre("navigation", "remover", "staying", "listener"));
}

// ---------------------------------------------------------------------------------------------------
// The navigation handler and the selection

// A quarter turn about y (rows of the basis: points map as p x R + t) and a move.
Math::CTransformf TurnedAndMoved() {
  Math::CTransformf transform = Math::CTransformf::Identity();
  // With row vectors, the point (1, 0, 0) picks out the first row, (0, 0, -1), and the move takes
  // it to (10, 20, 29).
  transform.basis.m[0][0] = 0.0f, transform.basis.m[0][1] = 0.0f, transform.basis.m[0][2] = -1.0f;
  transform.basis.m[1][0] = 0.0f, transform.basis.m[1][1] = 1.0f, transform.basis.m[1][2] = 0.0f;
  transform.basis.m[2][0] = 1.0f, transform.basis.m[2][1] = 0.0f, transform.basis.m[2][2] = 0.0f;
  transform.translation = {10.0f, 20.0f, 30.0f};
  return transform;
}

// A rotation's inverse is its transpose: local = (world - t) x R^T, that is the dot products of
// (world - t) with R's rows.
CPoint3f Local(const Math::CTransformf& transform, const CPoint3f& world, bool isPoint) {
  // A direction has no place, so the translation is taken off points alone. As an example, the
  // world point (10, 20, 29) becomes (0, 0, -1) here, and its products with the rows give back (1,
  // 0, 0). This holds for a basis without scale.
  const CPoint3f q = isPoint ? CPoint3f{world.x - transform.translation.x, world.y - transform.translation.y,
                                        world.z - transform.translation.z}
                             : world;
  const auto& m = transform.basis.m;
  return {q.x * m[0][0] + q.y * m[0][1] + q.z * m[0][2], q.x * m[1][0] + q.y * m[1][1] + q.z * m[1][2],
          q.x * m[2][0] + q.y * m[2][1] + q.z * m[2][2]};
}

void ExpectNear(const CPoint3f& actual, const CPoint3f& expected) {
  // Looser than kTolerance because the coordinates reach into the hundreds: near 200, neighbouring
  // floats already lie about 1.5e-5 apart.
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(ViewportDispatch, ASelectedObjectsHandlerGetsTheRayInItsNodesFrame) {
  AutoPtr<CHandler> handler;
  const Math::CTransformf transform = TurnedAndMoved();
  AutoPtr<Mirevo::ISceneGraphNode> node = SelectObject("object", transform, handler);

  // Away from the centre on purpose: the position is (-0.5, 0.5), so the ray's origin is off the
  // view axis in both x and y and a mixed-up axis in the transform shows.
  Mouse(CMouseMsgNotificationInfo::eMouseMove, 200, 150);

  ASSERT_THAT(Receivers(log), ElementsAre("navigation", "object", "listener"));
  const Seen& world = log[0];
  const Seen& local = log[1];
  EXPECT_EQ(local.node, node.Get());
  ExpectNear(local.rayOrigin, Local(transform, world.rayOrigin, true));
  ExpectNear(local.rayDirection, Local(transform, world.rayDirection, false));
  // The listeners and the notification get the world ray back.
  EXPECT_EQ(log[2].rayOrigin, world.rayOrigin);
  EXPECT_EQ(log[2].rayDirection, world.rayDirection);
  ASSERT_EQ(watcher->notes.size(), 1u);
  EXPECT_EQ(watcher->notes.back().rayOrigin, world.rayOrigin);
  EXPECT_EQ(watcher->notes.back().node, node.Get()) << "the node of the last object to receive it";
}

TEST_F(ViewportDispatch, TheSelectionHearsFromTheLastSelectedToTheFirstAndSurvivesBeingCleared) {
  AutoPtr<CHandler> first;
  AutoPtr<CHandler> second;
  SelectObject("first", Math::CTransformf::Identity(), first);
  SelectObject("second", TurnedAndMoved(), second);

  Mouse(CMouseMsgNotificationInfo::eMouseMove, kCentreX, kCentreY);
  EXPECT_THAT(Receivers(log), ElementsAre("navigation", "second", "first", "listener"));

  // A handler that empties the selection ends the walk without harm.
  log.clear();
  // Empties the list the viewport is walking through at that moment. The object selected first is
  // then no longer called, but the listeners still get the event.
  second->during = [&] { viewport->ClearSelection(); };
  Mouse(CMouseMsgNotificationInfo::eMouseMove, kCentreX, kCentreY);
  EXPECT_THAT(Receivers(log), ElementsAre("navigation", "second", "listener"));
}

TEST_F(ViewportDispatch, AnEventTheNavigationHandlerUsesSkipsTheSelectionAndUpdatesTheProjection) {
  AutoPtr<CHandler> object;
  SelectObject("object", Math::CTransformf::Identity(), object);
  const CPoint3f moved{5.0f, 6.0f, -200.0f};
  navigation->during = [&] {
    viewport->GetCamera()->SetPosition(moved);
    // Marks the event as used from inside the navigation handler: the selected object is passed
    // over, while the listener and the slot are still served.
    viewport->SetEventConsumed(true);
  };

  Mouse(CMouseMsgNotificationInfo::eLButtonDown, kCentreX, kCentreY);

  EXPECT_THAT(Receivers(log), ElementsAre("navigation", "listener"));
  EXPECT_THAT(watcher->slots, ElementsAre("VLeftDown"));
  Math::CTransformf written;
  // Nothing here writes the property; it is the dispatch of the used event that has to carry the
  // changed view matrix to the parent.
  ASSERT_TRUE(parent->GetProperty("Viewport.Camera.tViewMatrix", written));
  EXPECT_EQ(written, viewport->GetCamera()->GetViewMatrix()) << "the moved camera reaches the parent";

  // The next event starts unused.
  log.clear();
  // The flag is not cleared by hand. That the object hears the next event shows that dispatch
  // resets it when a navigation handler is in play.
  navigation->during = nullptr;
  Mouse(CMouseMsgNotificationInfo::eMouseMove, kCentreX, kCentreY);
  EXPECT_THAT(Receivers(log), ElementsAre("navigation", "object", "listener"));
}

TEST_F(ViewportDispatch, WithoutNavigationModesAnEarlierUsedEventStillKeepsTheSelectionOut) {
  AutoPtr<CHandler> object;
  SelectObject("object", Math::CTransformf::Identity(), object);
  viewport->SetViewportMode(Mirevo::eModeNone);
  viewport->SetSecondaryMode(Mirevo::eModeNone);

  // Set before the event, not during it. With both modes off the navigation handler is not called
  // and the flag is not reset either, so it keeps the selection out until it is cleared by hand
  // below.
  viewport->SetEventConsumed(true);
  Mouse(CMouseMsgNotificationInfo::eMouseMove, kCentreX, kCentreY);
  EXPECT_THAT(Receivers(log), ElementsAre("listener"));

  log.clear();
  viewport->SetEventConsumed(false);
  Mouse(CMouseMsgNotificationInfo::eMouseMove, kCentreX, kCentreY);
  EXPECT_THAT(Receivers(log), ElementsAre("object", "listener"));
}

TEST_F(ViewportDispatch, ALockedViewportReachesOnlyItsListenersAndItsSlots) {
  AutoPtr<CHandler> object;
  SelectObject("object", Math::CTransformf::Identity(), object);
  viewport->LockSensitive();

  Mouse(CMouseMsgNotificationInfo::eLButtonDown, kCentreX, kCentreY);
  EXPECT_THAT(Receivers(log), ElementsAre("listener"));
  EXPECT_THAT(watcher->slots, ElementsAre("VLeftDown"));
}

// ---------------------------------------------------------------------------------------------------
// The notification record

TEST(ViewportNotificationInfo, AssignmentCopiesOnlyThePositionTheRayTheCameraAndTheKeyFlags) {
  // Made-up addresses, good for comparing only; neither pointer may be dereferenced.
  auto* camera = reinterpret_cast<Mirevo::CViewportCamera*>(std::uintptr_t{0x1000});
  auto* node = reinterpret_cast<Mirevo::ISceneGraphNode*>(std::uintptr_t{0x2000});
  CViewportNotificationInfo source;
  // Differs from the class's own id, so that the checks can tell a copied id from one set by
  // construction.
  source.m_uiCID = 77;
  source.viewportOrigin = {0.25f, 0.5f};
  source.viewportSize = {320.0f, 240.0f};
  source.position = {0.1f, -0.2f};
  source.rayOrigin = {1.0f, 2.0f, 3.0f};
  source.rayDirection = {0.0f, 0.0f, 1.0f};
  source.keyChar = 'k';
  source.camera = camera;
  source.node = node;
  source.state = 4;
  source.keyFlags = 12;

  const CViewportNotificationInfo copy(source);
  EXPECT_EQ(copy.m_uiCID, 77u);
  EXPECT_EQ(copy.viewportOrigin, source.viewportOrigin);
  EXPECT_EQ(copy.viewportSize, source.viewportSize);
  EXPECT_EQ(copy.keyChar, 'k');
  EXPECT_EQ(copy.node, node);
  EXPECT_EQ(copy.state, 4);

  CViewportNotificationInfo target;
  // Values unlike the source's, so that a field left alone by the assignment can be told from one
  // that was copied.
  target.keyChar = 'x';
  target.state = 1;
  target = source;
  EXPECT_EQ(target.position, source.position);
  EXPECT_EQ(target.rayOrigin, source.rayOrigin);
  EXPECT_EQ(target.rayDirection, source.rayDirection);
  EXPECT_EQ(target.camera, camera);
  EXPECT_EQ(target.keyFlags, 12u);
  // Left as they were.
  EXPECT_EQ(target.m_uiCID, CViewportNotificationInfo::CID);
  EXPECT_EQ(target.viewportOrigin, (CPoint2f{}));
  EXPECT_EQ(target.viewportSize, (CPoint2f{}));
  EXPECT_EQ(target.keyChar, 'x');
  EXPECT_EQ(target.node, nullptr);
  EXPECT_EQ(target.state, 1);
}

// ---------------------------------------------------------------------------------------------------
// The limits followed through "SetProp"

TEST_F(ViewportDispatch, ALimitSetAfterInitReachesTheViewportAndTheNavigationControl) {
  Limits limits;
  // Starting values that all differ from those set below, so a change that does not arrive cannot
  // pass unnoticed.
  limits.yawLimit = 30;
  limits.limitYaw = false;
  limits.nearLimit = 0.5f;
  CViewport* limited = MakeViewportWithLimits(limits);
  Voxadel::IGrob* grob = GrobOf(limited);

  grob->SetProperty("Camera.Limits.iYawLimit", Long(90));
  grob->SetProperty("Camera.Limits.bLimitYaw", true);
  grob->SetProperty("Camera.Limits.fNearLimit", 2.0f);

  // The property is in degrees. The viewport keeps radians, 90 x 0.017453292 = about 1.5708, while
  // the navigation control keeps the 90 degrees as they are.
  EXPECT_FLOAT_EQ(limited->GetYawLimit(), 90 * 0.017453292f);
  EXPECT_TRUE(limited->LimitsYaw());
  const Mirevo::CMouseNavCtrl& control = *limited->GetCamera()->GetMouseNavCtrl();
  EXPECT_FLOAT_EQ(control.yawLimit, 90.0f);
  EXPECT_TRUE(control.limitYaw);
  EXPECT_FLOAT_EQ(control.nearLimit, 2.0f);
  EXPECT_FLOAT_EQ(control.pitchLimit, static_cast<float>(limits.pitchLimit)) << "the others stay";

}

// ---------------------------------------------------------------------------------------------------
// The window layer

TEST_F(ViewportDispatch, ConnectingTwiceListensOnceAndDisconnectingEndsIt) {
  // The fixture has already connected this viewport, so this is the second time; a doubled
  // registration would show as four entries in the log instead of two.
  viewport->Connect();
  Mouse(CMouseMsgNotificationInfo::eMouseMove, kCentreX, kCentreY);
  EXPECT_THAT(Receivers(log), ElementsAre("navigation", "listener"));

  log.clear();
  viewport->Disconnect();
  Mouse(CMouseMsgNotificationInfo::eMouseMove, kCentreX, kCentreY);
  Key(CKeybdMsgNotificationInfo::eKeyDown, 16);
  EXPECT_THAT(log, IsEmpty());
  EXPECT_FALSE(kelm->IsListening("MouseMsg", viewport));
  EXPECT_FALSE(kelm->IsListening("KeybdMsg", viewport));
  viewport->Disconnect();  // nothing left to remove
}

TEST_F(ViewportDispatch, AWindowLayerWithoutAnInputSlotIsRefusedByName) {
  struct Case {
    std::initializer_list<const char*> slots;
    const char* error;
  } cases[] = {{{"KeybdMsg"}, "CViewport can't get the MouseMsg slot in Kelm."},
               {{"MouseMsg"}, "CViewport can't get the KeybdMsg slot in Kelm."},
               {{}, "CViewport can't get the MouseMsg slot in Kelm."}};
  // With neither slot present the error names MouseMsg, so that slot is the first one found
  // missing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    AutoPtr<CTestKelm> lacking = SceneGraphTesting::Made<CTestKelm>(c.slots);
    // Connect finds the window layer through this configuration entry, so the fixture's own layer
    // is swapped for the one that lacks a slot.
    Config().RemoveProperty("Kelm.kelm");
    Config().AddPropertyObject("Kelm.kelm", static_cast<Kelm::IKelm*>(lacking.Get()));
    CViewport* refused = MakeViewport(nullptr, false);  // held by the fixture alone
    EXPECT_THAT(ErrorOf([&] { refused->Connect(); }), HasSubstr(c.error));
    // A refused connection must leave nothing half done: the slot that does exist may not keep the
    // viewport as a listener.
    for (const char* slot : c.slots) EXPECT_FALSE(lacking->IsListening(slot, refused)) << slot;
    // Its end disconnects it without a word, though the window layer lacks a slot.
    EXPECT_EQ(ErrorOf([&] { Drop(refused); }), "<no error>");
  }
}

TEST_F(ViewportDispatch, WithoutAWindowLayerConnectingDoesNothing) {
  CViewport* alone = MakeViewport();
  // Removed after the viewport was made but before it connects, which shows that the layer is
  // looked up on connecting. A layer that is absent altogether is passed over quietly, unlike one
  // that lacks a slot.
  Config().RemoveProperty("Kelm.kelm");
  alone->Connect();
  alone->Disconnect();
  EXPECT_FALSE(kelm->IsListening("MouseMsg", alone));
}

}  // namespace
