// The tool factories: loaded from their shipped files, driven by a real viewport's mouse slots and
// by the loosening slots, their activation rules, their connection to one notifier at a time and
// the texts they raise for a notifier that lacks a slot.
#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Kelm/KelmNotifications.h"
#include "Mirevo/BaseToolsFactory.h"
#include "Mirevo/ILooseTool.h"
#include "Mirevo/IToolAction.h"
#include "Mirevo/IToolsFactory.h"
#include "Mirevo/ViewportNotificationInfo.h"
#include "VirtualFileSystem.h"
#include "grob/ViewportFixture.h"
#include "grob/ToolSlotLog.h"
#include "tools/factories/SlotToolsFactory.h"

using namespace Varnoth;
using namespace ViewportTesting;
using Kelm::CMouseMsgNotificationInfo;
using Mirevo::ITool;
using Mirevo::IToolsFactory;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

using Log = std::vector<std::string>;

// A tool of any kind that writes down each call it gets as "<name> <call>". As a mouse tool it also
// notes the class id of each record it is handed.
class CRecordingTool : public CObject<CBaseObject, Mirevo::ILooseTool, Mirevo::IToolAction> {
public:
  // The log is held by reference and must outlive the tool. The fixture passes its one log to all
  // five tools, so calls on different tools end up in one sequence and their order across tools
  // can be checked.
  CRecordingTool(std::string name, std::string toolsID, Log& log)
      : m_name(std::move(name)), m_toolsID(std::move(toolsID)), m_log(log) {}
  const char* GetName() override { return "RecordingTool"; }
  // The ITool pointer is produced here by an explicit cast, and all other ids are left to CObject.
  ICommon* GetInterface(Long iid) override {
    if (iid == ITool::iid) return static_cast<ITool*>(this);
    return CObject::GetInterface(iid);
  }

  const char* GetToolID() override { return m_toolsID.c_str(); }
  const char* GetToolName() override { return m_name.c_str(); }
  // Keeps a plain pointer to the factory without taking a reference. ChoosingTheActiveTool
  // compares it with the factory that made the choice.
  void InitializeTool(IToolsFactory* factory) override {
    Note("InitializeTool");
    initializedBy = factory;
  }
  void FinalizeTool() override { Note("FinalizeTool"); }
  Voxadel::IGrobContainer* GetGUIPanel() override { return nullptr; }
  void SetGUIPanel(Voxadel::IGrobContainer*) override {}
  Long GetToolOrder() override { return 0; }
  void GetConfigParameter(Long& parameter) override { parameter = 0; }
  void ActivateTool() override { Note("ActivateTool"); }

  void SetMold(Mirevo::IMold*) override {}
  void InitSelection(Core::CNotificationInfo* info) override { Note("InitSelection", info); }
  void MakeSectionLoosen(Core::CNotificationInfo* info) override { Note("MakeSectionLoosen", info); }
  void MakeSelectedSectionLoosen(Core::CNotificationInfo* info) override { Note("MakeSelectedSectionLoosen", info); }
  void Reset(Core::CNotificationInfo* info) override { Note("Reset", info); }

  void OnMouseDown(Core::CNotificationInfo* info) override { Note("OnMouseDown", info); }
  void OnMouseMove(Core::CNotificationInfo* info) override { Note("OnMouseMove", info); }
  void OnMouseUp(Core::CNotificationInfo* info) override { Note("OnMouseUp", info); }
  void OnReset(Core::CNotificationInfo* info) override { Note("OnReset", info); }
  // Writes nothing to the log, like SetMold and SetGUIPanel, so a factory calling one of these
  // leaves no trace in the expected call lists.
  void SetMode(Mirevo::ToolEditionMode) override {}

  IToolsFactory* initializedBy = nullptr;
  // Clearing the log leaves this list as it is, so over several sends it keeps growing and the
  // newest record is at the back.
  std::vector<ULong> recordClasses;  // of the records handed on, in order

private:
  void Note(const char* call) { m_log.push_back(m_name + " " + call); }
  // Logs the call like the short form, then stores the record's class id, or 0 when the call came
  // with a null record. The record itself is not kept, so it may live on the sender's stack.
  void Note(const char* call, Core::CNotificationInfo* info) {
    Note(call);
    recordClasses.push_back(info != nullptr ? info->m_uiCID : 0);
  }

  std::string m_name;
  std::string m_toolsID;
  Log& m_log;
};

// The tools kernel as a factory sees it: the tools given for each factory ID, in order.
class CTestToolsKernel : public CObject<CBaseObject, Mirevo::IToolsKernel> {
public:
  const char* GetName() override { return "TestToolsKernel"; }
  void InitKernel() override {}
  void ShutdownKernel() override {}
  // Answers 0 although tools are present. The map is read through GetNumToolInFactory and GetTool,
  // and the other queries give fixed empty answers.
  ULong GetNumFactories() override { return 0; }
  // Looks the ID up with find, so asking about an unknown factory answers 0 and adds no entry to
  // the map.
  ULong GetNumToolInFactory(const char* factoryID) override {
    const auto found = tools.find(factoryID);
    return found != tools.end() ? static_cast<ULong>(found->second.size()) : 0;
  }
  ULong GetNumToolInFactoryWithID(const char*, const char*) override { return 0; }
  IToolsFactory* GetToolFactory(const char*) override { return nullptr; }
  const char* GetToolFactoryID(ULong) override { return ""; }
  // Both lookups use at(), so an unknown factory ID or an index past the count throws instead of
  // handing out a bad pointer.
  ITool* GetTool(const char* factoryID, ULong index) override { return tools.at(factoryID).at(index); }
  ITool* GetToolID(const char*, const char*, ULong) override { return nullptr; }
  ITool* GetToolName(const char*, const char*, const char*) override { return nullptr; }
  void RegisterCursor(const char*, const char*, ULong, ULong) override {}
  void SetCursor(const char*) override {}
  void SetCursor(ULong) override {}

  // Holds plain pointers. The fixture's `tools` vector owns the objects, and the same five stand
  // under each factory ID.
  std::map<std::string, std::vector<ITool*>> tools;
};

// A notifier with the slots it is given; Send notifies one of them.
class CSlotNotifier : public Core::CBaseNotifier {
public:
  explicit CSlotNotifier(std::initializer_list<const char*> slots) {
    for (const char* slot : slots) CreateNotifySlot(slot);
  }
  const char* GetName() override { return "SlotNotifier"; }
  // A slot this notifier was not given is passed over silently. ExistSlot fills in the id that
  // NotifyListeners needs.
  void Send(const char* slot, Core::CNotificationInfo* info) {
    ULong id = 0;
    if (ExistSlot(slot, id)) NotifyListeners(id, info);
  }
};

// One factory class, its shipped file and what it says of itself.
struct FactoryKind {
  const char* className;
  ULong implID;
  // Not always the class name without its namespace: Mirevo::CLinesToolsFactory answers
  // "CLinesToolFactory", without the "s", while the node factory's two names agree.
  const char* name;  // GetName
  const char* factoryID;
  const char* toolsID;
};
const FactoryKind kLines{"Mirevo::CLinesToolsFactory", 24201, "CLinesToolFactory", "LinesToolsFactory", "LinesTools"};
const FactoryKind kLoose{"Mirevo::CLooseToolsFactory", 521180, "CLooseToolFactory", "LooseToolsFactory", "LooseTools"};
const FactoryKind kNode{"Mirevo::CNodeToolsFactory", 619416, "CNodeToolsFactory", "NodeToolsFactory",
                        "NodeEditionTools"};
const FactoryKind kMold{"Mirevo::CMoldToolsFactory", 732331, "CMoldToolFactory", "MoldToolsFactory", "MoldTools"};
// Copies of the four kinds, in ascending order of implID, which is also the order the category
// listing is expected to have.
const FactoryKind kEveryKind[] = {kLines, kLoose, kNode, kMold};

// The order matters: ANotifierLackingASlotRaisesItsTextAndGetsNoListener pairs the slot at each
// position with the text at the same position. The right button appears by its release alone.
const char* const kMouseSlots[] = {"VLeftDown", "VLeftUp", "VRightUp", "VMouseMove"};
// The third name stands here without the "s" that the panel in the loosening test puts after
// "Section". This is the spelling found in the factory's own text for a lacking slot.
const char* const kLooseSlots[] = {"InitSelection", "MakeSectionLoosen", "MakeSelectedSectionLoosen", "Reset"};

// The factory ID serves as both folder and file name, so kLines gives
// "Dat/Grobs/Instances/Tools/Factories/LinesToolsFactory/LinesToolsFactory.Grob.qxx".
std::string ShippedFile(const FactoryKind& kind) {
  return std::string("Dat/Grobs/Instances/Tools/Factories/") + kind.factoryID + "/" + kind.factoryID + ".Grob.qxx";
}

// Takes a null object and answers null for it, so a failed load or creation shows up as a failed
// check in the caller and not as a crash here.
IToolsFactory* FactoryOf(ICommon* object) {
  return object != nullptr ? static_cast<IToolsFactory*>(object->GetInterface(IToolsFactory::iid)) : nullptr;
}

// Every factory ID gets the same five tools of two tools IDs, a to e.
class ToolFactories : public ViewportFixture {
protected:
  static constexpr const char* kKernelKey = "Mirevo.Tools.mirevoToolsKernel";

  // The base set-up comes first because the kernel and the configuration are used right after it.
  // The test's tools kernel then takes the place of whatever stands under the key, before a test
  // loads its first factory.
  void SetUp() override {
    ViewportFixture::SetUp();
    kernel.GetVirtualFileSystem()->MountFileSystem(500, (std::string(DATA_DIR) + "/").c_str(), "./");
    if (Config().ExistProperty(kKernelKey)) Config().RemoveProperty(kKernelKey);
    Config().AddPropertyObject(kKernelKey, static_cast<Mirevo::IToolsKernel*>(toolsKernel.Get()));
    // Gives a, c and e the creation ID and b and d the edition ID. The two alternate so that the
    // position within a tools ID differs from the index in the factory: e is the third creation
    // tool but has index 4.
    const char* const ids[] = {"LineCreationTools", "LineEditionTools", "LineCreationTools", "LineEditionTools",
                               "LineCreationTools"};
    for (const char* name : {"a", "b", "c", "d", "e"})
      tools.push_back(recording::Made<CRecordingTool>(name, ids[tools.size()], log));
    for (const FactoryKind& kind : kEveryKind) {
      for (auto& tool : tools) toolsKernel->tools[kind.factoryID].push_back(static_cast<ITool*>(tool.Get()));
    }
  }
  // The factories go first, while the tools and the tools kernel they refer to are still alive as
  // members. ReleaseMouse then clears a capture left by a test that presses a button without
  // releasing it, as ASecondConnectLeavesNoListenerOnTheFirstNotifier does.
  void TearDown() override {
    factories.clear();
    CViewport::ReleaseMouse();
    ViewportFixture::TearDown();
  }

  // The shipped factory file loaded through the grob manager and registered with the tools.
  IToolsFactory* Load(const FactoryKind& kind) {
    AutoPtr<Voxadel::IGrob> grob;
    // The grob manager fills `grob`, which stays null if the file gives no object. FactoryOf then
    // answers null and the check below reports the class.
    grobManager->LoadInstance(grob, 0, ShippedFile(kind).c_str(), kind.factoryID, 0);
    IToolsFactory* factory = FactoryOf(grob);
    EXPECT_NE(factory, nullptr) << kind.className;
    // A fatal gtest assertion cannot be used in a function that returns a value, so the failure is
    // recorded above and null goes back to the caller.
    if (factory == nullptr) return nullptr;
    // The vector keeps the reference, so the plain pointer returned stays valid until TearDown.
    // Factories loaded earlier in the same test stay alive beside the new one.
    factories.push_back(grob);
    factory->InitFactory();
    return factory;
  }
  static Voxadel::IGrob* GrobOfFactory(IToolsFactory* factory) {
    return static_cast<Voxadel::IGrob*>(factory->GetInterface(Voxadel::IGrob::iid));
  }
  static Long ActiveToolProperty(IToolsFactory* factory) {
    // Starts at -2, which is neither an index nor the -1 that stands for no active tool, so a read
    // that leaves the value untouched cannot pass for a real answer.
    Long value = -2;
    EXPECT_TRUE(GrobOfFactory(factory)->GetProperty("Data.iActiveTool", value));
    return value;
  }
  static Core::INotifier* NotifierOf(Mirevo::CViewport* viewport) {
    return static_cast<Core::INotifier*>(GrobOf(viewport)->GetInterface(Core::INotifier::iid));
  }
  // The slots of `names` on which the factory listens.
  template <std::size_t N>
  static std::vector<std::string> ListenedSlots(Core::INotifier* notifier, IToolsFactory* factory,
                                                const char* const (&names)[N]) {
    // Slots know their listeners by the INotifyListener interface, so the factory is asked for
    // that pointer before the slots are searched for it.
    auto* listener = static_cast<Core::INotifyListener*>(factory->GetInterface(Core::INotifyListener::iid));
    std::vector<std::string> listened;
    // Keeps the order of `names`, so a factory listening on all of them gives a result equal to
    // the array itself. The handle is required by IsConnected and is not used further.
    for (const char* name : names) {
      ULong handle = 0;
      if (notifier->IsConnected(name, listener, handle)) listened.emplace_back(name);
    }
    return listened;
  }

  // A viewport listening to the window layer.
  Mirevo::CViewport* ConnectedViewport() {
    // MakeViewport alone gives a viewport that window messages do not reach. Tests that send mouse
    // messages need this method, while those that just look at listeners can do without Connect.
    Mirevo::CViewport* viewport = MakeViewport();
    viewport->Connect();
    return viewport;
  }
  // Sends one message through the window layer. By default it lies in the middle of the window,
  // and the height is the middle for all messages.
  void Mouse(Long type, Long x = kWindowWidth / 2) {
    CMouseMsgNotificationInfo mouse;
    mouse.type = type;
    mouse.x = x;
    mouse.y = kWindowHeight / 2;
    kelm->Send(mouse);
  }
  // A left click with a move between press and release, then a right click.
  void ClickMoveAndRightClick() {
    // The move and the release share a place ten pixels to the right of the press. The right press
    // adds no line to the expected calls, since the factories have a slot for the right release
    // alone.
    Mouse(CMouseMsgNotificationInfo::eLButtonDown);
    Mouse(CMouseMsgNotificationInfo::eMouseMove, kWindowWidth / 2 + 10);
    Mouse(CMouseMsgNotificationInfo::eLButtonUp, kWindowWidth / 2 + 10);
    Mouse(CMouseMsgNotificationInfo::eRButtonDown);
    Mouse(CMouseMsgNotificationInfo::eRButtonUp);
  }

  using CViewport = Mirevo::CViewport;

  // Declared before the tools because they hold a reference to it. Members are destroyed in
  // reverse order, so the log goes last of these four.
  Log log;
  AutoPtr<CTestToolsKernel> toolsKernel = recording::Made<CTestToolsKernel>();
  std::vector<AutoPtr<CRecordingTool>> tools;
  std::vector<AutoPtr<Voxadel::IGrob>> factories;
};

// ---------------------------------------------------------------------------------------------------
// The classes and their files

TEST_F(ToolFactories, EachFactoryIsMadeByNameAndByClassIdAndListedInItsCategory) {
  const std::vector<ULong> listed = ClassesInCategory(kernel, "MirevoTools");
  EXPECT_THAT(listed, ElementsAre(24201u, 521180u, 619416u, 732331u));
  for (const FactoryKind& kind : kEveryKind) {
    SCOPED_TRACE(kind.className);
    // Makes the class twice, once from its name and once from its class id, and puts both objects
    // through the same checks.
    for (AutoPtr<ICommon> made : {kernel.CreateObject(kind.className), kernel.CreateObject(kind.implID)}) {
      ASSERT_NE(made.Get(), nullptr);
      EXPECT_EQ(made->GetImplID(), kind.implID);
      EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(made.Get())->GetName(), kind.name);
      IToolsFactory* factory = FactoryOf(made);
      ASSERT_NE(factory, nullptr);
      EXPECT_STREQ(factory->GetFactoryID(), kind.factoryID);
      EXPECT_STREQ(factory->GetToolsID(), kind.toolsID);
    }
  }
}

TEST_F(ToolFactories, ShippedFilesLoadAsFactoriesNamedAfterTheirClassWithNoToolActive) {
  for (const FactoryKind& kind : kEveryKind) {
    SCOPED_TRACE(kind.className);
    IToolsFactory* factory = Load(kind);
    ASSERT_NE(factory, nullptr);
    std::string name;
    EXPECT_TRUE(GrobOfFactory(factory)->GetProperty("sName", name));
    EXPECT_EQ(name, kind.name);
    EXPECT_EQ(ActiveToolProperty(factory), -1);
    EXPECT_EQ(factory->GetActiveTool(), nullptr);
    ASSERT_EQ(factory->GetNumRegisteredTools(), 5u);
    // Index 4 is the last of the five tools, so this also shows that they were registered in the
    // order in which the tools kernel gives them.
    EXPECT_EQ(factory->GetTool(4), static_cast<ITool*>(tools[4].Get()));
  }
  EXPECT_THAT(log, IsEmpty()) << "loading and registering activate nothing";
}

// A choice recorded in the file is read back, but no tool becomes active from it.
TEST_F(ToolFactories, InitReadsTheRecordedChoiceWithoutActivatingATool) {
  AutoPtr<Voxadel::IGrob> grob = kernel.CreateObject(kLines.className);
  // The property must exist before Init runs, since that is where the recorded choice is read.
  grob->AddProperty("Data.iActiveTool", "", Long(2), kMode);
  ASSERT_EQ(ErrorOf([&] { grob->Init(); }), "<no error>");
  auto* factory = dynamic_cast<Mirevo::CBaseToolsFactory*>(FactoryOf(grob));
  ASSERT_NE(factory, nullptr);
  factory->InitFactory();
  // Index and tool are kept apart: after InitFactory there is a tool c at index 2, yet the active
  // tool stays null and c gets no call until something calls SetActiveTool.
  EXPECT_EQ(factory->GetActiveIndex(), 2);
  EXPECT_EQ(factory->GetActiveTool(), nullptr);
  EXPECT_THAT(log, IsEmpty());
}

// ---------------------------------------------------------------------------------------------------
// Driven by a viewport

struct MouseCase {
  const FactoryKind* kind;
  std::vector<std::string> heard;  // by the active tool b
};

class MouseFactories : public ToolFactories, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MouseFactories, AViewportsPressMoveReleaseAndRightReleaseReachTheActiveTool) {
  IToolsFactory* factory = Load(*GetParam().kind);
  ASSERT_NE(factory, nullptr);
  CViewport* viewport = ConnectedViewport();
  // Connect must come before the choice of tool, because connecting resets the active tool.
  factory->Connect(NotifierOf(viewport));
  factory->SetActiveTool(ULong(1));
  // Drops the activation and initialisation lines, leaving just what the mouse messages cause.
  log.clear();
  ClickMoveAndRightClick();
  EXPECT_THAT(log, ElementsAreArray(GetParam().heard));
  // The activation calls carry no record, so the list holds mouse records alone. Each would accept
  // an empty list, but the log check above already requires several calls.
  EXPECT_THAT(tools[1]->recordClasses,
              ::testing::Each(Mirevo::CViewportNotificationInfo::CID)) << "the viewport's own records, passed on";
}

INSTANTIATE_TEST_SUITE_P(, MouseFactories,
                         ::testing::Values(MouseCase{&kLines, {"b OnMouseDown", "b OnMouseMove", "b OnMouseUp", "b OnReset"}},
                                           MouseCase{&kNode, {"b OnMouseDown", "b OnMouseMove", "b OnMouseUp", "b OnReset"}},
                                           // A right-button release reaches no mold tool.
                                           MouseCase{&kMold, {"b OnMouseDown", "b OnMouseMove", "b OnMouseUp"}}),
                         [](const auto& info) { return std::string(info.param.kind->factoryID); });

// The lines and mold factories forget the tool at a reset; the node factory still drives the last one.
TEST_F(ToolFactories, AfterAResetOnlyTheNodeFactoryStillDrivesTheLastTool) {
  struct Case {
    const FactoryKind* kind;
    bool stillReached;
  } cases[] = {{&kLines, false}, {&kMold, false}, {&kNode, true}};
  // One viewport serves all three cases, which is why each factory disconnects at the end of its
  // turn: a press then reaches a single factory.
  CViewport* viewport = ConnectedViewport();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->className);
    IToolsFactory* factory = Load(*c.kind);
    factory->Connect(NotifierOf(viewport));
    // The cast is needed for 0: a plain 0 converts equally well to a number and to a null ITool
    // pointer, and SetActiveTool takes either, so the call would be ambiguous.
    factory->SetActiveTool(ULong(0));
    factory->ResetActiveTool();
    // Drops the choice and the FinalizeTool of the reset, so that an empty log means the mouse
    // reached no tool.
    log.clear();
    Mouse(CMouseMsgNotificationInfo::eLButtonDown);
    Mouse(CMouseMsgNotificationInfo::eLButtonUp);
    const Log reached = c.stillReached ? Log{"a OnMouseDown", "a OnMouseUp"} : Log{};
    EXPECT_EQ(log, reached);
    factory->Disconnect();
  }
}

// ---------------------------------------------------------------------------------------------------
// The loosening slots

TEST_F(ToolFactories, TheLooseSlotsReachTheActiveToolByTheirFirstEightCharacters) {
  // Eight characters are enough to tell the two long names apart: "MakeSect" and "MakeSele" differ
  // at the seventh. "Reset" is shorter than eight and has to match as it stands.
  struct Case {
    const char* slot;
    const char* call;
  } cases[] = {{"InitSelection", "InitSelection"},
               {"MakeSectionLoosen", "MakeSectionLoosen"},
               {"MakeSelectedSectionsLoosen", "MakeSelectedSectionLoosen"},
               {"Reset", "Reset"}};
  // The panel names its third slot with an extra "s"; only eight characters count.
  auto panel = recording::Made<CSlotNotifier>(
      std::initializer_list<const char*>{"InitSelection", "MakeSectionLoosen", "MakeSelectedSectionsLoosen", "Reset"});
  IToolsFactory* factory = Load(kLoose);
  factory->Connect(panel);
  factory->SetActiveTool(ULong(2));
  // The second pass chooses no tool again. It resets once per slot and expects c to be called as
  // before, so repeated resets must not make the factory forget it either.
  for (bool afterReset : {false, true}) {
    if (afterReset) factory->ResetActiveTool();  // the loose factory keeps the last tool
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.slot) + (afterReset ? " after a reset" : ""));
      log.clear();
      // The class id 1234 is made up for the test. Finding it again in the tool shows that the
      // loose factory does not look at the record's class before passing it on.
      Core::CNotificationInfo record{1234};
      panel->Send(c.slot, &record);
      EXPECT_THAT(log, ElementsAre(std::string("c ") + c.call));
      EXPECT_EQ(tools[2]->recordClasses.back(), 1234u) << "the record is passed on unchecked";
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Choosing the active tool

struct ChoiceCase {
  const char* label;
  std::function<void(IToolsFactory&, std::vector<AutoPtr<CRecordingTool>>&)> before;  // not logged
  std::function<void(IToolsFactory&, std::vector<AutoPtr<CRecordingTool>>&)> step;
  std::vector<std::string> calls;
  // The tools a to e have the indexes 0 to 4, and -1 means that none is active. Checked besides
  // the tool's name, because property and tool are separate and could drift apart.
  Long activeIndex;  // "Data.iActiveTool" afterwards
  const char* activeTool;  // by name, or null
};

ITool* Tool(std::vector<AutoPtr<CRecordingTool>>& tools, std::size_t i) { return static_cast<ITool*>(tools[i].Get()); }

// Positions within a tools ID count from 0. Creation tools are a, c and e, so position 2 is e at
// index 4 and position 3 does not exist. Edition tools are b and d, so position 1 is d at index 3.
// Where a step should do nothing, b is made active beforehand, so a wrongful finalise or switch
// would show.
const ChoiceCase kChoices[] = {
    {"the first choice activates and initialises", [](auto&, auto&) {},
     [](IToolsFactory& f, auto&) { f.SetActiveTool(ULong(0)); }, {"a ActivateTool", "a InitializeTool"}, 0, "a"},
    {"the same index again activates and initialises again, without finalising",
     [](IToolsFactory& f, auto&) { f.SetActiveTool(ULong(0)); },
     [](IToolsFactory& f, auto&) { f.SetActiveTool(ULong(0)); }, {"a ActivateTool", "a InitializeTool"}, 0, "a"},
    {"switching finalises the earlier tool first", [](IToolsFactory& f, auto&) { f.SetActiveTool(ULong(0)); },
     [](IToolsFactory& f, auto&) { f.SetActiveTool(ULong(1)); },
     {"a FinalizeTool", "b ActivateTool", "b InitializeTool"}, 1, "b"},
    {"the third tool of a tools ID, whatever stands between", [](auto&, auto&) {},
     [](IToolsFactory& f, auto&) { f.SetActiveToolID("LineCreationTools", 2); },
     {"e ActivateTool", "e InitializeTool"}, 4, "e"},
    {"the second tool of the other tools ID", [](auto&, auto&) {},
     [](IToolsFactory& f, auto&) { f.SetActiveToolID("LineEditionTools", 1); },
     {"d ActivateTool", "d InitializeTool"}, 3, "d"},
    {"a tools ID with too few tools does nothing", [](IToolsFactory& f, auto&) { f.SetActiveTool(ULong(1)); },
     [](IToolsFactory& f, auto&) { f.SetActiveToolID("LineCreationTools", 3); }, {}, 1, "b"},
    {"a tool by its pointer", [](auto&, auto&) {},
     [](IToolsFactory& f, auto& t) { f.SetActiveTool(Tool(t, 3)); }, {"d ActivateTool", "d InitializeTool"}, 3, "d"},
    {"a tool of no factory does nothing", [](IToolsFactory& f, auto&) { f.SetActiveTool(ULong(1)); },
     [](IToolsFactory& f, auto&) {
       // Declared before the stranger, which holds a reference to it. The stranger has a tools ID
       // the factory knows, so it is turned away because its pointer is not registered and not
       // because of its ID.
       Log elsewhere;
       auto stranger = recording::Made<CRecordingTool>("z", "LineCreationTools", elsewhere);
       f.SetActiveTool(static_cast<ITool*>(stranger.Get()));
     },
     {}, 1, "b"},
    {"an index past the last does nothing", [](IToolsFactory& f, auto&) { f.SetActiveTool(ULong(1)); },
     [](IToolsFactory& f, auto&) { f.SetActiveTool(ULong(5)); }, {}, 1, "b"},
    {"a reset finalises the tool", [](IToolsFactory& f, auto&) { f.SetActiveTool(ULong(1)); },
     [](IToolsFactory& f, auto&) { f.ResetActiveTool(); }, {"b FinalizeTool"}, -1, nullptr},
    {"a reset with no tool active does nothing", [](auto&, auto&) {},
     [](IToolsFactory& f, auto&) { f.ResetActiveTool(); }, {}, -1, nullptr},
    // The factory finalises, then its disconnection's reset finalises once more.
    {"shutting down finalises the active tool twice", [](IToolsFactory& f, auto&) { f.SetActiveTool(ULong(1)); },
     [](IToolsFactory& f, auto&) { f.ShutdownFactory(); }, {"b FinalizeTool", "b FinalizeTool"}, -1, nullptr},
};

TEST_F(ToolFactories, ChoosingTheActiveTool) {
  for (const ChoiceCase& c : kChoices) {
    SCOPED_TRACE(c.label);
    // Each case gets a factory of its own, so no active index carries over, although the five
    // tools are shared by all cases.
    IToolsFactory* factory = Load(kLines);
    ASSERT_NE(factory, nullptr);
    c.before(*factory, tools);
    log.clear();
    c.step(*factory, tools);
    EXPECT_THAT(log, ElementsAreArray(c.calls));
    EXPECT_EQ(ActiveToolProperty(factory), c.activeIndex);
    ITool* active = factory->GetActiveTool();
    // EXPECT_STREQ takes null on both sides as equal and null against a name as different, so
    // cases with and without an active tool need no separate branches.
    EXPECT_STREQ(active != nullptr ? active->GetToolName() : nullptr, c.activeTool);
    if (active != nullptr) {
      EXPECT_EQ(dynamic_cast<CRecordingTool*>(active)->initializedBy, factory);
    }
    // Finalises a tool still active before the next case loads another factory over the same
    // tools. The line this logs is dropped by the next clear.
    factory->ResetActiveTool();
  }
}

TEST_F(ToolFactories, GetToolAnswersNullPastTheLast) {
  IToolsFactory* factory = Load(kNode);
  EXPECT_EQ(factory->GetTool(0), Tool(tools, 0));
  EXPECT_EQ(factory->GetTool(5), nullptr);
  // The largest ULong: a range check that added one to the index would wrap round to 0 and let it
  // through.
  EXPECT_EQ(factory->GetTool(ULong(-1)), nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Connecting

TEST_F(ToolFactories, ASecondConnectLeavesNoListenerOnTheFirstNotifier) {
  IToolsFactory* factory = Load(kLines);
  CViewport* first = ConnectedViewport();
  // Not connected to the window layer, so the press further down can be heard by the first
  // viewport alone. If the factory still listened there, the log would show "a OnMouseDown".
  CViewport* second = MakeViewport();
  factory->Connect(NotifierOf(first));
  EXPECT_THAT(ListenedSlots(NotifierOf(first), factory, kMouseSlots), ElementsAreArray(kMouseSlots));
  factory->Connect(NotifierOf(second));
  EXPECT_THAT(ListenedSlots(NotifierOf(first), factory, kMouseSlots), IsEmpty());
  EXPECT_THAT(ListenedSlots(NotifierOf(second), factory, kMouseSlots), ElementsAreArray(kMouseSlots));
  // The first viewport's clicks reach no tool any more.
  factory->SetActiveTool(ULong(0));
  log.clear();
  Mouse(CMouseMsgNotificationInfo::eLButtonDown);
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(ToolFactories, ConnectResetsTheActiveTool) {
  IToolsFactory* factory = Load(kMold);
  // Neither viewport needs the window layer here, since Connect alone is expected to cause the
  // reset and no mouse message is sent.
  factory->Connect(NotifierOf(MakeViewport()));
  factory->SetActiveTool(ULong(1));
  log.clear();
  factory->Connect(NotifierOf(MakeViewport()));
  EXPECT_THAT(log, ElementsAre("b FinalizeTool"));
  EXPECT_EQ(factory->GetActiveTool(), nullptr);
  EXPECT_EQ(ActiveToolProperty(factory), -1);
}

// Each factory raises its own text for each slot the notifier lacks (the third has no full stop);
// the listeners have left the notifier connected before, and none is added.
TEST_F(ToolFactories, ANotifierLackingASlotRaisesItsTextAndGetsNoListener) {
  // The slots come as a plain pointer, which carries no length. All loops below rely on four slots
  // and on texts in the same order.
  struct Case {
    const FactoryKind* kind;
    const char* const* slots;
    const char* texts[4];
  } cases[] = {
      {&kLines, kMouseSlots,
       {"CLinesToolsFactory can't get the VLeftDown slot in grob.", "CLinesToolsFactory can't get the VLeftUp slot in grob.",
        "CLinesToolsFactory can't get the VRightUp slot in grob",
        "CLinesToolsFactory can't get the VMouseMove slot in grob."}},
      {&kMold, kMouseSlots,
       {"CMoldToolsFactory can't get the VLeftDown slot in grob.", "CMoldToolsFactory can't get the VLeftUp slot in grob.",
        "CMoldToolsFactory can't get the VRightUp slot in grob", "CMoldToolsFactory can't get the VMouseMove slot in grob."}},
      {&kNode, kMouseSlots,
       {"CNodeToolsFactory can't get the VLeftDown slot in grob.", "CNodeToolsFactory can't get the VLeftUp slot in grob.",
        "CNodeToolsFactory can't get the VRightUp slot in grob", "CNodeToolsFactory can't get the VMouseMove slot in grob."}},
      {&kLoose, kLooseSlots,
       {"CLooseToolsFactory can't get the InitSelection slot in grob.",
        "CLooseToolsFactory can't get the MakeSectionLoosen slot in grob.",
        "CLooseToolsFactory can't get the MakeSelectedSectionLoosen slot in grob",
        "CLooseToolsFactory can't get the Reset slot in grob."}},
  };
  for (const Case& c : cases) {
    IToolsFactory* factory = Load(*c.kind);
    // Leaves out one slot at a time, which gives sixteen rounds over the four factories. A factory
    // is used again after a failed connection, so it must still be able to connect.
    for (int missing = 0; missing < 4; ++missing) {
      SCOPED_TRACE(std::string(c.kind->className) + " without " + c.slots[missing]);
      auto earlier = recording::Made<CSlotNotifier>(std::initializer_list<const char*>{c.slots[0], c.slots[1], c.slots[2], c.slots[3]});
      auto lacking = recording::Made<CSlotNotifier>(std::initializer_list<const char*>{});
      for (int slot = 0; slot < 4; ++slot) {
        if (slot != missing) lacking->CreateNotifySlot(c.slots[slot]);
      }
      // This connection has to succeed, so that the later check for no listeners on `earlier`
      // shows they were removed and not that they were never added.
      factory->Connect(earlier);
      EXPECT_EQ(ErrorOf([&] { factory->Connect(lacking); }), c.texts[missing]);
      // ListenedSlots takes its length from the array type, so the four names behind the pointer
      // are copied into a real array.
      const char* const four[] = {c.slots[0], c.slots[1], c.slots[2], c.slots[3]};
      EXPECT_THAT(ListenedSlots(earlier, factory, four), IsEmpty());
      // Picks a slot that `lacking` does have: slot 1 when slot 0 is missing, otherwise slot 0.
      // With slot 2 missing, for example, slot 0 stands before the gap, and a factory that
      // attached slot by slot until it failed would be caught here.
      const char* const present[] = {c.slots[missing == 0 ? 1 : 0]};
      EXPECT_THAT(ListenedSlots(lacking, factory, present), IsEmpty());
    }
  }
}

// A notifier that goes away while the factory listens is forgotten: no later disconnection or
// connection reaches into it.
TEST_F(ToolFactories, ANotifierThatGoesAwayIsForgotten) {
  // GetNotifier is called through the slot factory class, so the interface pointer from Load is
  // cast down first.
  auto* factory = dynamic_cast<Mirevo::CSlotToolsFactory*>(Load(kNode));
  ASSERT_NE(factory, nullptr);
  {
    // The inner block holds the test's reference to this notifier, which ends with the block. If
    // the factory kept a reference of its own, the notifier would live on and the null check after
    // the block would fail.
    auto shortLived = recording::Made<CSlotNotifier>(
        std::initializer_list<const char*>{"VLeftDown", "VLeftUp", "VRightUp", "VMouseMove"});
    factory->Connect(shortLived);
    EXPECT_EQ(factory->GetNotifier(), shortLived.Get());
  }
  EXPECT_EQ(factory->GetNotifier(), nullptr);
  CViewport* viewport = ConnectedViewport();
  // Connecting leaves the notifier connected before, so a stale pointer would be used here.
  factory->Connect(NotifierOf(viewport));
  EXPECT_EQ(factory->GetNotifier(), NotifierOf(viewport));
  // Shutting down disconnects as well, this time from a notifier that is still alive, and must
  // leave the pointer null just as the notifier's disappearance did.
  factory->ShutdownFactory();
  EXPECT_EQ(factory->GetNotifier(), nullptr);
}

}  // namespace
