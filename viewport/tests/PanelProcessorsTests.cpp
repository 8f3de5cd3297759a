// The behaviours of a viewport's GUI panel, driven as the GUI drives them: mouse and key records
// sent by the test window layer through the real GUI event manager and window manager to a panel
// that holds a viewport container holding a viewport grob, buttons and a selection group.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Mirevo/IToolsKernel.h"
#include "tests/grob/QuietToolsKernel.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/IViewportEventListener.h"
#include "Mirevo/ToolBaseEventProcessor.h"
#include "Mirevo/ViewportEvent3D.h"
#include "RoutingTestSupport.h"
#include "SceneGraphFixtures.h"
#include "grob/Viewport.h"
#include "tests/SimpleMeshesTestSupport.h"

namespace {

using namespace Varnoth;
using namespace WexelTesting;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Mirevo::ViewportMode;

using ViewportTesting::CQuietToolsKernel;

// Writes down every 3D event that reaches the viewport's listeners: "<name> <state> (<x>, <y>)",
// or "<name> <state> '<character>'" for a key.
class CEventRecorder : public CObject<CBaseObject, Mirevo::IViewportEventListener> {
public:
  const char* GetName() override { return "EventRecorder"; }
  void RegisterEvent(Long, const char*) override {}
  bool ProcessEvent(Mirevo::ViewportEvent3D* event) override {
    std::string line = event->eventType + " " + std::to_string(event->State());
    if (event->eventType == "KeyPressed") {
      line += std::string(" '") + event->keyChar + "'";
    } else {
      line += Format(" (%.2f, %.2f)", event->position.x, event->position.y);
    }
    heard.push_back(line);
    return true;
  }
  void AddEventListener(IViewportEventListener*) override {}
  void RemoveEventListener(IViewportEventListener*) override {}

  std::vector<std::string> TakeHeard() { return std::exchange(heard, {}); }
  std::vector<std::string> heard;
};

// ---- The panel, in base units (the screen is the base size, 1024 by 768, unless a test says) ----

constexpr Place kPanel{100, 50, 420, 260};
// The viewport container within the panel: 120..320 by 60..160 on the screen, centre (220, 110).
constexpr Place kArea{20, 10, 200, 100};
constexpr Long kAreaLeft = 120, kAreaTop = 60, kAreaRight = 320, kAreaBottom = 160;
constexpr Long kAreaCentreX = 220, kAreaCentreY = 110;
// A push button; its centre on the screen.
constexpr Place kButton{240, 10, 96, 30};
constexpr Long kButtonX = 388, kButtonY = 75;
// A selection group of three check buttons, one under the other; the first's centre on the screen.
constexpr Place kGroup{240, 60, 96, 98};
constexpr const char* kGroupItems[] = {"SelectViewportPanel", "OrbitViewportPanelR", "ZoomRectangleViewportPanelR"};
constexpr Long kFirstItemX = 388, kFirstItemY = 125, kItemStep = 34;
// Somewhere on the panel's background, outside the container.
constexpr Long kPanelX = 450, kPanelY = 250;

const char* kKeyPressedName = "KeyPressed";
constexpr Long kKeyPressedId = 13;

std::string ViewportArea() {
  return std::string("<Grob class=\"Wexel::CViewportContainer\" name=\"ViewportArea\">\n") + kGUIComponent +
         GUIState(kArea, {}) + "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"" + Floats({kArea.width}) + "\"/>\n" +
         "  <P n=\"ControlSize.fVScale\" t=\"f\" v=\"" + Floats({kArea.height}) + "\"/>\n" +
         R"(  <P n="Viewport.p4ClearColor" t="p4" v="0.1 0.2 0.3 1"/>
  <Object n="soEventProcessor" class="Mirevo::CViewportContainerProcessor"/>
  <Sub>
    <Grob class="Mirevo::CViewport" name="View">
      <Object n="soEventProcessor" class="Mirevo::CViewportEventProcessor"/>
    </Grob>
  </Sub>
</Grob>
)";
}

std::string Widget(const std::string& name, const Place& place, const char* behaviour) {
  return "<Grob name=\"" + name + "\">\n" + GUIBody(place, {}, "0.6 0.6 0.6") + "  <Object n=\"soEventProcessor\" class=\"" +
         behaviour + "\"/>\n</Grob>\n";
}

std::string SelectionGroup() {
  std::string text = "<Grob class=\"Wexel::CPanelContainer\" name=\"Modes\">\n" + GUIBody(kGroup, {}, "0.3 0.3 0.3") +
                     "  <Object n=\"soEventProcessor\" class=\"Wexel::CSelectionGroupEventProcessor\"/>\n  <Sub>\n";
  float top = 0;
  for (const char* item : kGroupItems) {
    text += Widget(item, {0, top, 96, 30}, "Wexel::CCheckButtonEventProcessor");
    top += static_cast<float>(kItemStep);
  }
  return text + "  </Sub>\n</Grob>\n";
}

// The panel's own behaviour is the widget base, so that its buttons are painted; the base
// processor sits beside it. With `groupFirst`, the first container of the panel is the selection
// group, which holds no viewport.
std::string ViewportPanel(bool groupFirst) {
  std::string text = "<Grob class=\"Wexel::CPanelContainer\" name=\"ViewportPanel\">\n" + GUIBody(kPanel, {}, "0.2 0.2 0.2") +
                     "  <Object n=\"soEventProcessor\" class=\"Wexel::CEventProcessor\"/>\n" +
                     "  <Object n=\"soManager\" class=\"Mirevo::CViewportBaseEventProcessor\"/>\n  <Sub>\n";
  const std::string button = Widget("Button", kButton, "Wexel::CButtonEventProcessor");
  text += groupFirst ? SelectionGroup() + ViewportArea() + button : ViewportArea() + button + SelectionGroup();
  return text + "  </Sub>\n</Grob>\n";
}

// ---- The fixture ----

class PanelProcessors : public RoutingTest {
protected:
  static constexpr const char* kToolsKernelKey = "Mirevo.Tools.mirevoToolsKernel";

  void SetUp() override {
    RoutingTest::SetUp();
    if (HasFatalFailure()) return;
    SimpleMeshesTesting::RegisterViewportClasses(kernel);
    if (HasFatalFailure()) return;
    Config().AddPropertyObject(kToolsKernelKey, static_cast<Mirevo::IToolsKernel*>(toolsKernel.Get()));
  }
  void TearDown() override {
    view = nullptr;
    viewport = nullptr;
    panel = nullptr;
    if (Config().ExistProperty(kToolsKernelKey)) Config().RemoveProperty(kToolsKernelKey);
    RoutingTest::TearDown();
  }

  void LoadPanel(bool groupFirst = false) {
    panel = LoadUnder("ViewportPanel", ViewportPanel(groupFirst));
    ASSERT_NE(panel, nullptr);
    view = Find("View");
    viewport = As<Mirevo::IViewport>(view);
    ASSERT_NE(viewport, nullptr);
    As<Mirevo::IViewportEventListener>(view)->AddEventListener(recorder);
    MoveTo(0, 0);  // the pointer starts away from the panel
    recorder->TakeHeard();
  }

  void Press(Long x, Long y) { SendMouse(Mouse::eLButtonDown, x, y); }
  void Click(Long x, Long y) {
    SendMouse(Mouse::eLButtonDown, x, y);
    SendMouse(Mouse::eLButtonUp, x, y);
  }
  void Wheel(Long x, Long y, float notches) {
    mouse.wheel = notches;
    SendMouse(Mouse::eMouseWheel, x, y);
    mouse.wheel = 0.0f;
  }
  void ClearModes() {
    viewport->SetViewportMode(Mirevo::eModeNone);
    viewport->SetSecondaryMode(Mirevo::eModeNone);
  }
  std::pair<ViewportMode, ViewportMode> Modes() { return {viewport->GetViewportMode(), viewport->GetSecondaryMode()}; }
  // Whether the GUI holds the mouse (for the window manager's grob, which hands it on).
  bool GUICaptures() {
    Voxadel::IGrob* holder = nullptr;
    return events->GetCapture(holder) == 1;
  }

  AutoPtr<CQuietToolsKernel> toolsKernel = Make<CQuietToolsKernel>();
  AutoPtr<CEventRecorder> recorder = Make<CEventRecorder>();
  AutoPtr<Voxadel::IGrob> panel;
  Voxadel::IGrob* view = nullptr;
  Mirevo::IViewport* viewport = nullptr;
};

// ---- Creation ----

TEST_F(PanelProcessors, TheRegisteredProcessorsAreMadeByNameAndByClassId) {
  struct Row {
    const char* className;
    ULong classId;
    const char* name;
  };
  const Row rows[] = {{"Mirevo::CViewportEventProcessor", 528870, "CViewportEventProcessor"},
                      {"Mirevo::CViewportContainerProcessor", 32197, "CViewportContainerProcessor"},
                      {"Mirevo::CViewportBaseEventProcessor", 47303, "CViewportBaseEventProcessor"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.className);
    for (AutoPtr<ICommon> made : {kernel.CreateObject(row.className), kernel.CreateObject(row.classId)}) {
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(made->GetImplID(), row.classId);
      EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(made.Get())->GetName(), row.name);
      EXPECT_NE(made->GetInterface(Voxadel::IBehaviorProcessor::iid), nullptr);
      EXPECT_NE(made->GetInterface(Voxadel::IGrobConnectable::iid), nullptr);
    }
  }
}

// A tool panel's behaviour lists the messages it adds, and nothing before them.
class CToolPanelBehaviour : public Mirevo::CToolBaseEventProcessor {
public:
  CToolPanelBehaviour() { AddMessages(kMessages); }
  static constexpr const char* kMessages[] = {"ButtonUp", "ToolChosen"};
};

// Each message's id is its index; none names a parameter component; all run at 500.
TEST_F(PanelProcessors, EachProcessorListsItsMessagesInOrder) {
  const std::vector<std::string> input = {"CharEntryMsg", "KeyDownMsg",    "KeyUpMsg",      "AppCommandMsg", "LBtnDownMsg",
                                          "LBtnUpMsg",    "LBtnDClickMsg", "MBtnDownMsg",   "MBtnUpMsg",     "MBtnDClickMsg",
                                          "RBtnDownMsg",  "RBtnUpMsg",     "RBtnDClickMsg", "MouseWheelMsg", "MouseMoveMsg",
                                          "MouseInMsg",   "MouseOutMsg",   "GetFocusMsg",   "LostFocusMsg"};
  struct Row {
    AutoPtr<ICommon> processor;
    std::vector<std::string> messages;
  };
  const Row rows[] = {{kernel.CreateObject("Mirevo::CViewportEventProcessor"), input},
                      {kernel.CreateObject("Mirevo::CViewportContainerProcessor"), input},
                      {kernel.CreateObject("Mirevo::CViewportBaseEventProcessor"), {"ButtonUp", "SelectionChanged"}},
                      {AutoPtr<ICommon>(static_cast<Voxadel::IBehaviorProcessor*>(Make<CToolPanelBehaviour>().Get())),
                       {"ButtonUp", "ToolChosen"}}};
  for (const Row& row : rows) {
    auto* processor = As<Voxadel::IBehaviorProcessor>(row.processor);
    ASSERT_NE(processor, nullptr);
    SCOPED_TRACE(dynamic_cast<CSimpleBaseObject*>(processor)->GetName());
    std::vector<std::string> listed;
    for (ULong i = 0; i < processor->GetNumMessages(); ++i) {
      std::string name, component = "unset";
      ULong id = 99, priority = 0;
      processor->GetMessageInfo(i, name, id, component, priority);
      EXPECT_EQ(id, i);
      EXPECT_EQ(component, "");
      EXPECT_EQ(priority, 500u);
      listed.push_back(name);
    }
    EXPECT_EQ(listed, row.messages);
  }
  EXPECT_STREQ(Make<CToolPanelBehaviour>()->GetName(), "CToolBaseEventProcessor");
}

// ---- The GUI road ----

// The viewport is no process: it hears the GUI's messages only, each once.
TEST_F(PanelProcessors, AViewportInAPanelHearsEachClickOnceThroughTheGUIAndNotTheWindowLayer) {
  LoadPanel();
  EXPECT_FALSE(kelm->IsListening("MouseMsg", As<Core::INotifyListener>(view)));
  EXPECT_FALSE(kelm->IsListening("KeybdMsg", As<Core::INotifyListener>(view)));
  Click(kAreaCentreX, kAreaCentreY);
  EXPECT_THAT(recorder->TakeHeard(), ElementsAre("Fire 1 (0.00, 0.00)", "Fire 4 (0.00, 0.00)"));
}

// Positions run from -1 to 1 across the container, left to right and bottom to top, whatever
// the screen's size: the GUI measures in base units.
TEST_F(PanelProcessors, APositionIsMeasuredInTheContainersRectangle) {
  struct Row {
    Long screenWidth, screenHeight;
    Long x, y;  // window pixels
    const char* heard;
  };
  const Row rows[] = {
      {1024, 768, kAreaLeft, kAreaTop, "MouseXMove 0 (-1.00, 1.00)"},
      {1024, 768, kAreaRight, kAreaBottom, "MouseXMove 0 (1.00, -1.00)"},
      {1024, 768, kAreaRight, kAreaTop, "MouseXMove 0 (1.00, 1.00)"},
      {1024, 768, kAreaCentreX, kAreaCentreY, "MouseXMove 0 (0.00, 0.00)"},
      {1024, 768, 170, 135, "MouseXMove 0 (-0.50, -0.50)"},
      // Scaled to 1.25 by 1.3333: the container's centre is at pixel (275, 147).
      {1280, 1024, 275, 147, "MouseXMove 0 (0.00, 0.00)"},
  };
  LoadPanel();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.heard);
    ResizeScreen(row.screenWidth, row.screenHeight);
    MoveTo(row.x, row.y);
    EXPECT_THAT(recorder->TakeHeard(), ElementsAre(row.heard));
    MoveTo(0, 0);
  }
}

// The second press does not take the mouse again, so the right release already gives it back
// while the left button is still down; the left release then has nothing to give.
TEST_F(PanelProcessors, TheCaptureIsGivenBackAtTheFirstReleaseAndNeverCountedBelowNothing) {
  LoadPanel();
  Press(kAreaCentreX, kAreaCentreY);
  EXPECT_TRUE(GUICaptures());
  SendMouse(Mouse::eRButtonDown, kAreaCentreX, kAreaCentreY);
  // Held: a move outside the container still reaches the viewport, as a drag.
  MoveTo(kPanelX, kPanelY);
  SendMouse(Mouse::eRButtonUp, kAreaCentreX, kAreaCentreY);
  EXPECT_FALSE(GUICaptures());
  EXPECT_THAT(recorder->TakeHeard(), ElementsAre("Fire 1 (0.00, 0.00)", "Change 1 (0.00, 0.00)",
                                                 "MouseXMove 2 (2.30, -2.80)", "Change 4 (0.00, 0.00)"));
  // Given back: outside the container the viewport hears nothing more.
  MoveTo(kPanelX, kPanelY);
  EXPECT_THAT(recorder->TakeHeard(), IsEmpty());
  SendMouse(Mouse::eLButtonUp, kAreaCentreX, kAreaCentreY);
  EXPECT_THAT(recorder->TakeHeard(), ElementsAre("Fire 4 (0.00, 0.00)"));
  EXPECT_FALSE(GUICaptures());
  // A fresh press takes the mouse again.
  SendMouse(Mouse::eMButtonDown, kAreaCentreX, kAreaCentreY);
  EXPECT_TRUE(GUICaptures());
  SendMouse(Mouse::eMButtonUp, kAreaCentreX, kAreaCentreY);
  EXPECT_FALSE(GUICaptures());
  EXPECT_THAT(recorder->TakeHeard(), ElementsAre("Middle 1 (0.00, 0.00)", "Middle 4 (0.00, 0.00)"));
}

// The wheel's y is its notches over the container's height (100) times 20; it ends a drag, so
// the next move is a plain move though the button is still down.
TEST_F(PanelProcessors, TheWheelGivesItsAmountAndEndsTheDrag) {
  LoadPanel();
  Press(kAreaCentreX, kAreaCentreY);
  MoveTo(kAreaLeft + 50, kAreaCentreY);
  Wheel(kAreaCentreX, kAreaCentreY, 1.0f);
  Wheel(kAreaCentreX, kAreaCentreY, -2.0f);
  MoveTo(kAreaLeft + 50, kAreaCentreY);
  EXPECT_THAT(recorder->TakeHeard(),
              ElementsAre("Fire 1 (0.00, 0.00)", "MouseXMove 2 (-0.50, 0.00)", "MouseWheel 2 (0.00, 0.20)",
                          "MouseWheel 2 (0.00, -0.40)", "MouseXMove 0 (-0.50, 0.00)"));
  SendMouse(Mouse::eLButtonUp, kAreaCentreX, kAreaCentreY);
}

// While a viewport drags, every other viewport ignores the window's mouse; a panel taken away in
// the middle of a drag must not leave them deaf.
TEST_F(PanelProcessors, APanelTakenAwayDuringADragLeavesTheMouseToTheOtherViewports) {
  LoadPanel();
  Press(kAreaCentreX, kAreaCentreY);
  ASSERT_TRUE(Mirevo::CViewport::SomeViewportHoldsMouse());
  view = nullptr;
  viewport = nullptr;
  if (panel->GetParent() != nullptr) panel->GetParent()->RemoveSubGrob(panel);
  panel = nullptr;
  EXPECT_FALSE(Mirevo::CViewport::SomeViewportHoldsMouse());
}

// No grob of the panel can take the keyboard focus (neither processor answers "SetFocusMsg"), so
// the window manager gives keys to none of them: each key record is sent through the window layer,
// which fills the keyboard message grob, and its message is handed to the container by name, as
// the window manager hands it to the grob with the focus.
TEST_F(PanelProcessors, KeysBecomeKeyPressedEventsWithTheirCharacter) {
  LoadPanel();
  As<Mirevo::IViewportEventListener>(view)->RegisterEvent(kKeyPressedId, kKeyPressedName);
  Voxadel::IGrob* area = Find("ViewportArea");
  const Long keyboardGrob = static_cast<Long>(events->GetKeybdMessageGrob()->GetInstanceID());
  struct Step {
    Long type;
    Byte key;
    const char* message;
  };
  const Step steps[] = {{Keyboard::eKeyDown, 'A', "KeyDownMsg"},
                        {Keyboard::eKeyUp, 'A', "KeyUpMsg"},
                        {Keyboard::eCharacter, 'a', "CharEntryMsg"}};
  for (const Step& step : steps) {
    SendKey(step.type, step.key);
    area->Invoke(step.message, keyboardGrob);
  }
  EXPECT_THAT(recorder->TakeHeard(), ElementsAre("KeyPressed 1 'A'", "KeyPressed 4 'A'"));
}

// ---- The panel's buttons ----

// Only the exact names act; the push button is renamed for each row and clicked, the group's
// items are clicked in turn.
TEST_F(PanelProcessors, APanelButtonSetsTheModeItsExactNameSays) {
  struct Row {
    const char* name;
    int groupItem;  // -1: the push button, renamed
    ViewportMode mode, secondary;
  };
  const Row rows[] = {
      {"PanelViewportBtnOrbit", -1, Mirevo::eModeOrbit, Mirevo::eModeNone},
      {"PanelViewportBtnPan", -1, Mirevo::eModePan, Mirevo::eModeNone},
      {"PanelViewportBtnZoomRegion", -1, Mirevo::eModeZoomRectangle, Mirevo::eModeNone},
      {"PanelViewportBtnZoom", -1, Mirevo::eModeZoom, Mirevo::eModeNone},
      {"PanelViewportBtnPanR", -1, Mirevo::eModeNone, Mirevo::eModePan},
      {"PanelViewportBtnZoomR", -1, Mirevo::eModeNone, Mirevo::eModeZoom},
      {"PanelViewportBtnCenter", -1, Mirevo::eModeNone, Mirevo::eModeNone},
      {"PanelViewportBtnZoomRegio", -1, Mirevo::eModeNone, Mirevo::eModeNone},
      {"panelviewportbtnpan", -1, Mirevo::eModeNone, Mirevo::eModeNone},
      {"PanelViewportBtnPan ", -1, Mirevo::eModeNone, Mirevo::eModeNone},
      {"SelectViewportPanel", 0, Mirevo::eModeSelection, Mirevo::eModeNone},
      {"OrbitViewportPanelR", 1, Mirevo::eModeNone, Mirevo::eModeOrbit},
      {"ZoomRectangleViewportPanelR", 2, Mirevo::eModeNone, Mirevo::eModeZoomRectangle},
  };
  LoadPanel();
  Voxadel::IGrob* button = Find("Button");
  ASSERT_NE(button, nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClearModes();
    if (row.groupItem < 0) {
      button->SetInstanceName(row.name);
      Click(kButtonX, kButtonY);
    } else {
      Click(kFirstItemX, kFirstItemY + row.groupItem * kItemStep);
    }
    EXPECT_EQ(Modes(), std::make_pair(row.mode, row.secondary));
  }
}

// The centre button frames the scene: a box off the view's middle comes to it.
TEST_F(PanelProcessors, TheCentreButtonFramesTheScene) {
  LoadPanel();
  AutoPtr<SceneGraphTesting::CHullContent> content = SceneGraphTesting::Made<SceneGraphTesting::CHullContent>();
  content->hull->box = Math::CAABBox({6, 3, -1}, {10, 5, 1});
  AutoPtr<Mirevo::ISceneGraphNode> node(kernel.CreateObject("Mirevo::CSceneGraphNode"));
  ASSERT_NE(node, nullptr);
  node->SetContent(content);
  viewport->GetSceneRoot()->AddChild(node);
  Math::CPoint2f seen;
  viewport->GetCamera()->GetProjectedPoint({8, 4, 0}, seen);
  ASSERT_GT(std::abs(seen.x) + std::abs(seen.y), 0.1f);

  Find("Button")->SetInstanceName("PanelViewportBtnCenter");
  Click(kButtonX, kButtonY);
  viewport->GetCamera()->GetProjectedPoint({8, 4, 0}, seen);
  EXPECT_NEAR(seen.x, 0.0f, 1e-4f);
  EXPECT_NEAR(seen.y, 0.0f, 1e-4f);
}

// A disabled panel takes no button, whether clicked or chosen in the group by a program.
TEST_F(PanelProcessors, ADisabledPanelTakesNoButton) {
  LoadPanel();
  Find("Button")->SetInstanceName("PanelViewportBtnPan");
  Voxadel::IGrob* group = Find("Modes");
  ClearModes();
  panel->SetProperty("LocalState.bDisabled", true);
  Click(kButtonX, kButtonY);
  group->SetProperty("SelectionData.iSelectedItem", Long(0));
  EXPECT_EQ(Modes(), std::make_pair(Mirevo::eModeNone, Mirevo::eModeNone));

  panel->SetProperty("LocalState.bDisabled", false);
  group->SetProperty("SelectionData.iSelectedItem", Long(1));
  EXPECT_EQ(Modes(), std::make_pair(Mirevo::eModeNone, Mirevo::eModeOrbit));
}

// The panel's first container holds no viewport: the buttons find none and do nothing.
TEST_F(PanelProcessors, APanelWhoseFirstContainerHoldsNoViewportIgnoresItsButtons) {
  LoadPanel(true);
  Find("Button")->SetInstanceName("PanelViewportBtnPan");
  ClearModes();
  Click(kButtonX, kButtonY);
  Click(kFirstItemX, kFirstItemY);
  EXPECT_EQ(Modes(), std::make_pair(Mirevo::eModeNone, Mirevo::eModeNone));
  // The viewport itself still takes the mouse.
  Click(kAreaCentreX, kAreaCentreY);
  EXPECT_THAT(recorder->TakeHeard(), ElementsAre("Fire 1 (0.00, 0.00)", "Fire 4 (0.00, 0.00)"));
}

// ---- Connection ----

// A grob whose notifier offers only some of a grob's slots.
class CPartialSlotsGrob : public Voxadel::CBaseGrob {
public:
  explicit CPartialSlotsGrob(const std::vector<const char*>& slots) : notifier(Make<Core::CBaseNotifier>()) {
    for (const char* slot : slots) notifier->CreateNotifySlot(slot);
  }
  ICommon* GetInterface(Long id) override {
    if (id == Core::INotifier::iid) return static_cast<Core::INotifier*>(notifier.Get());
    return CBaseGrob::GetInterface(id);
  }
  AutoPtr<Core::CBaseNotifier> notifier;
};

TEST_F(PanelProcessors, AGrobWithoutSetPropOrRemPropIsRefusedNamingItAndKeepsNoListener) {
  struct Row {
    std::vector<const char*> slots;
    const char* missing;
  };
  const Row rows[] = {{{}, "SetProp"}, {{"RemProp"}, "SetProp"}, {{"SetProp"}, "RemProp"}};
  for (const char* className : {"Mirevo::CViewportContainerProcessor", "Mirevo::CViewportBaseEventProcessor"}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(className) + " without " + row.missing);
      AutoPtr<CPartialSlotsGrob> grob = Make<CPartialSlotsGrob>(row.slots);
      grob->SetInstanceName("Odd");
      AutoPtr<Voxadel::IGrobConnectable> processor = kernel.CreateObject(className);
      ASSERT_NE(processor, nullptr);
      EXPECT_EQ(ErrorOf([&] { processor->ConnectToGrob(grob); }),
                std::string("EventProcessor can't get the ") + row.missing + " slot in grob #" +
                    std::to_string(grob->GetInstanceID()) + " \"Odd\".");
      for (const char* slot : row.slots) {
        ULong handle = 0;
        EXPECT_FALSE(grob->notifier->IsConnected(slot, As<Core::INotifyListener>(processor), handle)) << slot;
      }
      EXPECT_EQ(processor->GetConnectedGrob(), nullptr);
    }
  }
}

}  // namespace
