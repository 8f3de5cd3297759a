// The delete-section modifier's panel under the shipped window manager, with the GUI, the viewport
// library and this plug-in registered as the program registers them: the panel files of the mold
// modifiers load; the modifier builds its panel once, shows and hides it in the left column, hangs
// the pipeline's scene node under a real viewport and lets switched-off sections be picked; clicks
// on the panel's buttons reach the modifier through the panel's base event processor; a failure
// inside a click is logged and ends that click only.
#include <gmock/gmock.h>

#include <dlfcn.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ErrorHandler.h"
#include "GarmentPluginsFolder.h"
#include "Mirevo/IActionManager.h"
#include "Mirevo/IDeleteSectionModifier.h"
#include "Mirevo/IMold.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IViewport.h"
#include "MoldFiles.h"
#include "MoldLines.h"
#include "WindowManagerFixtures.h"
#include "Wexel/IEventProcessor.h"
#include "deletesection/DeleteSectionModifier.h"
#include "modifiers/ActionRecording.h"

using namespace WexelTesting;
using Mouse = Kelm::CMouseMsgNotificationInfo;

namespace {

namespace fs = std::filesystem;

using Sections = std::vector<std::uint16_t>;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* kPipelineFolder = "Dat/GUI/Grobs/Instances/Pipeline";
constexpr const char* kActionManagerKey = "Mirevo.ActionManager";
constexpr ULong kDeleteSectionClass = 880433;
constexpr ULong kMoldClass = 309723;
constexpr ULong kSceneNodeClass = 692383;
constexpr ULong kBaseEventProcessorClass = 808045;
constexpr const char* kToolsKernelFile = "Dat/Grobs/Instances/Tools/MirevoToolsKernel.Grob.qxx";

// An undo history that keeps the actions it is given, or refuses them when told to.
class CPanelHistory : public CObject<CBaseObject, Mirevo::IActionManager> {
public:
  const char* GetName() override { return "PanelHistory"; }
  Long AddAction(Mirevo::IAction* action) override {
    if (refuse) Raise("The history takes no more actions.");
    actions.emplace_back(action);
    return 0;
  }
  bool Undo() override { return false; }
  bool Redo() override { return false; }
  Mirevo::IAction* GetUndoAction() override { return nullptr; }

  std::vector<AutoPtr<Mirevo::IAction>> actions;
  bool refuse = false;
};

std::string NameOf(Voxadel::IGrob* grob) { return grob != nullptr ? grob->GetInstanceName() : "(none)"; }

ULong BehaviourId(Voxadel::IGrob* grob, const char* property) {
  ICommon* behaviour = grob != nullptr ? grob->GetConnectedObject(property) : nullptr;
  return behaviour != nullptr ? behaviour->GetImplID() : 0;
}

std::string BehaviourName(Voxadel::IGrob* grob) {
  auto* behaviour = grob != nullptr ? dynamic_cast<CSimpleBaseObject*>(grob->GetConnectedObject("soEventProcessor")) : nullptr;
  return behaviour != nullptr ? behaviour->GetName() : "(none)";
}

class DeleteSectionPanelTest : public WindowManagerTest {
protected:
  using Modifier = Mirevo::CDeleteSectionModifier;

  void SetUp() override {
    WindowManagerTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterPlugins();
    // The tools kernel first, as the root process loads it: viewports find it.
    toolsKernel = Load(kToolsKernelFile, "ToolsKernel");
    ASSERT_NE(toolsKernel, nullptr);
    LoadWindowManager();
    if (HasFatalFailure()) return;
    history = Make<CPanelHistory>();
    Config().AddPropertyObject(kActionManagerKey, static_cast<Mirevo::IActionManager*>(history.Get()));
    LoadMold();
    viewport = AutoPtr<Mirevo::IViewport>(kernel.CreateObject("Mirevo::CViewport"));
    ASSERT_NE(viewport.Get(), nullptr);
    sceneNode = AutoPtr<Mirevo::ISceneGraphNode>(kernel.CreateObject(kSceneNodeClass));
    ASSERT_NE(sceneNode.Get(), nullptr);
    modifier = Added();
  }
  void TearDown() override {
    if (modifier != nullptr) modifier->Destroy();
    modifier = nullptr;
    sceneNode = nullptr;
    viewport = nullptr;
    lines = nullptr;
    mold = nullptr;
    history = nullptr;
    if (Config().ExistProperty(kActionManagerKey)) Config().RemoveProperty(kActionManagerKey);
    toolsKernel = nullptr;
    WindowManagerTest::TearDown();
  }

  // The viewport library and this plug-in from a folder of their own, as the program loads them.
  void RegisterPlugins() { GarmentTesting::RegisterGarmentPlugins(kernel, root); }
  void LoadMold() {
    fs::create_directories(fs::path(Data()) / "Molds/Small");
    ASSERT_TRUE(MoldFiles::WriteMoldFolder(Data() + "/Molds/Small/Small", MoldFiles::MakeTorsoMold({4, 4, 2, 3})));
    mold = AutoPtr<Mirevo::IMold>(kernel.CreateObject(kMoldClass));
    ASSERT_NE(mold.Get(), nullptr);
    ASSERT_TRUE(mold->Load("Molds/Small/Small"));
    lines = GarmentTesting::MoldLines(*mold);
    ASSERT_NE(lines.Get(), nullptr);
  }
  // As the pipeline adds it and the host gives it the window manager and the viewport.
  AutoPtr<Modifier> Added() {
    AutoPtr<Mirevo::IDeleteSectionModifier> made(kernel.CreateObject(kDeleteSectionClass));
    EXPECT_NE(made.Get(), nullptr);
    made->SetMold(mold);
    made->SetSceneNode(sceneNode);
    if (Mirevo::IActionManager* found = Mirevo::FindActionManager()) made->SetActionManager(found);
    made->Create();
    made->SetEnvironment(windowManagerGrob, viewport);
    return AutoPtr<Modifier>(static_cast<Modifier*>(made.Get()));
  }

  // The panels on the screen, by name.
  std::vector<std::string> ScreenPanels() {
    std::vector<std::string> names;
    for (ULong i = 0; i < wmContainer->GetNumSubGrobs(); ++i) {
      Voxadel::IGrob* child = wmContainer->GetSubGrob(i);
      if (NameOf(child) != "Tooltip") names.push_back(NameOf(child));
    }
    return names;
  }
  Voxadel::IGrob* Panel() { return manager->GetGrobByInstanceID(PanelId()); }
  ULong PanelId() {
    for (ULong i = 0; i < wmContainer->GetNumSubGrobs(); ++i) {
      if (NameOf(wmContainer->GetSubGrob(i)) == Modifier::kPanelInstance) return wmContainer->GetSubGrob(i)->GetInstanceID();
    }
    return 0;
  }
  Voxadel::IGrob* Control(const char* name) {
    Voxadel::IGrob* panel = Panel();
    for (ULong i = 0; panel != nullptr && i < ContainerOf(panel)->GetNumSubGrobs(); ++i) {
      if (NameOf(Child(panel, i)) == name) return Child(panel, i);
    }
    return nullptr;
  }

  void SendMouse(Long type, Long x, Long y) {
    windowMouse.type = type;
    windowMouse.x = x;
    windowMouse.y = y;
    kelm->Send(windowMouse);
  }
  // A click in the middle of the button, as the window layer sends it.
  void ClickButton(const char* name) {
    Voxadel::IGrob* button = Control(name);
    ASSERT_NE(button, nullptr) << name;
    const auto panelAt = Value<Math::CPoint3f>(Panel(), "p3Position");
    const auto buttonAt = Value<Math::CPoint3f>(button, "p3Position");
    const Long x = static_cast<Long>(panelAt.x + buttonAt.x + Value<float>(button, "fWidth") / 2);
    const Long y = static_cast<Long>(panelAt.y + buttonAt.y + Value<float>(button, "fHeight") / 2);
    for (Long type : {Mouse::eMouseMove, Mouse::eLButtonDown, Mouse::eLButtonUp}) SendMouse(type, x, y);
  }

  void Select(const Sections& sections) {
    for (std::uint16_t s : sections) lines->SelectLine(s, true);
  }
  Sections Selected() {
    Sections selected;
    for (std::uint16_t k = 0; k < mold->GetNumSelectedSections(); ++k) selected.push_back(mold->GetSelectedSection(k));
    return selected;
  }
  Sections Off() {
    Sections off;
    for (std::uint16_t s = 0; s < mold->GetNumSections(); ++s) {
      if (!mold->GetSection(s)->GetState()) off.push_back(s);
    }
    return off;
  }
  bool Holds(Mirevo::ISceneGraphNode* parent, Mirevo::ISceneGraphNode* child) {
    for (ULong i = 0; i < parent->GetNumChildren(); ++i) {
      if (parent->GetChild(i) == child) return true;
    }
    return false;
  }

  AutoPtr<Voxadel::IGrob> toolsKernel;
  AutoPtr<CPanelHistory> history;
  AutoPtr<Mirevo::IMold> mold;
  AutoPtr<Mirevo::ILineCollection> lines;
  AutoPtr<Mirevo::IViewport> viewport;
  AutoPtr<Mirevo::ISceneGraphNode> sceneNode;
  AutoPtr<Modifier> modifier;
  Mouse windowMouse;
};

// ---- The files ----

// Every panel file of the mold modifiers loads under the window manager with the three libraries
// registered; the delete-section and shift panels are among them.
TEST_F(DeleteSectionPanelTest, EveryMoldModifierPanelFileLoads) {
  const fs::path shipped = SHIPPED_DATA_DIR;
  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(shipped / kPipelineFolder)) {
    if (!IsGrobFile(entry)) continue;
    const fs::path relative = fs::relative(entry.path(), shipped);
    files.insert(relative.generic_string());
    EXPECT_EQ(ErrorOf([&] { LoadShipped(relative); }), "<no error>") << relative;
  }
  EXPECT_THAT(files, ::testing::Contains(std::string(Modifier::kPanelFile)));
  EXPECT_THAT(files, ::testing::Contains(std::string("Dat/GUI/Grobs/Instances/Pipeline/ShiftModifierPanel.Grob.qxx")));
  EXPECT_EQ(ErrorOf([&] { DrawFrame(); }), "<no error>");
}

// The panel: a panel container in the left column under the modifier list, its widget base and the
// base event processor beside it, taking clicks; the three buttons, built on the shipped push
// button, are its own children; nothing drags it.
TEST_F(DeleteSectionPanelTest, ThePanelStandsInTheLeftColumnWithItsThreeButtonsAsItsOwnChildren) {
  modifier->Activate();
  Voxadel::IGrob* panel = Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(BehaviourId(panel, "soBaseEventProcessor"), kBaseEventProcessorClass);
  EXPECT_NE(As<Wexel::IEventProcessor>(panel->GetConnectedObject("soEventProcessor")), nullptr);
  EXPECT_TRUE(Value<bool>(panel, "LocalState.bSelectable"));
  const auto at = Value<Math::CPoint3f>(panel, "p3Position");
  const float width = Value<float>(panel, "fWidth");
  const float height = Value<float>(panel, "fHeight");
  EXPECT_GE(at.x, 0);
  EXPECT_LE(at.x + width, 300);
  EXPECT_GE(at.y, 192);
  EXPECT_LE(at.y + height, 768);
  const std::string pushButton = BehaviourName(Load("Dat/GUI/Grobs/Instances/Widgets/PushButton.Grob.qxx"));
  const std::string dragHandle = BehaviourName(Load("Dat/GUI/Grobs/Instances/Widgets/DragHandle.Grob.qxx"));
  ASSERT_NE(pushButton, dragHandle);
  for (const char* name : {"resetButton", "deleteButton", "restoreButton"}) {
    SCOPED_TRACE(name);
    Voxadel::IGrob* button = Control(name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(BehaviourName(button), pushButton);
    const auto place = Value<Math::CPoint3f>(button, "p3Position");
    EXPECT_GE(place.x, 0);
    EXPECT_LE(place.x + Value<float>(button, "fWidth"), width);
    EXPECT_GE(place.y, 0);
    EXPECT_LE(place.y + Value<float>(button, "fHeight"), height);
  }
  for (ULong i = 0; i < ContainerOf(panel)->GetNumSubGrobs(); ++i) {
    EXPECT_NE(BehaviourName(Child(panel, i)), dragHandle) << NameOf(Child(panel, i));
  }
}

// ---- Activation ----

// The first activation builds the panel; each shows it, hangs the scene node under the viewport's
// navigation node in selection mode and lets switched-off sections be picked; deactivating takes
// panel and node away and leaves the picking as it is. The panel is built once and serves again.
TEST_F(DeleteSectionPanelTest, ActivationShowsThePanelAndDeactivationHidesIt) {
  mold->SetPickAllSections(false);
  viewport->SetViewportMode(Mirevo::eModeOrbit);
  modifier->Activate();
  EXPECT_THAT(ScreenPanels(), ::testing::Contains(std::string(Modifier::kPanelInstance)));
  const ULong first = PanelId();
  ASSERT_NE(first, 0u);
  EXPECT_TRUE(Panel()->ExistMessage("ButtonUp"));
  EXPECT_EQ(viewport->GetViewportMode(), Mirevo::eModeSelection);
  EXPECT_TRUE(Holds(viewport->GetNavigationNode(), sceneNode));
  EXPECT_TRUE(lines->GetSelectAny());

  modifier->Deactivate();
  EXPECT_EQ(PanelId(), 0u);
  EXPECT_FALSE(Holds(viewport->GetNavigationNode(), sceneNode));
  EXPECT_TRUE(lines->GetSelectAny());

  modifier->Activate();
  EXPECT_EQ(PanelId(), first);
  Select({2});
  ClickButton("deleteButton");
  EXPECT_EQ(Off(), (Sections{2}));
  EXPECT_EQ(history->actions.size(), 1u) << "the panel hears the modifier once";
}

// Destroy takes the modifier's behaviour off the panel: its buttons reach nothing after.
TEST_F(DeleteSectionPanelTest, DestroyTakesTheModifierOffThePanel) {
  modifier->Activate();
  Voxadel::IGrob* panel = Panel();
  ASSERT_NE(panel, nullptr);
  modifier->Destroy();
  EXPECT_FALSE(panel->ExistMessage("ButtonUp"));
  Select({2});
  ClickButton("deleteButton");
  EXPECT_THAT(Off(), IsEmpty());
}

// ---- Clicks ----

// Each button does what its name says, through the window manager's routing, and the selection is
// cleared after each.
TEST_F(DeleteSectionPanelTest, TheButtonsDeleteRestoreAndResetThroughTheirClicks) {
  modifier->Activate();
  Select({3, 5});
  ClickButton("deleteButton");
  EXPECT_EQ(Off(), (Sections{3, 5}));
  EXPECT_THAT(Selected(), IsEmpty());

  Select({5});
  ClickButton("restoreButton");
  EXPECT_EQ(Off(), (Sections{3}));
  EXPECT_THAT(Selected(), IsEmpty());

  Select({1});
  ClickButton("deleteButton");
  ClickButton("resetButton");
  EXPECT_THAT(Off(), IsEmpty());
  EXPECT_EQ(history->actions.size(), 4u);
}

// While the panel is disabled, its messages are dropped whole.
TEST_F(DeleteSectionPanelTest, ADisabledPanelsMessagesAreDropped) {
  modifier->Activate();
  Select({2});
  Panel()->SetProperty("LocalState.bDisabled", true);
  Panel()->Invoke("ButtonUp", static_cast<Long>(Control("deleteButton")->GetInstanceID()));
  EXPECT_THAT(Off(), IsEmpty());
  EXPECT_THAT(Selected(), ElementsAre(2));
  EXPECT_THAT(history->actions, IsEmpty());
}

// A failure inside a click is logged, ends that click only and leaves the program running: the
// selection is still cleared, and the next click works.
TEST_F(DeleteSectionPanelTest, AFailureInsideAClickIsLoggedAndEndsThatClickOnly) {
  modifier->Activate();
  history->refuse = true;
  Select({2});
  logger.lines.clear();
  EXPECT_EQ(ErrorOf([&] { ClickButton("deleteButton"); }), "<no error>");
  EXPECT_THAT(logger.lines, ::testing::Contains(::testing::AllOf(HasSubstr("deleteButton"), HasSubstr("takes no more actions"))));
  EXPECT_THAT(Selected(), IsEmpty());

  history->refuse = false;
  Select({4});
  ClickButton("deleteButton");
  EXPECT_THAT(history->actions, ::testing::SizeIs(1));
  EXPECT_THAT(Off(), ::testing::Contains(4));
}

}  // namespace
