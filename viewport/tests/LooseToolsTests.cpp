// The loose tools, driven as the garment plug-in drives them: the shipped tools kernel loads them
// below the loose factory, the factory is connected to a stand-in of the garment's loosening panel
// with its four slots, and every record is filled as the garment fills it, over a test mold whose
// offset table the tools change in place.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "Mirevo/ILooseTool.h"
#include "Mirevo/IToolsFactory.h"
#include "Mirevo/IToolsKernel.h"
#include "Math/PointOps.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "VirtualFileSystem.h"
#include "grob/ViewportFixture.h"
#include "grob/ToolSlotLog.h"
#include "mold/TestMold.h"
#include "tools/InterfaceOf.h"
#include "tools/loose/BaseLooseTool.h"

namespace {

using namespace ViewportTesting;
using Math::CPoint3f;
using Mirevo::As;
using Mirevo::CLooseToolsNotificationInfo;
using Mirevo::ILooseTool;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pointwise;
using ::testing::FloatNear;

// The AutoPtr must take its own reference before Release drops the one that came with new.
// Releasing first would leave no reference, and the object would be gone before the AutoPtr held
// it. Afterwards the returned AutoPtr is the only owner.
template <class T, class... Args>
AutoPtr<T> Made(Args&&... args) {
  AutoPtr<T> object(new T(std::forward<Args>(args)...));
  object->Release();  // the creation's own reference
  return object;
}

// What each tool is and where the loose factory lists it ("LooseTools", by order).
struct ToolKind {
  // The number an object answers as GetImplID and can be created from, just as it can be from
  // className.
  ULong implID;
  const char* className;
  const char* name;      // GetName
  const char* toolName;  // GetToolName
  // What GetToolOrder answers. It sorts the tools but is not an index: kGauss has order 200 and
  // stands at index 3 in the factory.
  Long order;
  Long configParameter;
};
// Start finds a kind by its address in kEveryTool, so pass these objects themselves. A copy with
// the same values would not be found.
const ToolKind kAverage{920105, "Mirevo::CAverageLooseTool", "CAverageLooseTool", "AverageLooseTool", 0, 9};
const ToolKind kEqual{892884, "Mirevo::CEqualLooseTool", "CEqualLooseTool", "EqualLooseTool", 1, 8};
const ToolKind kConstant{321198, "Mirevo::CConstantLooseTool", "CConstantLooseTool", "ConstantLooseTool", 100, 7};
const ToolKind kGauss{242859, "Mirevo::CGaussLooseTool", "CGaussLooseTool", "GaussLooseTool", 200, 7};
const ToolKind kLinear1{160279, "Mirevo::CLinear1LooseTool", "CLinear1LooseTool", "Linear1LooseTool", 300, 7};
const ToolKind kLinear2{637146, "Mirevo::CLinear2LooseTool", "CLinear2LooseTool", "Linear2LooseTool", 310, 7};
const ToolKind kParabolic1{121399, "Mirevo::CParabolic1LooseTool", "CParabolic1LooseTool", "Parabolic1LooseTool", 400,
                           7};
const ToolKind kParabolic2{343598, "Mirevo::CParabolic2LooseTool", "CParabolic2LooseTool", "Parabolic2LooseTool", 410,
                           7};
// In the factory's order.
const ToolKind* const kEveryTool[] = {&kAverage, &kEqual,   &kConstant,   &kGauss,
                                      &kLinear1, &kLinear2, &kParabolic1, &kParabolic2};

// The garment's loosening panel: a notifier with its four slots, the third named as the garment
// names it.
class CLooseningPanel : public Core::CBaseNotifier {
public:
  // The slots are created in the constructor so that they exist by the time SetUp hands the panel
  // to the factory's Connect.
  CLooseningPanel() {
    for (const char* slot : {"InitSelection", "MakeSectionLoosen", "MakeSelectedSectionsLoosen", "Reset"})
      CreateNotifySlot(slot);
  }
  const char* GetName() override { return "LooseningPanel"; }
  void Send(const char* slot, Core::CNotificationInfo* info) {
    ULong id = 0;
    // A missing slot ends only this call, not the test that made it. The failure is recorded and
    // the test goes on without the notification.
    ASSERT_TRUE(ExistSlot(slot, id)) << slot;
    NotifyListeners(id, info);
  }
};

// Every "FinishUpdate" of a tool: the record's kind and value; kind 99 for a record of another class.
class CFinishLog : public Core::CBaseNotifyListener {
public:
  // 0 and 1 are the kinds the tests expect from the tools: 1 carries the mean loosening in value,
  // and 0 closes an equal tool's run. 99 is set by Notify alone.
  struct Entry {
    std::uint32_t kind;
    float value;
  };
  // Listening starts at construction, so the log has to be made before the record whose answer it
  // should catch is sent.
  explicit CFinishLog(ICommon* tool) {
    As<Core::INotifier>(tool)->AddListener("FinishUpdate", this, Core::INotifier::eDefaultPriority);
  }
  const char* GetName() override { return "FinishLog"; }
  ListenerRetInfo Notify(const FastString&, Core::INotifier*, Core::CNotificationInfo* info) override {
    // The class id is compared before the cast below, since the notifier passes only the base
    // type. A missing record is logged as 99 too, so it shows up in the entries instead of being
    // dropped.
    if (info == nullptr || info->m_uiCID != Mirevo::CLooseToolsUpdateNotificationInfo::CID) {
      entries.push_back({99, 0.0f});
    } else {
      const auto& record = *static_cast<Mirevo::CLooseToolsUpdateNotificationInfo*>(info);
      // The value is read for kind 1 only. Other kinds are logged with 0, so an entry compares the
      // same whatever their record holds there.
      entries.push_back({record.kind, record.kind == 1 ? record.value : 0.0f});
    }
    return eContinue;
  }
  std::vector<Entry> entries;
};

// The kind must match exactly and the value to within 1e-5, because a mean is a float sum divided
// by a count.
MATCHER_P2(Finish, kind, value, "") { return arg.kind == kind && std::abs(arg.value - value) < 1e-5f; }

// The points of a ring of `count` points around `centre` in the plane z = centre.z, starting on +x;
// each point's direction is its way out from the centre, `directionLength` long.
struct Ring {
  // The two vectors run in parallel: directions[j] belongs to points[j].
  std::vector<CPoint3f> points;
  std::vector<CPoint3f> directions;
};
// Four points of radius 1 around the origin come out as (1, 0), (0, 1), (-1, 0) and (0, -1), up to
// float rounding. A count of 0 gives an empty ring, as the loop with its division is never
// entered. A directionLength of 0 gives points whose directions are all zero.
Ring MakeRing(std::size_t count, const CPoint3f& centre, float radius, float directionLength = 1.0f) {
  Ring ring;
  for (std::size_t j = 0; j < count; ++j) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(count);
    const CPoint3f out(std::cos(angle), std::sin(angle), 0.0f);
    ring.points.push_back(CPoint3f(centre.x + radius * out.x, centre.y + radius * out.y, centre.z));
    ring.directions.push_back(CPoint3f(out.x * directionLength, out.y * directionLength, 0.0f));
  }
  return ring;
}

// Each coordinate is compared on its own, and a mismatch does not stop the test, so a loop over a
// ring reports every point that is off.
void ExpectNear(const CPoint3f& actual, const CPoint3f& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Returns a copy, so a snapshot taken before a notification keeps its values while the tool moves
// the section's own points.
std::vector<CPoint3f> PointsOf(Mirevo::ISection& section) {
  std::vector<CPoint3f> points(section.GetNumPoints());
  for (std::uint16_t j = 0; j < points.size(); ++j) section.GetPoint(points[j], j);
  return points;
}

// Each test gets a loaded tools kernel, its loose factory connected to a panel, and an empty mold.
// The usual course is AddSections and Select on the mold, Start for the tool, Record for the data
// and Send through the panel. The results are then read from the mold, the tool and the log.
class LooseToolsTest : public ViewportFixture {
protected:
  static constexpr const char kToolsKernelFile[] = "Dat/Grobs/Instances/Tools/MirevoToolsKernel.Grob.qxx";

  // The order matters: the base class provides the kernel and the manager, the mount makes the
  // relative path of the grob file reachable, and only the loaded grob gives the tools kernel and
  // its factory.
  void SetUp() override {
    ViewportFixture::SetUp();
    // Cleared first because TearDown runs even when SetUp stops at a failed assertion, and it
    // tells by null whether there is a grob to remove.
    toolsKernelGrob = nullptr;
    kernel.GetVirtualFileSystem()->MountFileSystem(500, (std::string(DATA_DIR) + "/").c_str(), "./");
    // Comparing the error text instead of a flag puts the loader's own message into the test
    // output when the file does not load.
    ASSERT_EQ(ErrorOf([&] {
                grobManager->LoadInstance(toolsKernelGrob, grobManager->GetDefaultParent(), kToolsKernelFile,
                                          "ToolsKernel", 0);
              }),
              "<no error>");
    tools = As<Mirevo::IToolsKernel>(toolsKernelGrob);
    ASSERT_NE(tools, nullptr);
    factory = tools->GetToolFactory("LooseToolsFactory");
    ASSERT_NE(factory, nullptr);
    panel = Made<CLooseningPanel>();
    // From here on, what the panel sends reaches the factory's tools. The panel needs its four
    // slots by now.
    factory->Connect(panel);
    mold = Made<CTestMold>();
  }
  void TearDown() override {
    // The factory lets go of the panel while both still exist. It is reached through a plain
    // pointer obtained from the tools kernel, so this has to come before the grob is removed
    // below.
    if (factory != nullptr) factory->Disconnect();
    log = nullptr;
    mold = nullptr;
    panel = nullptr;
    if (toolsKernelGrob != nullptr && toolsKernelGrob->GetParent() != nullptr)
      toolsKernelGrob->GetParent()->RemoveSubGrob(toolsKernelGrob);
    ViewportFixture::TearDown();
  }

  // The tool made active by its place among the factory's loose tools, its "FinishUpdate" logged
  // from then on.
  Mirevo::CBaseLooseTool* Start(const ToolKind& kind) {
    // The place in kEveryTool doubles as the factory's index, which holds because both follow the
    // tools' order. A kind that is not in the table would run this loop past its end.
    ULong index = 0;
    while (kEveryTool[index] != &kind) ++index;
    factory->SetActiveToolID("LooseTools", index);
    auto* tool = As<ILooseTool>(factory->GetActiveTool());
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and null is returned. The callers assert on the result.
    EXPECT_NE(tool, nullptr) << kind.toolName;
    if (tool == nullptr) return nullptr;
    EXPECT_STREQ(tool->GetToolName(), kind.toolName);
    // A fresh log for each start, so entries from an earlier case do not count. It is attached
    // before the caller sends anything and therefore also catches what InitSelection reports.
    log = Made<CFinishLog>(tool);
    // The base class is needed for GetProfile, GetSelectionGeometry, GetValue and GetBaseValue. A
    // tool not derived from it gives null.
    return dynamic_cast<Mirevo::CBaseLooseTool*>(tool);
  }

  // Sections of `count` points each, rings around (0, 0, k) of radius 1 + k, in one group.
  void AddSections(std::initializer_list<std::size_t> pointCounts) {
    for (std::size_t count : pointCounts) {
      // k goes on from the sections already in the mold, so a second call stacks further rings on
      // top. The third section overall lies at z = 2 with radius 3.
      const auto k = static_cast<float>(mold->sections.size());
      const Ring ring = MakeRing(count, CPoint3f(0, 0, k), 1.0f + k);
      mold->AddSection(Made<CTestSection>(kernel, ring.points, ring.directions));
    }
  }

  // A record as the garment fills it from its mold and its selection.
  CLooseToolsNotificationInfo Record(float value = 0.0f, float baseValue = 0.0f, float maximum = 0.0f) {
    // Select has to come before this call, as count and sections are taken from the mold's
    // selection at this moment.
    CLooseToolsNotificationInfo record;
    record.mold = mold;
    record.count = static_cast<std::uint32_t>(mold->selection.size());
    record.sections = mold->selection;
    // A pointer to the mold's own table, not a copy: what a tool writes through the record is what
    // the tests read from mold->offsets. The mold must outlive the record.
    record.offsets = &mold->offsets;
    record.value = value;
    record.baseValue = baseValue;
    record.maximum = maximum;
    return record;
  }
  // The record is taken by value, so a tool that writes into it does not change the caller's
  // record for the next send. The mold and the offset table behind it are still shared.
  void Send(const char* slot, CLooseToolsNotificationInfo record) { panel->Send(slot, &record); }

  // Both pointers stay null when SetUp fails before they are set, which is why TearDown checks the
  // factory.
  Mirevo::IToolsKernel* tools = nullptr;
  Mirevo::IToolsFactory* factory = nullptr;
  AutoPtr<CLooseningPanel> panel;
  AutoPtr<CTestMold> mold;
  AutoPtr<CFinishLog> log;
};

// ================================================================================================
// The tools' own parts and their place in the loose factory

TEST_F(LooseToolsTest, EachToolIsMadeByClassAndNameInTheLooseToolsCategoryAndAnswersOneToolSubObject) {
  // Only the set of classes is compared here. The order in which the factory lists them is checked
  // in the next test.
  const std::vector<ULong> listed = ClassesInCategory(kernel, "LooseTools");
  std::vector<ULong> expected;
  for (const ToolKind* kind : kEveryTool) expected.push_back(kind->implID);
  EXPECT_THAT(listed, ::testing::UnorderedElementsAreArray(expected));
  for (const ToolKind* kind : kEveryTool) {
    SCOPED_TRACE(kind->className);
    // One object is made by class name and one by number, and both must pass the same checks.
    for (AutoPtr<ICommon> made : {kernel.CreateObject(kind->className), kernel.CreateObject(kind->implID)}) {
      ASSERT_NE(made.Get(), nullptr);
      EXPECT_EQ(made->GetImplID(), kind->implID);
      EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(made.Get())->GetName(), kind->name);
      auto* tool = As<ILooseTool>(made);
      ASSERT_NE(tool, nullptr);
      // Both interfaces are brought to ICommon and their addresses compared. If the class carried
      // two separate tool sub-objects, the addresses would differ.
      EXPECT_EQ(static_cast<ICommon*>(As<Mirevo::ITool>(made)), static_cast<ICommon*>(tool));
      EXPECT_STREQ(tool->GetToolID(), "LooseTools");
      EXPECT_STREQ(tool->GetToolName(), kind->toolName);
      EXPECT_EQ(tool->GetToolOrder(), kind->order);
      // Starts at a value no tool uses, so a GetConfigParameter that writes nothing fails the
      // comparison.
      Long parameter = -1;
      tool->GetConfigParameter(parameter);
      EXPECT_EQ(parameter, kind->configParameter);
      EXPECT_EQ(tool->GetGUIPanel(), nullptr);
    }
  }
}

// Start depends on what is checked here: the index within the "LooseTools" category, the index in
// the factory and the place in kEveryTool are the same number.
TEST_F(LooseToolsTest, TheKernelsScanListsTheEightToolsInTheLooseFactoryByOrder) {
  ASSERT_EQ(factory->GetNumRegisteredTools(), 8u);
  EXPECT_EQ(tools->GetNumToolInFactoryWithID("LooseToolsFactory", "LooseTools"), 8u);
  for (ULong i = 0; i < 8; ++i) {
    SCOPED_TRACE(kEveryTool[i]->toolName);
    EXPECT_STREQ(factory->GetTool(i)->GetToolName(), kEveryTool[i]->toolName);
    // Despite its name, GetToolName of the tools kernel answers the tool itself, and it must be
    // the very object the factory lists.
    EXPECT_EQ(factory->GetTool(i),
              tools->GetToolName("LooseToolsFactory", "LooseTools", kEveryTool[i]->toolName));
    factory->SetActiveToolID("LooseTools", i);
    EXPECT_EQ(factory->GetActiveTool(), factory->GetTool(i));
  }
}

// ================================================================================================
// The profile tools

struct ProfileCase {
  const char* label;
  const ToolKind* tool;
  // The list refers to an array that lives as long as the table initialised with it. A case copied
  // out of a shorter-lived table would be left pointing at nothing.
  std::initializer_list<std::uint16_t> selection;  // of sections 0 to 5
  // In the first case (0.6 - 0.1) * 2.0 = 1.0, and with a weight of 1 the offsets go from 0.5 to
  // 1.5. The result is kept between 0 and maximum, so offsets already at 2.0 stay there.
  float value, baseValue, maximum;
  // The weighted change is subtracted instead of added. With a factor of 0.5 and offsets of 0.3,
  // the weight 1 gives -0.2 and stops at 0, while the weight 0.5 gives 0.3 - 0.25 = 0.05.
  bool invert;
  float initial;                  // every offset before
  // One value per section, by section index and not by place in the selection. For the selection
  // {4, 0, 1, 2, 3} linear 1 gives section 4 the weight 1, so the 0.5 stands at index 4.
  std::vector<float> expected;    // every offset of sections 0 to 5 after
};

// (value - base value) * maximum is the factor each weight scales. Section 5 is never selected.
const ProfileCase kProfileCases[] = {
    {"constant: 1.0 more everywhere, up to the maximum", &kConstant, {0, 1, 2}, 0.6f, 0.1f, 2.0f, false, 0.5f,
     {1.5f, 1.5f, 1.5f, 0.5f, 0.5f, 0.5f}},
    {"constant: an offset at the maximum stays", &kConstant, {0, 1, 2}, 0.6f, 0.1f, 2.0f, false, 2.0f,
     {2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f}},
    {"linear 1 over 5: 1, 0.75, 0.5, 0.25, 0 in list order", &kLinear1, {4, 0, 1, 2, 3}, 0.6f, 0.1f, 1.0f, false,
     0.0f, {0.375f, 0.25f, 0.125f, 0.0f, 0.5f, 0.0f}},
    {"linear 1 over 5, inverted: the offsets fall and stop at 0", &kLinear1, {0, 1, 2, 3, 4}, 0.6f, 0.1f, 1.0f,
     true, 0.3f, {0.0f, 0.0f, 0.05f, 0.175f, 0.3f, 0.3f}},
    {"linear 2 over 3: 0, 0.5, 1", &kLinear2, {0, 1, 2}, 0.5f, 0.0f, 1.0f, false, 0.0f,
     {0.0f, 0.25f, 0.5f, 0.0f, 0.0f, 0.0f}},
    {"gauss over 3: 0.0587, 1, 0.0587", &kGauss, {0, 1, 2}, 1.0f, 0.0f, 1.0f, false, 0.0f,
     {0.0587498f, 1.0f, 0.0587498f, 0.0f, 0.0f, 0.0f}},
    {"parabolic 1 over 3: 1, 0.25, 0", &kParabolic1, {0, 1, 2}, 1.0f, 0.0f, 1.0f, false, 0.0f,
     {1.0f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {"parabolic 2 over 3: 0, 0.25, 1", &kParabolic2, {0, 1, 2}, 1.0f, 0.0f, 1.0f, false, 0.0f,
     {0.0f, 0.25f, 1.0f, 0.0f, 0.0f, 0.0f}},
    {"linear 1 on a single section weighs 2", &kLinear1, {3}, 0.35f, 0.1f, 1.0f, false, 0.0f,
     {0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f}},
    {"parabolic 1 on a single section weighs 4", &kParabolic1, {3}, 0.35f, 0.1f, 2.0f, false, 0.0f,
     {0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f}},
    {"gauss on a single section weighs 0.0587", &kGauss, {3}, 1.0f, 0.0f, 1.0f, false, 0.0f,
     {0.0f, 0.0f, 0.0f, 0.0587498f, 0.0f, 0.0f}},
    {"constant with nothing selected", &kConstant, {}, 1.0f, 0.0f, 1.0f, false, 0.25f,
     {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f}},
};

TEST_F(LooseToolsTest, AProfileToolChangesEveryPointOffsetOfTheListedSectionsByItsWeight) {
  AddSections({4, 4, 4, 4, 4, 4});
  for (const ProfileCase& c : kProfileCases) {
    SCOPED_TRACE(c.label);
    // Every case starts from the same offset everywhere, since the mold is shared and the case
    // before has changed its table. Assigning the row's own size keeps its length.
    for (std::vector<float>& row : mold->offsets) row.assign(row.size(), c.initial);
    mold->Select(c.selection);
    Mirevo::CBaseLooseTool* tool = Start(*c.tool);
    ASSERT_NE(tool, nullptr);
    CLooseToolsNotificationInfo record = Record(c.value, c.baseValue, c.maximum);
    record.invert = c.invert;
    // InitSelection goes first because the profile for the current selection is there only after
    // it. The loosening then follows with the same record.
    Send("InitSelection", record);
    Send("MakeSelectedSectionsLoosen", record);
    for (std::size_t s = 0; s < mold->offsets.size(); ++s) {
      EXPECT_THAT(mold->offsets[s], ::testing::Each(FloatNear(c.expected[s], 1e-5f))) << "section " << s;
    }
    // A record without the update flag makes the profile tools report nothing, and changing
    // offsets does not mark the mold dirty. The mold is never replaced in this test, so its calls
    // are checked over all cases so far.
    EXPECT_THAT(log->entries, IsEmpty()) << "the geometry is measured without a word";
    EXPECT_THAT(mold->dirtyCalls, IsEmpty());
  }
}

// The profile is a polyline with one point per selected section, x from 0 to 1.
TEST_F(LooseToolsTest, TheProfileIsAPolylineWithOnePointPerSelectedSection) {
  AddSections({4, 4, 4, 4, 4});
  struct Case {
    const ToolKind* tool;
    std::initializer_list<std::uint16_t> selection;
    // For linear 1 y is 1 - x, for parabolic 1 its square, and for linear 2 x itself. A single
    // selected section sits at x = -1, so parabolic 1 gives it 2 * 2 = 4, and linear 1 would give
    // 2, the weights seen in the profile cases.
    std::vector<float> x, y;
  } cases[] = {
      {&kLinear1, {0, 1, 2, 3, 4}, {0, 0.25f, 0.5f, 0.75f, 1}, {1, 0.75f, 0.5f, 0.25f, 0}},
      {&kParabolic1, {2}, {-1}, {4}},
      {&kLinear2, {1, 2}, {0, 1}, {0, 1}},
      {&kConstant, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool->toolName);
    mold->Select(c.selection);
    Mirevo::CBaseLooseTool* tool = Start(*c.tool);
    ASSERT_NE(tool, nullptr);
    Send("InitSelection", Record());
    Mirevo::I3DCurve* profile = tool->GetProfile();
    ASSERT_NE(profile, nullptr);
    // Ends the test on a wrong count, as the loop below would otherwise ask the profile for points
    // it does not have.
    ASSERT_EQ(profile->GetNumPoints(), c.x.size());
    for (ULong i = 0; i < c.x.size(); ++i) ExpectNear(profile->GetPoint(i), CPoint3f(c.x[i], c.y[i], 0));
  }
}

// Until the first "MakeSelectedSectionsLoosen" keeps a maximum, each "MakeSectionLoosen" record
// brings its own; afterwards the kept one holds whatever the record says.
TEST_F(LooseToolsTest, OneSectionIsLoosenedWithinTheRecordsMaximumUntilAMaximumIsKept) {
  AddSections({4, 4, 4});
  mold->Select({0, 1, 2});
  Mirevo::CBaseLooseTool* tool = Start(kConstant);
  ASSERT_NE(tool, nullptr);
  Send("InitSelection", Record());
  struct Step {
    const char* label;
    const char* slot;
    // The change is value - baseValue. The steps build on each other: 0 + 3 is cut to 1, 1 - 5
    // stops at 0, 0 + 0.5 gives 0.5, the kept maximum changes nothing, and 0.5 + 3 is cut to 2.
    // Reordering them changes what each one expects.
    float value, baseValue, maximum;
    std::vector<float> section1;  // afterwards
  } steps[] = {
      {"the record's maximum of 1", "MakeSectionLoosen", 3.0f, 0.0f, 1.0f, {1, 1, 1, 1}},
      {"never below 0", "MakeSectionLoosen", -5.0f, 0.0f, 1.0f, {0, 0, 0, 0}},
      {"0.5 more", "MakeSectionLoosen", 0.5f, 0.0f, 1.0f, {0.5f, 0.5f, 0.5f, 0.5f}},
      {"a maximum of 2 kept, no change asked", "MakeSelectedSectionsLoosen", 0.3f, 0.3f, 2.0f,
       {0.5f, 0.5f, 0.5f, 0.5f}},
      {"the kept maximum of 2 over the record's 0.25", "MakeSectionLoosen", 3.0f, 0.0f, 0.25f, {2, 2, 2, 2}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    CLooseToolsNotificationInfo record = Record(step.value, step.baseValue, step.maximum);
    // Read by "MakeSectionLoosen" as the index of the one section to change. The step for the
    // selected sections covers all three, but its change is 0.3 - 0.3 = 0.
    record.section = 1;
    Send(step.slot, record);
    EXPECT_THAT(mold->offsets[1], Pointwise(FloatNear(1e-6f), step.section1));
    EXPECT_THAT(mold->offsets[0], Pointwise(FloatNear(1e-6f), mold->offsets[2])) << "the others alike";
    EXPECT_FLOAT_EQ(tool->GetValue(), step.value);
  }
  // Together with the comparison in the loop, this shows that sections 0 and 2 never moved from 0,
  // although they were selected throughout.
  EXPECT_THAT(mold->offsets[0], ::testing::Each(0.0f));
  // The value goes to 0 and not to the record's 0.7.
  Send("Reset", Record(0.7f));
  EXPECT_EQ(tool->GetValue(), 0.0f);
}

// ================================================================================================
// The mean loosening

TEST_F(LooseToolsTest, InitSelectionAskedForTheMeanReportsItAndTakesItAsTheBaseValue) {
  struct Case {
    const char* label;
    std::initializer_list<std::uint16_t> selection;
    // The mean is the sum of all listed offsets over the number of their points. In the first case
    // that is (1.5 + 0.5) / 8 = 0.25, and in the second 0.8 / 4 = 0.2, with section 0 left out.
    std::vector<std::vector<float>> offsets;  // of sections 0 (4 points), 1 (4 points) and 2 (none)
    std::vector<CFinishLog::Entry> reported;
    float baseValue;
  } cases[] = {
      {"two sections of 4 points summing to 2.0", {0, 1}, {{0.5f, 0.5f, 0.25f, 0.25f}, {0.5f, 0, 0, 0}, {}},
       {{1, 0.25f}}, 0.25f},
      {"only the listed sections count", {1}, {{1, 1, 1, 1}, {0.5f, 0.1f, 0.1f, 0.1f}, {}}, {{1, 0.2f}}, 0.2f},
      {"a section without points: a mean of 0", {2}, {{1, 1, 1, 1}, {1, 1, 1, 1}, {}}, {{1, 0.0f}}, 0.0f},
      {"nothing selected: nothing said, the base value kept", {}, {{1, 1, 1, 1}, {1, 1, 1, 1}, {}}, {}, 0.0f},
  };
  // The count of 0 makes a section without points, for the case in which the mean has nothing to
  // divide by.
  AddSections({4, 4, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    mold->offsets = c.offsets;
    mold->Select(c.selection);
    Mirevo::CBaseLooseTool* tool = Start(kConstant);
    ASSERT_NE(tool, nullptr);
    // The value of 0.9 differs from every expected mean, so the check on GetValue further down
    // shows that the value comes from the base value and not from the record.
    CLooseToolsNotificationInfo record = Record(0.9f, 0.0f, 1.0f);
    record.update = true;
    // The factory keeps one constant tool for all cases, so its base value would carry over from
    // the case before. The change asked is 0 and no offset exceeds the maximum of 1, so the table
    // stays as it was set.
    Send("MakeSelectedSectionsLoosen", Record(0.0f, 0.0f, 1.0f));  // base value back to 0
    Send("InitSelection", record);
    // Ends the test on a wrong number of reports, since the loop below indexes the log by the
    // expected ones.
    ASSERT_EQ(log->entries.size(), c.reported.size());
    for (std::size_t i = 0; i < c.reported.size(); ++i)
      EXPECT_THAT(log->entries[i], Finish(c.reported[i].kind, c.reported[i].value));
    EXPECT_FLOAT_EQ(tool->GetBaseValue(), c.baseValue);
    EXPECT_FLOAT_EQ(tool->GetValue(), c.baseValue) << "the value starts at the base value";
    EXPECT_EQ(mold->offsets, c.offsets) << "reading the mean changes nothing";
  }
}

// Without the update flag the selection is measured in the mold's selection order: each section's
// box centre and the largest distance from it to a point.
TEST_F(LooseToolsTest, InitSelectionMeasuresTheSelectedSectionsInSelectionOrder) {
  mold->AddSection(Made<CTestSection>(kernel, MakeRing(4, CPoint3f(1, 2, 3), 2.0f).points));
  // The box runs from (0, 0, 0) to (4, 2, 0), so its centre is (2, 1, 0). That is not the mean of
  // the three points, and each point lies sqrt(4 + 1) away from it.
  mold->AddSection(Made<CTestSection>(kernel, std::vector<CPoint3f>{{0, 0, 0}, {4, 0, 0}, {4, 2, 0}}));
  // A section without points must still take its place in the selection, with a centre at the
  // origin and a radius of 0.
  mold->AddSection(Made<CTestSection>(kernel, std::vector<CPoint3f>{}));
  // Out of index order on purpose: a measurement that went by section index would put section 0
  // first.
  mold->Select({1, 2, 0});
  Mirevo::CBaseLooseTool* tool = Start(kLinear2);
  ASSERT_NE(tool, nullptr);
  Send("InitSelection", Record());
  const Mirevo::CLooseSelectionGeometry& geometry = tool->GetSelectionGeometry();
  struct Expected {
    std::uint16_t index;
    CPoint3f centre;
    float radius;
  } expected[] = {{1, {2, 1, 0}, std::sqrt(5.0f)}, {2, {0, 0, 0}, 0.0f}, {0, {1, 2, 3}, 2.0f}};
  ASSERT_EQ(geometry.sections.size(), 3u);
  for (std::uint16_t position = 0; position < 3; ++position) {
    SCOPED_TRACE(position);
    const Mirevo::CSectionExtent& extent = geometry.sections[position];
    EXPECT_EQ(extent.index, expected[position].index);
    ExpectNear(extent.centre, expected[position].centre);
    EXPECT_NEAR(extent.radius, expected[position].radius, 1e-5f);
    // positionOf is the way back from a section's index to its place in the selection: 1 to 0, 2
    // to 1 and 0 to 2.
    EXPECT_EQ(geometry.positionOf.at(expected[position].index), position);
  }
  EXPECT_EQ(geometry.first.index, 1);
  EXPECT_EQ(geometry.last.index, 0);
  ExpectNear(geometry.last.centre, CPoint3f(1, 2, 3));
  EXPECT_NEAR(geometry.first.radius, std::sqrt(5.0f), 1e-5f);
}

// ================================================================================================
// The average tool

TEST_F(LooseToolsTest, TheAverageToolMovesThePointsAlongTheirDirectionsAndKeepsTheFirstOffset) {
  // Directions 2 long: the points move by the value, not twice it.
  const Ring a = MakeRing(4, CPoint3f(0, 0, 0), 1.0f, 2.0f);
  const Ring b = MakeRing(4, CPoint3f(0, 0, 1), 1.0f, 2.0f);
  // Length 0 makes every direction the zero vector, which cannot be brought to unit length.
  const Ring still = MakeRing(4, CPoint3f(0, 0, 2), 1.0f, 0.0f);  // no direction at all
  mold->AddSection(Made<CTestSection>(kernel, a.points, a.directions));
  mold->AddSection(Made<CTestSection>(kernel, b.points, b.directions));
  mold->AddSection(Made<CTestSection>(kernel, still.points, still.directions));
  // The average tool reads and writes only the first entry of a row. The 0.3 entries are there to
  // show that the rest of the row is left alone.
  mold->offsets = {{1.0f, 0.3f, 0.3f, 0.3f}, {5.0f, 0, 0, 0}, {0.4f, 0, 0, 0}};
  mold->Select({0, 1, 2});
  Mirevo::CBaseLooseTool* tool = Start(kAverage);
  ASSERT_NE(tool, nullptr);

  // min(1 / 2, 1) and min(5 / 2, 1); the section without a direction is not counted.
  Send("InitSelection", Record());
  // (0.5 + 1) / 2 = 0.75. Counting the third section as well would divide by 3 and give another
  // mean.
  EXPECT_THAT(log->entries, ElementsAre(Finish(1u, 0.75f)));

  // MakeSectionLoosen: every point 0.25 further out, the first offset 0.25 more, once.
  CLooseToolsNotificationInfo record = Record(0.25f, 0.0f, 0.1f);
  // The record's maximum of 0.1 does not limit this tool here: the first offset rises from 1.0 to
  // 1.25.
  record.section = 0;
  Send("MakeSectionLoosen", record);
  // Scaling by 1.25 equals moving 0.25 outwards only because ring a has radius 1 and is centred on
  // the origin at z = 0.
  for (std::uint16_t j = 0; j < 4; ++j) ExpectNear(PointsOf(*mold->sections[0])[j], a.points[j] * 1.25f);
  EXPECT_THAT(mold->offsets[0], Pointwise(FloatNear(1e-6f), {1.25f, 0.3f, 0.3f, 0.3f}));
  // A point without a direction stays where it is.
  record.section = 2;
  Send("MakeSectionLoosen", record);
  EXPECT_EQ(PointsOf(*mold->sections[2]), still.points);
  // 0.4 + 0.25: a single section's first offset takes the change even though its points cannot
  // follow.
  EXPECT_FLOAT_EQ(mold->offsets[2][0], 0.65f);

  // MakeSelectedSectionsLoosen 0.5: each first offset becomes 2 * 0.5 and the points follow.
  Send("MakeSelectedSectionsLoosen", Record(0.5f, 0.0f, 1.0f));
  // The value sets the offset here instead of adding to it: 1.25 becomes 1.0 and the points move
  // by -0.25. For section 1 the offset falls from 5.0 to 1.0 and the points move by -4.0.
  EXPECT_FLOAT_EQ(mold->offsets[0][0], 1.0f);
  EXPECT_FLOAT_EQ(mold->offsets[1][0], 1.0f);
  EXPECT_FLOAT_EQ(mold->offsets[2][0], 0.65f) << "no direction: left alone";
  for (std::uint16_t j = 0; j < 4; ++j) {
    // The directions are 2 long, so half of one is the unit step that the change in offset is
    // multiplied by.
    ExpectNear(PointsOf(*mold->sections[0])[j], a.points[j] * 1.25f + (a.directions[j] * 0.5f) * -0.25f);
    ExpectNear(PointsOf(*mold->sections[1])[j], b.points[j] + (b.directions[j] * 0.5f) * -4.0f);
  }

  // Never below 0: a delta past the first offset takes it back to 0 and the points by as much.
  const std::vector<CPoint3f> before = PointsOf(*mold->sections[1]);
  // Section 1 now has a first offset of 1.0. Of the -3.0 asked only -1.0 can be taken, so the
  // points go back by one unit step, which is half a direction.
  record.section = 1;
  record.value = -3.0f;
  Send("MakeSectionLoosen", record);
  EXPECT_FLOAT_EQ(mold->offsets[1][0], 0.0f);
  for (std::uint16_t j = 0; j < 4; ++j)
    ExpectNear(PointsOf(*mold->sections[1])[j], before[j] - b.directions[j] * 0.5f);
}

// ================================================================================================
// The equal tool

TEST_F(LooseToolsTest, TheEqualToolGivesEverySelectedSectionTheLastOnesShapeAtItsOwnCentre) {
  struct Case {
    const char* label;
    bool update;  // the record asks for the mean: the centres are measured all the same
  } cases[] = {{"the mean asked for first", true}, {"the geometry measured", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The equal tool overwrites points, so the second case needs sections that the first has not
    // already given the same shape.
    mold = Made<CTestMold>();
    // A ring of four points has its box centre at the ring's centre, so these values can stand in
    // for the measured centres in the expectations below.
    const CPoint3f centres[] = {{1, 2, 0}, {-3, 0, 1}, {0, 0, 4}, {5, 5, 5}};
    const Ring last = MakeRing(4, centres[2], 3.0f);
    mold->AddSection(Made<CTestSection>(kernel, MakeRing(4, centres[0], 1.0f).points));
    mold->AddSection(Made<CTestSection>(kernel, MakeRing(4, centres[1], 2.0f).points));
    mold->AddSection(Made<CTestSection>(kernel, last.points));
    const std::vector<CPoint3f> unselected = MakeRing(4, centres[3], 0.5f).points;
    mold->AddSection(Made<CTestSection>(kernel, unselected));
    // Section 2 comes last in the selection and gives the shape. Section 3 is left out to show
    // that it keeps its own.
    mold->Select({1, 0, 2});
    ASSERT_NE(Start(kEqual), nullptr);
    CLooseToolsNotificationInfo record = Record();
    record.update = c.update;
    Send("InitSelection", record);
    // Only the last entry is judged, because a report of the mean may come before it. An empty log
    // gives 99 and fails the comparison.
    EXPECT_EQ(log->entries.empty() ? 99u : log->entries.back().kind, 0u);
    for (std::uint16_t s : {0, 1}) {
      const std::vector<CPoint3f> points = PointsOf(*mold->sections[s]);
      // The last section's points are moved from its centre to the section's own. For section 0
      // the first point goes from (3, 0, 4) to (4, 2, 0), so the radius becomes 3 while the centre
      // stays.
      for (std::uint16_t j = 0; j < 4; ++j) ExpectNear(points[j], last.points[j] - centres[2] + centres[s]);
    }
    EXPECT_EQ(PointsOf(*mold->sections[2]), last.points);
    EXPECT_EQ(PointsOf(*mold->sections[3]), unselected);
    EXPECT_THAT(mold->dirtyCalls, ElementsAre(true));
  }
}

// With a last section of 10 points the tool still reports kind 0 and marks the mold dirty, though
// no points change. With a single section selected it does neither.
TEST_F(LooseToolsTest, TheEqualToolLeavesSectionsOfAnotherPointCountAndNeedsTwoSections) {
  AddSections({12, 12, 10});
  std::vector<std::vector<CPoint3f>> before;
  for (const auto& section : mold->sections) before.push_back(PointsOf(*section));
  struct Case {
    const char* label;
    std::initializer_list<std::uint16_t> selection;
    std::vector<std::uint32_t> kinds;
    std::vector<bool> dirty;
  } cases[] = {
      {"12, 12 and 10 points, the 10 last: no shape changes", {0, 1, 2}, {0}, {true}},
      {"one section", {1}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both cases share one mold, so the calls recorded for the first must not count for the
    // second.
    mold->dirtyCalls.clear();
    mold->Select(c.selection);
    ASSERT_NE(Start(kEqual), nullptr);
    Send("InitSelection", Record());
    std::vector<std::uint32_t> kinds;
    for (const CFinishLog::Entry& entry : log->entries) kinds.push_back(entry.kind);
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(mold->dirtyCalls, c.dirty);
    for (std::size_t s = 0; s < mold->sections.size(); ++s) EXPECT_EQ(PointsOf(*mold->sections[s]), before[s]);
    EXPECT_EQ(mold->sections[0]->pointsSet + mold->sections[1]->pointsSet, 0);
  }
}

// ================================================================================================
// Records the tools cannot trust

// Every tool, every slot, the update flag clear and set: records of another class are ignored and
// records whose indexes fall outside the offset table write nothing out of it.
TEST_F(LooseToolsTest, EveryToolIgnoresForeignRecordsAndWritesNothingOutsideTheOffsetTable) {
  struct Case {
    const char* label;
    // Applied to the mold and the record together, before the reference copy of the table is
    // taken. A null function stands for sending no record at all.
    std::function<void(CTestMold&, CLooseToolsNotificationInfo&)> spoil;
    // False where the indexes stay within the table and a tool may change values. The number of
    // rows and the length of each must hold in either case.
    bool offsetsKept;  // every value too, not only the table's shape
    bool ignored = false;  // nothing reported, the mold untouched
  } cases[] = {
      {"a record of another class", [](CTestMold&, CLooseToolsNotificationInfo& r) { r.m_uiCID += 1000; }, true,
       true},
      {"no record", nullptr, true, true},
      {"sections past the offset table",
       [](CTestMold& m, CLooseToolsNotificationInfo& r) {
         // The table ends after row 1, while sections 2 and 3 still exist in the mold. An index
         // can thus be good for the mold and too large for the table.
         m.offsets.resize(2);
         m.Select({2, 3});
         r.sections = {2, 3};
         r.section = 3;
       },
       true},
      {"sections the mold lacks",
       [](CTestMold& m, CLooseToolsNotificationInfo& r) {
         // Neither the four sections nor the four rows reach these indexes.
         m.Select({7, 9});
         r.sections = {7, 9};
         r.section = 9;
       },
       true},
      {"no mold and no offset table",
       [](CTestMold&, CLooseToolsNotificationInfo& r) {
         r.mold = nullptr;
         r.offsets = nullptr;
       },
       true},
      {"offsets for fewer points than the sections have",
       [](CTestMold& m, CLooseToolsNotificationInfo&) {
         // The rows end after 2 entries, but each section has 4 points, so a loop over the points
         // has to stop at the row's length.
         for (std::vector<float>& row : m.offsets) row.resize(2);
       },
       false},
      {"a count past the listed sections", [](CTestMold&, CLooseToolsNotificationInfo& r) { r.count = 40; }, false},
  };
  for (const ToolKind* kind : kEveryTool) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind->toolName) + ": " + c.label);
      // A new mold for every pair of tool and case, since spoiling changes the table and the
      // selection, and the tools may change offsets and points.
      mold = Made<CTestMold>();
      AddSections({4, 4, 4, 4});
      for (std::vector<float>& row : mold->offsets) row.assign(row.size(), 0.5f);
      mold->Select({0, 1});
      CLooseToolsNotificationInfo record = Record(1.0f, 0.0f, 1.0f);
      record.section = 1;
      if (c.spoil) c.spoil(*mold, record);
      // Copied after spoiling, so that the rows a case itself cut do not count as a change made by
      // the tool.
      const Mirevo::CMoldOffsetTable before = mold->offsets;
      ASSERT_NE(Start(*kind), nullptr);
      // The log and the mold are not reset between the two rounds, so the checks below cover all
      // eight notifications of a pair together.
      for (bool update : {false, true}) {
        record.update = update;
        for (const char* slot : {"InitSelection", "MakeSectionLoosen", "MakeSelectedSectionsLoosen", "Reset"})
          panel->Send(slot, c.spoil ? static_cast<Core::CNotificationInfo*>(&record) : nullptr);
      }
      // The tables must have equally many rows before the loop below compares them row by row.
      ASSERT_EQ(mold->offsets.size(), before.size());
      for (std::size_t s = 0; s < before.size(); ++s) {
        EXPECT_EQ(mold->offsets[s].size(), before[s].size()) << "section " << s;
        if (c.offsetsKept) {
          EXPECT_EQ(mold->offsets[s], before[s]) << "section " << s;
        }
      }
      // Whatever a tool reports in answer to a spoiled record must itself be a record of the
      // update class.
      for (const CFinishLog::Entry& entry : log->entries) EXPECT_NE(entry.kind, 99u);
      // A division by a zero count or length would leave infinite or undefined coordinates. The
      // three are added up so that one check covers a point.
      for (const auto& section : mold->sections)
        for (const CPoint3f& point : PointsOf(*section)) EXPECT_TRUE(std::isfinite(point.x + point.y + point.z));
      if (c.ignored) {
        EXPECT_THAT(log->entries, IsEmpty());
        EXPECT_THAT(mold->dirtyCalls, IsEmpty());
      }
    }
  }
}

}  // namespace
