// The widget base on its grob: the message table and the handler each message reaches, the
// cached state flags and the events their changes throw, hover, show and hide, modal runs, the
// look chosen on a paint and passed down the panels, saving, and a grob it cannot listen to.
#include <gmock/gmock.h>

#include "BehaviourTestSupport.h"
#include "Voxadel/BaseGrob.h"
#include "Wexel/EventProcessor.h"

using namespace WexelTesting;
using Voxadel::IGrob;

namespace {

// A widget behaviour that only records which handler each message reached, with the sName of the
// grob the handler was given ("null" for none).
class CHandlerProbe : public Wexel::CEventProcessor {
public:
  static constexpr ULong implID = 7730002;
  // Tests pass this string to Widget or Panel as the behaviour to load, so the class must be
  // registered with the kernel under it before any grob naming it is loaded.
  static constexpr const char* className = "Test::CHandlerProbe";

  // Entries stand in call order and pile up until a test clears them, so a test that expects an
  // exact list has to account for everything since the last clear.
  std::vector<std::string> calls;

  // None of these overrides calls the base, so a message sent to a probe changes no flag, moves no
  // focus and throws no event from the base handlers; the entry in calls is its only trace here.
  void OnCharEntry(IGrob* m) override { Record("OnCharEntry", m); }
  void OnKeyDown(IGrob* m) override { Record("OnKeyDown", m); }
  void OnKeyUp(IGrob* m) override { Record("OnKeyUp", m); }
  void OnAppCommand(IGrob* m) override { Record("OnAppCommand", m); }
  void OnLeftButtonDown(IGrob* m) override { Record("OnLeftButtonDown", m); }
  void OnLeftButtonUp(IGrob* m) override { Record("OnLeftButtonUp", m); }
  void OnLeftButtonDoubleClick(IGrob* m) override { Record("OnLeftButtonDoubleClick", m); }
  void OnMiddleButtonDown(IGrob* m) override { Record("OnMiddleButtonDown", m); }
  void OnMiddleButtonUp(IGrob* m) override { Record("OnMiddleButtonUp", m); }
  void OnMiddleButtonDoubleClick(IGrob* m) override { Record("OnMiddleButtonDoubleClick", m); }
  void OnRightButtonDown(IGrob* m) override { Record("OnRightButtonDown", m); }
  void OnRightButtonUp(IGrob* m) override { Record("OnRightButtonUp", m); }
  void OnRightButtonDoubleClick(IGrob* m) override { Record("OnRightButtonDoubleClick", m); }
  void OnMouseWheel(IGrob* m) override { Record("OnMouseWheel", m); }
  void OnMouseMove(IGrob* m) override { Record("OnMouseMove", m); }
  void OnMouseIn(IGrob* m) override { Record("OnMouseIn", m); }
  void OnMouseOut(IGrob* m) override { Record("OnMouseOut", m); }
  void OnSetFocus(IGrob* m) override { Record("OnSetFocus", m); }
  void OnKillFocus(IGrob* m) override { Record("OnKillFocus", m); }
  void OnGetFocus(IGrob* m) override { Record("OnGetFocus", m); }
  void OnLostFocus(IGrob* m) override { Record("OnLostFocus", m); }
  void OnPaint(IGrob* m) override { Record("OnPaint", m); }

protected:
  void OnDoModal(IGrob* m) override { Record("OnDoModal", m); }
  void OnEndModal(IGrob* m) override { Record("OnEndModal", m); }
  void OnRemovedSubGrob(IGrob* m) override { Record("OnRemovedSubGrob", m); }
  void OnAddedSubGrob(IGrob* m) override { Record("OnAddedSubGrob", m); }
  void OnClearedPanel(IGrob* m) override { Record("OnClearedPanel", m); }
  // These four handlers get no message grob, so they push their bare name. That keeps "OnShow"
  // distinct from an entry such as "OnPaint null", where a grob was expected but none was found.
  void OnShow() override { calls.push_back("OnShow"); }
  void OnHide() override { calls.push_back("OnHide"); }
  void OnPreSave() override { calls.push_back("OnPreSave"); }
  void OnPostSave() override { calls.push_back("OnPostSave"); }

private:
  // Joins handler and grob name with one space, for example "OnMouseIn MouseMessageGrob". The null
  // test matters because the table test deliberately sends an id that belongs to no grob.
  void Record(const char* handler, IGrob* message) {
    calls.push_back(std::string(handler) + " " + (message != nullptr ? message->GetInstanceName() : "null"));
  }
};

// Fixture for the tests that work on one widget or a small panel tree. It adds the probe class to
// what BehaviourTest sets up, and helpers to load a logged widget and read a colour from it.
class EventProcessorTest : public BehaviourTest {
protected:
  void SetUp() override {
    BehaviourTest::SetUp();
    Core::RegisterClass<CHandlerProbe>(kernel);
  }

  // A widget straight under the window manager, its events logged.
  AutoPtr<IGrob> LoadWidget(const std::string& body = "", const std::string& afterBehaviour = "") {
    // The body is stored ahead of the behaviour and afterBehaviour behind it, which decides what
    // the behaviour finds on the grob when it connects. Logging starts only after the load, so the
    // widget's own events during loading are not in the log. A failed load returns null for the
    // caller's ASSERT_NE to report.
    AutoPtr<IGrob> widget = LoadUnder(Widget("W", body, kBaseBehaviour, afterBehaviour));
    if (widget != nullptr) LogEvents({widget});
    return widget;
  }

  static Math::CPoint4f Colour(IGrob* grob, const char* property) { return Value<Math::CPoint4f>(grob, property); }
};

constexpr const char* kKeyboard = "KeybdMessageGrob.GrobComponent.qxx";
constexpr const char* kMouse = "MouseMessageGrob.GrobComponent.qxx";
constexpr const char* kBase = "BaseGrob.GrobComponent.qxx";

// The grob's own look, and the three the base adds, in colours told apart by their red.
const std::string kDrawnByRepresentation = R"(  <P n="fWidth" t="f" v="40"/>
  <P n="fHeight" t="f" v="20"/>
  <Object n="soRepresentation" class="Wexel::CGUIRenderObject"><P n="p4Color" t="p4" v="0.5 0 0 1"/></Object>
)";
// Red 0.1 marks the default look, 0.2 the selected and 0.3 the disabled one, while the grob's own
// look has 0.5. Reading the red of "soRepresentation" after a paint therefore tells which of the
// four is linked.
const std::string kRepresentations =
    R"(  <Object n="Representations.soDefaultRepresentation" class="Wexel::CGUIRenderObject"><P n="p4Color" t="p4" v="0.1 0 0 1"/></Object>
  <Object n="Representations.soSelectedRepresentation" class="Wexel::CGUIRenderObject"><P n="p4Color" t="p4" v="0.2 0 0 1"/></Object>
  <Object n="Representations.soDisabledRepresentation" class="Wexel::CGUIRenderObject"><P n="p4Color" t="p4" v="0.3 0 0 1"/></Object>
)";
// A widget with this body has no "soRepresentation"; its size lies in the two ControlSize values,
// and its look is a name in "sRepresentationActive".
const std::string kDrawnByControlForms = R"(  <P n="ControlSize.fHScale" t="f" v="40"/>
  <P n="ControlSize.fVScale" t="f" v="20"/>
)";

}  // namespace

// ---- The message table ----

TEST_F(EventProcessorTest, EveryMessageOfTheTableReachesItsOwnHandlerAndLaterIndexesNothing) {
  struct Row {
    const char* message;
    const char* component;
    const char* handler;  // with the message grob when it takes one
    // False for the show, hide and save messages, whose handlers have no parameter; it selects the
    // form of the expected entries below.
    bool takesGrob;
  };
  // The order is part of the test: a row's position must equal both the index and the id the
  // behaviour reports for that message. The 31 rows fill indexes 0 to 30, so inserting a message
  // in the middle shifts all those after it.
  const Row rows[] = {
      {"CharEntryMsg", kKeyboard, "OnCharEntry", true},
      {"KeyDownMsg", kKeyboard, "OnKeyDown", true},
      {"KeyUpMsg", kKeyboard, "OnKeyUp", true},
      {"AppCommandMsg", kKeyboard, "OnAppCommand", true},
      {"LBtnDownMsg", kMouse, "OnLeftButtonDown", true},
      {"LBtnUpMsg", kMouse, "OnLeftButtonUp", true},
      {"LBtnDClickMsg", kMouse, "OnLeftButtonDoubleClick", true},
      {"MBtnDownMsg", kMouse, "OnMiddleButtonDown", true},
      {"MBtnUpMsg", kMouse, "OnMiddleButtonUp", true},
      {"MBtnDClickMsg", kMouse, "OnMiddleButtonDoubleClick", true},
      {"RBtnDownMsg", kMouse, "OnRightButtonDown", true},
      {"RBtnUpMsg", kMouse, "OnRightButtonUp", true},
      {"RBtnDClickMsg", kMouse, "OnRightButtonDoubleClick", true},
      {"MouseWheelMsg", kMouse, "OnMouseWheel", true},
      {"MouseMoveMsg", kMouse, "OnMouseMove", true},
      {"MouseInMsg", kBase, "OnMouseIn", true},
      {"MouseOutMsg", kBase, "OnMouseOut", true},
      {"SetFocusMsg", kBase, "OnSetFocus", true},
      {"KillFocusMsg", kBase, "OnKillFocus", true},
      {"GetFocusMsg", kBase, "OnGetFocus", true},
      {"LostFocusMsg", kBase, "OnLostFocus", true},
      {"PaintMsg", kBase, "OnPaint", true},
      {"DoModalMsg", kBase, "OnDoModal", true},
      {"EndModalMsg", kBase, "OnEndModal", true},
      {"RemovedSubGrob", kBase, "OnRemovedSubGrob", true},
      {"AddedSubGrob", kBase, "OnAddedSubGrob", true},
      {"ClearedPanel", kBase, "OnClearedPanel", true},
      {"ShowMsg", kBase, "OnShow", false},
      {"HideMsg", kBase, "OnHide", false},
      {"PreSaveMsg", "", "OnPreSave", false},
      {"PostSaveMsg", "", "OnPostSave", false},
  };
  AutoPtr<IGrob> widget = LoadUnder(Widget("W", "", CHandlerProbe::className));
  ASSERT_NE(widget, nullptr);
  // The cast yields null if the load connected some other behaviour class, so the test stops here
  // instead of reading a list that is never filled.
  auto* probe = dynamic_cast<CHandlerProbe*>(widget->GetConnectedObject("soEventProcessor"));
  ASSERT_NE(probe, nullptr);
  // Serves as an existing grob whose id can travel with every message, the keyboard ones included.
  // The probe records only its name, so its kind does not matter.
  IGrob* mouse = Wexel::CGUIWorld::GetGUIWorld()->GetEventManager()->GetMouseMessageGrob();
  // Fatal on purpose: with a different count, the loop would ask for indexes the behaviour does
  // not have, or leave some of its messages untested.
  ASSERT_EQ(probe->GetNumMessages(), std::size(rows));
  for (ULong index = 0; index < std::size(rows); ++index) {
    const Row& row = rows[index];
    SCOPED_TRACE(row.message);
    std::string name, component;
    // The starting values differ from every expected result, as ids end at 30 and the priority is
    // 500, so an output that GetMessageInfo leaves unwritten fails the checks.
    ULong id = 99, priority = 0;
    probe->GetMessageInfo(index, name, id, component, priority);
    EXPECT_EQ(name, row.message);
    EXPECT_EQ(id, index);
    EXPECT_EQ(component, row.component);
    EXPECT_EQ(priority, 500u);

    // Each row compares the whole list with exactly two entries, one per call below, so whatever
    // came before must be dropped.
    probe->calls.clear();
    Send(widget, row.message, mouse);
    widget->Invoke(row.message, 987654);  // no grob has this id
    const std::string handler = row.handler;
    // For "PaintMsg" this expects "OnPaint MouseMessageGrob" and then "OnPaint null": an id that
    // finds no grob still reaches the handler, with a null pointer. For "ShowMsg" it expects
    // "OnShow" twice, as the argument plays no part.
    EXPECT_EQ(probe->calls, row.takesGrob ? (std::vector<std::string>{handler + " MouseMessageGrob", handler + " null"})
                                          : (std::vector<std::string>{handler, handler}));
  }
  probe->calls.clear();
  // 31 is the first index past the table. A valid grob id goes along, so the silence can only come
  // from the index.
  for (ULong index : {31u, 32u, 1000u}) probe->Invoke(index, Long(mouse->GetInstanceID()));
  EXPECT_THAT(probe->calls, ::testing::IsEmpty());
}

// A panel adds its container events in its own Init, before its behaviours' Init: the base
// attaches them to its own handlers.
TEST_F(EventProcessorTest, APanelsContainerEventsReachItsBehavioursHandlers) {
  // First is already part of the panel's stored content, and the expected list has no entry for
  // it: only changes made after the load are reported.
  AutoPtr<IGrob> panel = LoadUnder(Panel("P", {Widget("First")}, "", CHandlerProbe::className));
  ASSERT_NE(panel, nullptr);
  auto* probe = dynamic_cast<CHandlerProbe*>(panel->GetConnectedObject("soEventProcessor"));
  ASSERT_NE(probe, nullptr);
  AutoPtr<IGrob> late = LoadUnder(Widget("Late"), panel);
  ASSERT_NE(late, nullptr);
  // The AutoPtr keeps the removed widget alive, and the handler still receives it by name.
  ContainerOf(panel)->RemoveSubGrob(late);
  // Only First is left by now. Clearing gives a single "OnClearedPanel" entry carrying the panel
  // itself, with no "OnRemovedSubGrob" for First.
  ContainerOf(panel)->ClearSubGrobs();
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"OnAddedSubGrob Late", "OnRemovedSubGrob Late", "OnClearedPanel P"}));
}

// ---- The flag cache ----

// The grob notifies every write, equal or not; only a change reaches a handler.
TEST_F(EventProcessorTest, AFlagChangeThrowsItsEventOnceAndAnUnchangedWriteNothing) {
  struct Row {
    const char* flag;
    bool stored;  // as the grob component gives it
    const char* changedEvent;
    const char* restoredEvent;
  };
  const Row rows[] = {
      {"LocalState.bDisabled", false, "W geDisabled", "W geEnabled"},
      {"LocalState.bVisible", true, "W geInvisible", "W geVisible"},
      {"LocalState.bTransparent", false, "W geTransparent", "W geNotTransparent"},
  };
  // One widget serves all rows. This works because every row ends by writing the stored value
  // back, leaving the flags as the next row expects them.
  AutoPtr<IGrob> widget = LoadWidget();
  ASSERT_NE(widget, nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.flag);
    log.clear();
    // Writing the value the grob already has must stay silent from the first write on, which
    // requires the cache to have been filled from the grob. A cache that began as false would
    // throw "geVisible" here for "LocalState.bVisible".
    widget->SetProperty(row.flag, row.stored);
    EXPECT_THAT(log, ::testing::IsEmpty());
    // Four writes make two changes. For "LocalState.bVisible" the values are false, false, true,
    // true: the first throws "geInvisible", the third "geVisible", and the second and fourth
    // nothing.
    for (bool value : {!row.stored, !row.stored, row.stored, row.stored}) widget->SetProperty(row.flag, value);
    EXPECT_EQ(log, (Log{row.changedEvent, row.restoredEvent}));
  }
}

// Which properties count as the size depends on how the grob is drawn: "fWidth" and "fHeight" with
// a representation, the ControlSize pair without one. The rows marked false check that the other
// pair, or a move, throws no resize.
TEST_F(EventProcessorTest, WritingEitherSideOfTheGrobsSizeThrowsTheResizeEvent) {
  struct Row {
    const char* drawnBy;
    std::string body;
    const char* written;
    bool resizes;
  };
  const Row rows[] = {
      {"representation", kDrawnByRepresentation, "fWidth", true},
      {"representation", kDrawnByRepresentation, "fHeight", true},
      {"representation", kDrawnByRepresentation, "ControlSize.fHScale", false},
      {"control forms", kDrawnByControlForms, "ControlSize.fHScale", true},
      {"control forms", kDrawnByControlForms, "ControlSize.fVScale", true},
      {"control forms", kDrawnByControlForms, "p3Position", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.drawnBy) + ", " + row.written);
    AutoPtr<IGrob> widget = LoadWidget(row.body);
    ASSERT_NE(widget, nullptr);
    log.clear();
    // The conversion to std::string makes this compare characters; two const char pointers would
    // compare addresses. The position needs a point value, while all the other rows write a float.
    if (std::string(row.written) == "p3Position") {
      widget->SetProperty(row.written, Math::CPoint3f{1, 2, 0});
    } else {
      // 64 differs from the stored 40 and 20, so for the size rows this is a real change and not
      // an equal write.
      widget->SetProperty(row.written, 64.0f);
    }
    EXPECT_EQ(log, row.resizes ? Log{"W geResize"} : Log{});
    // Every row loads a grob named W under the same window manager, so the old one is taken out
    // before the next arrives.
    ContainerOf(windowManagerGrob)->RemoveSubGrob(widget);
  }
}

TEST_F(EventProcessorTest, AGrobStoredSelectedReadsFalseAfterInitAndStillTakesTheFocus) {
  AutoPtr<IGrob> widget = LoadWidget(BoolProperty("LocalState.bSelected", true));
  ASSERT_NE(widget, nullptr);
  EXPECT_FALSE(Selected(widget));
  // Had the stored true survived in the behaviour's cache, gaining the focus would be no change
  // and "geGetFocus" would be missing from the log below.
  SendFromWindowManager(widget, "SetFocusMsg");
  EXPECT_TRUE(Selected(widget));
  // The "SetFocusMsg" sent by the test itself is not logged; the first entry is the window
  // manager's answer to it, which in turn makes the widget throw its event.
  EXPECT_EQ(log, (Log{"WindowManager GetFocusMsg W", "W geGetFocus"}));
}

// ---- Hover, show and hide ----

TEST_F(EventProcessorTest, HoverSetsInBBoxAndThrowsOncePerChange) {
  AutoPtr<IGrob> widget = LoadWidget();
  ASSERT_NE(widget, nullptr);
  struct Step {
    const char* message;
    bool inBBox;
  };
  // Each message goes out twice. The flag is checked after every step, but the log must hold one
  // event for the pair, since the second message finds the flag already as wanted.
  for (const Step& step : {Step{"MouseInMsg", true}, Step{"MouseInMsg", true}, Step{"MouseOutMsg", false},
                           Step{"MouseOutMsg", false}}) {
    SendFromWindowManager(widget, step.message);
    EXPECT_EQ(Flag(widget, "LocalState.bInBBox"), step.inBBox) << step.message;
  }
  EXPECT_EQ(log, (Log{"W geMouseIn", "W geMouseOut"}));
}

TEST_F(EventProcessorTest, HideAndShowWriteVisibilityAndEnablingWhichThrowTheirEvents) {
  AutoPtr<IGrob> widget = LoadWidget();
  ASSERT_NE(widget, nullptr);
  SendFromWindowManager(widget, "HideMsg");
  EXPECT_FALSE(Flag(widget, "LocalState.bVisible"));
  EXPECT_TRUE(Flag(widget, "LocalState.bDisabled"));
  SendFromWindowManager(widget, "ShowMsg");
  EXPECT_TRUE(Flag(widget, "LocalState.bVisible"));
  EXPECT_FALSE(Flag(widget, "LocalState.bDisabled"));
  // The order shows that both handlers write visibility before enabling. Swapping the two writes
  // would leave the flags right and still fail here.
  EXPECT_EQ(log, (Log{"W geInvisible", "W geDisabled", "W geVisible", "W geEnabled"}));
}

// ---- Modal runs ----

TEST_F(EventProcessorTest, AModalRunCapturesTheMouseThroughTheWindowManagerUntilItsFirstEnd) {
  struct Row {
    std::vector<const char*> messages;
    Log expected;
  };
  // The first row ends a run that never began and expects nothing at all. The second sends one end
  // too many: the first "EndModalMsg" releases the mouse and throws the event, and the other adds
  // no entry. The capture comes before "geStartModal", the release before "geEndModal".
  const Row rows[] = {
      {{"EndModalMsg"}, {}},
      {{"DoModalMsg", "EndModalMsg", "EndModalMsg"},
       {"WindowManager CaptureMouse W", "W geStartModal", "WindowManager ReleaseMouse W", "W geEndModal"}},
  };
  for (const Row& row : rows) {
    AutoPtr<IGrob> widget = LoadWidget();
    ASSERT_NE(widget, nullptr);
    log.clear();
    for (const char* message : row.messages) SendFromWindowManager(widget, message);
    EXPECT_EQ(log, row.expected) << row.messages.size() << " messages";
    ContainerOf(windowManagerGrob)->RemoveSubGrob(widget);
  }
}

// ---- The look ----

TEST_F(EventProcessorTest, APaintLinksTheRepresentationOfTheStateDisabledBeforeSelected) {
  struct Row {
    bool disabled;
    bool selected;
    float red;  // of the representation shown
  };
  // The rows run in order on one widget, each starting from the state the last one left. With both
  // flags set, red 0.3 shows that disabled wins over selected, and the last row returns to 0.1 to
  // show that the default look is linked again.
  const Row rows[] = {{false, false, 0.1f}, {false, true, 0.2f}, {true, true, 0.3f}, {true, false, 0.3f},
                      {false, false, 0.1f}};
  // The representation stands before the behaviour, as the base adds its three "Representations."
  // objects only when it finds one on connecting. The coloured ones follow the behaviour so that
  // they take effect on the objects it added.
  AutoPtr<IGrob> widget = LoadWidget(kDrawnByRepresentation, kRepresentations);
  ASSERT_NE(widget, nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "disabled " << row.disabled << ", selected " << row.selected);
    widget->SetProperty("LocalState.bDisabled", row.disabled);
    // Selection is changed through the focus messages and not by writing the flag, so the look
    // follows the same path as in use.
    SendFromWindowManager(widget, row.selected ? "SetFocusMsg" : "KillFocusMsg");
    SendFromWindowManager(widget, "PaintMsg");
    EXPECT_EQ(Colour(widget, "soRepresentation.p4Color").x, row.red);
  }
}

// Without "soRepresentation" the base knows the normal and the disabled look only; it names the
// look again only after a change, so a look a widget chose stays until then.
TEST_F(EventProcessorTest, APaintWithoutRepresentationNamesTheNormalOrDisabledLookAfterAChange) {
  struct Row {
    // Serves as the trace label only; the change itself comes from the two flags beside it.
    const char* change;
    bool disabled;
    bool selected;
    const char* look;
  };
  // The first row changes neither flag, so the paint leaves "RepresentationDown" alone. Selecting
  // then brings back "RepresentationNormal", as there is no selected look here, and losing the
  // selection while disabled keeps "RepresentationDisabled".
  const Row rows[] = {
      {"none", false, false, "RepresentationDown"},
      {"selected", false, true, "RepresentationNormal"},
      {"disabled while selected", true, true, "RepresentationDisabled"},
      {"unselected", true, false, "RepresentationDisabled"},
      {"enabled", false, false, "RepresentationNormal"},
  };
  AutoPtr<IGrob> widget = LoadWidget(kDrawnByControlForms);
  ASSERT_NE(widget, nullptr);
  // Written by hand to stand for a look that a widget picked itself; the base names only the
  // normal and disabled ones in this test.
  widget->SetProperty("sRepresentationActive", "RepresentationDown");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.change);
    widget->SetProperty("LocalState.bDisabled", row.disabled);
    SendFromWindowManager(widget, row.selected ? "SetFocusMsg" : "KillFocusMsg");
    SendFromWindowManager(widget, "PaintMsg");
    EXPECT_EQ(Value<std::string>(widget, "sRepresentationActive"), row.look);
  }
}

// A paint goes down through every panel with a behaviour, to every sub-grob that takes it; a panel
// without a behaviour ends it.
TEST_F(EventProcessorTest, APaintReachesTheWidgetsBelowEveryPanelWithABehaviour) {
  // Reached and Unreached are set up alike and sit at the same depth. They differ in the panel
  // above them, so a different result can only come from Inner passing the paint on and Bare not
  // doing so.
  AutoPtr<IGrob> outer = LoadUnder(
      Panel("Outer", {Panel("Inner", {Widget("Plain", "", ""), Widget("Reached", kDrawnByControlForms)}),
                      Panel("Bare", {Widget("Unreached", kDrawnByControlForms)}, "", "")}));
  ASSERT_NE(outer, nullptr);
  for (const char* path : {"Outer/Inner/Reached", "Outer/Bare/Unreached"}) {
    // Disabling both gives each a pending change of look, which only a paint carries out. The name
    // of the look then tells whether the paint arrived.
    Find(path)->SetProperty("LocalState.bDisabled", true);
  }
  SendFromWindowManager(outer, "PaintMsg");
  EXPECT_EQ(Value<std::string>(Find("Outer/Inner/Reached"), "sRepresentationActive"), "RepresentationDisabled");
  // Unreached is disabled as well, yet it still names the normal look because no paint has come to
  // it.
  EXPECT_EQ(Value<std::string>(Find("Outer/Bare/Unreached"), "sRepresentationActive"), "RepresentationNormal");
}

// The "Representations." objects go with the behaviour; a grob that got "soRepresentation" only
// after its behaviour has none of them to lose.
TEST_F(EventProcessorTest, LettingTheBehaviourGoRemovesTheRepresentationsItAdded) {
  struct Row {
    const char* order;
    std::string body;
    std::string afterBehaviour;
    bool hadRepresentations;
  };
  // The same representation is stored once before the behaviour and once after it. Only in the
  // first order does the behaviour find it on connecting and add its own three objects.
  const Row rows[] = {{"look first", kDrawnByRepresentation, "", true}, {"behaviour first", "", kDrawnByRepresentation, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.order);
    AutoPtr<IGrob> widget = LoadWidget(row.body, row.afterBehaviour);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->ExistProperty("Representations.soDefaultRepresentation", nullptr), row.hadRepresentations);
    // In the second row there is nothing to remove, so this also checks that letting go copes with
    // the objects being absent and raises no error.
    EXPECT_EQ(ErrorOf([&] { widget->SetProperty("soEventProcessor", ""); }), "<no error>");
    EXPECT_EQ(widget->GetConnectedObject("soEventProcessor"), nullptr);
    for (const char* name : {"Representations.soDefaultRepresentation", "Representations.soSelectedRepresentation",
                             "Representations.soDisabledRepresentation"}) {
      EXPECT_FALSE(widget->ExistProperty(name, nullptr)) << name;
    }
    ContainerOf(windowManagerGrob)->RemoveSubGrob(widget);
  }
}

// ---- Saving ----

// A grob is never stored selected; after the save it holds the focus as before.
TEST_F(EventProcessorTest, SavingWritesTheGrobUnselectedAndTheFocusComesBackAfter) {
  // The test gives the widget the two save events itself, because it throws them directly instead
  // of saving the grob.
  AutoPtr<IGrob> widget = LoadWidget(R"(  <Event n="gePreSave" component="BaseGrob.GrobComponent.qxx"/>
  <Event n="gePostSave" component="BaseGrob.GrobComponent.qxx"/>
)");
  ASSERT_NE(widget, nullptr);
  SendFromWindowManager(widget, "SetFocusMsg");
  ULong preSave = 0, postSave = 0;
  // The ids are looked up by name and are needed for the throws below; if an event were missing,
  // the id would stay 0, hence the fatal check.
  ASSERT_TRUE(widget->ExistEvent("gePreSave", &preSave));
  ASSERT_TRUE(widget->ExistEvent("gePostSave", &postSave));
  widget->ThrowEvent(preSave, -1);
  // This is the moment at which a save would write the properties, so the flag has to read false
  // between the two events.
  EXPECT_FALSE(Selected(widget));
  widget->ThrowEvent(postSave, -1);
  EXPECT_TRUE(Selected(widget));
  log.clear();
  SendFromWindowManager(widget, "KillFocusMsg");
  // Clearing the log first leaves only the effect of "KillFocusMsg". The "LostFocusMsg" that
  // follows shows that the window manager still counted W as the focused grob after the save, so
  // the flag and the focus agree again.
  EXPECT_EQ(log, (Log{"WindowManager LostFocusMsg W", "W geLostFocus"}));
}

// ---- Connection ----

namespace {

// A grob whose notifier offers only some of the slots a grob has.
class CPartialSlotsGrob : public Voxadel::CBaseGrob {
public:
  // Creates just the named slots on a notifier of its own, so a test decides exactly which one the
  // behaviour will fail to find.
  explicit CPartialSlotsGrob(const std::vector<const char*>& slots) : notifier(Make<Core::CBaseNotifier>()) {
    for (const char* slot : slots) notifier->CreateNotifySlot(slot);
  }
  // Asked for a notifier, the grob hands out its own partial one; every other interface comes from
  // CBaseGrob. The cast picks the INotifier base, so that a caller can cast the returned pointer
  // back to that type.
  ICommon* GetInterface(Long id) override {
    if (id == Core::INotifier::iid) return static_cast<Core::INotifier*>(notifier.Get());
    return CBaseGrob::GetInterface(id);
  }
  // Public so that the test can ask each slot directly whether a listener is still connected.
  AutoPtr<Core::CBaseNotifier> notifier;
};

}  // namespace

TEST_F(EventProcessorTest, AGrobWithoutOneOfTheFourSlotsIsRefusedNamingItAndKeepsNoListener) {
  struct Row {
    std::vector<const char*> slots;
    const char* missing;
  };
  // Each row supplies the slot that the previous row lacked, so the failure moves on by one. The
  // error must name the first slot missing in the order "SetProp", "RemProp", "GrobDestroy",
  // "SetParent"; the empty first row lacks all four but reports only "SetProp".
  const Row rows[] = {{{}, "SetProp"},
                      {{"SetProp"}, "RemProp"},
                      {{"SetProp", "RemProp"}, "GrobDestroy"},
                      {{"SetProp", "RemProp", "GrobDestroy"}, "SetParent"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.missing);
    AutoPtr<CPartialSlotsGrob> grob = Make<CPartialSlotsGrob>(row.slots);
    grob->SetInstanceName("Odd");
    // The behaviour is created straight from the kernel and connected by hand, as the grob under
    // test is built in code and not loaded.
    AutoPtr<Voxadel::IGrobConnectable> behaviour = kernel.CreateObject("Wexel::CEventProcessor");
    ASSERT_NE(behaviour, nullptr);
    // The message identifies the grob by both id and instance name, which is why the name is set
    // beforehand.
    EXPECT_EQ(ErrorOf([&] { behaviour->ConnectToGrob(grob); }),
              std::string("EventProcessor can't get the ") + row.missing + " slot in grob #" +
                  std::to_string(grob->GetInstanceID()) + " \"Odd\".");
    auto* listener = static_cast<Core::INotifyListener*>(behaviour->GetInterface(Core::INotifyListener::iid));
    // A refused connection must undo the ones already made. In the last row three slots exist
    // before "SetParent" fails, and none of them may still hold the behaviour as a listener. For
    // the first row the loop has nothing to check.
    for (const char* slot : row.slots) {
      ULong handle = 0;
      EXPECT_FALSE(grob->notifier->IsConnected(slot, listener, handle)) << slot;
    }
    // After the refusal the behaviour must not point at the grob either, or it would look
    // connected while hearing nothing.
    EXPECT_EQ(behaviour->GetConnectedGrob(), nullptr);
  }
}
