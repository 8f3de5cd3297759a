// The section edition tool. Its falloff is checked first on real polylines; the tool itself is
// driven as the garment plug-in drives it: the shipped tools kernel with its lines and mold
// factories, the mold factory listening to a viewport in Creation mode, the tool fetched by name,
// given its panel container, a test mold whose selected section's line is a closed polyline in a
// scene node of the viewport, activated and given its plane; drags are the viewport's mouse records.
// The viewport's camera is orthographic, 4 by 3 units in an 800 by 600 window looking along +z, so
// the pixel (px, py) sees the world point (px / 200 - 2, 1.5 - py / 200).
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "Math/PointOps.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/ILineEditionTool.h"
#include "Mirevo/IMoldTool.h"
#include "Mirevo/ISectionEditionTool.h"
#include "Mirevo/IToolAction.h"
#include "Mirevo/IToolsFactory.h"
#include "Mirevo/IToolsKernel.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "grob/MouseViewportFixture.h"
#include "grob/ToolSlotLog.h"
#include "mold/TestMold.h"
#include "scenegraph/SceneGraphNode.h"
#include "tools/InterfaceOf.h"
#include "tools/mold/section/SectionEditionTool.h"
#include "tools/mold/section/SectionFalloff.h"
#include "Voxadel/IGrobContainer.h"

namespace {

using namespace ViewportTesting;
using Math::CPoint3f;
using Mirevo::As;
using Mirevo::CAffectedPoints;
using Mirevo::I3DCurve;

constexpr ULong kPolylineClass = 32074;
constexpr ULong kHighlight = 0xffff58ff;

// ================================================================================================
// The falloff on real polylines

class SectionFalloffTest : public ViewportFixture {
protected:
  // A closed polyline through the points, as the mold's sections are.
  AutoPtr<I3DCurve> Ring(const std::vector<CPoint3f>& points) {
    AutoPtr<I3DCurve> line(kernel.CreateObject(kPolylineClass));
    EXPECT_NE(line.Get(), nullptr);
    for (const CPoint3f& point : points) line->AddPoint(point);
    line->Close();
    line->Update();
    return line;
  }
  // Which segments wear the highlight colour.
  static std::vector<bool> Highlighted(I3DCurve* line) {
    std::vector<bool> highlighted;
    for (ULong segment = 0; segment < line->GetNumPoints(); ++segment)
      highlighted.push_back(line->GetSegmentColor(segment) == kHighlight);
    return highlighted;
  }
};

// A unit square: from point 0 the points 1 and 3 are 1 away, point 2 is sqrt 2 away.
const std::vector<CPoint3f> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

TEST_F(SectionFalloffTest, TheWeightFallsFromOneAtThePointToZeroAtTheRange) {
  struct Case {
    float distance, range, shape, weight;
  } cases[] = {
      {0.0f, 10.0f, 0.0f, 1.0f},
      {5.0f, 10.0f, 0.0f, 0.7204f},  // 0.125 + 0.375 + 0.2204
      {10.0f, 10.0f, 0.0f, 0.0f},
      {5.0f, 10.0f, std::numbers::pi_v<float> / 2, 0.3454f},  // the first inner control value is 0
      {0.0f, 0.0f, 0.0f, 0.0f},                               // no range: nothing follows
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Mirevo::FalloffWeight(c.distance, c.range, c.shape), c.weight, 1e-4f)
        << c.distance << " of " << c.range << ", shape " << c.shape;
  }
}

// On 4 points the ring walk takes 2 steps forward and 1 backward; a point at exactly the range is
// listed, and the walks that meet close the highlighted band.
TEST_F(SectionFalloffTest, TheRingWalkGoesTwoPointsForwardAndOneBackWithinTheRange) {
  const float diagonal = std::sqrt(2.0f);
  struct Case {
    std::uint32_t dragged;
    float range;
    CAffectedPoints affected;
    std::vector<bool> highlighted;
  } cases[] = {
      {0, 5.0f, {{0, 0.0f}, {1, 1.0f}, {2, diagonal}, {3, 1.0f}}, {true, true, true, true}},
      {0, 1.0f, {{0, 0.0f}, {1, 1.0f}, {3, 1.0f}}, {true, true, true, true}},
      {0, 0.5f, {{0, 0.0f}}, {true, false, false, true}},
      {2, 1.0f, {{1, 1.0f}, {2, 0.0f}, {3, 1.0f}}, {true, true, true, true}},
      {3, 0.0f, {{3, 0.0f}}, {false, false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "point " << c.dragged << ", range " << c.range);
    AutoPtr<I3DCurve> line = Ring(kSquare);
    const CAffectedPoints affected = Mirevo::WalkSectionRing(*line, c.dragged, c.range, kHighlight);
    ASSERT_EQ(affected.size(), c.affected.size());
    for (const auto& [index, distance] : c.affected) {
      ASSERT_TRUE(affected.contains(index)) << index;
      EXPECT_NEAR(affected.at(index), distance, 1e-5f) << index;
    }
    EXPECT_EQ(Highlighted(line), c.highlighted);
    Mirevo::ResetSegmentColours(*line);
    EXPECT_EQ(Highlighted(line), std::vector<bool>(4, false));
    EXPECT_EQ(line->GetSegmentColor(0), line->GetColor());
  }
}

// A neighbouring line follows from its point nearest to the drag (the lower index on a tie) only
// when that point lies strictly within the range; its walk stops at the first point beyond it.
TEST_F(SectionFalloffTest, ANeighbourFollowsFromItsNearestPointStrictlyWithinTheRange) {
  // The square one unit behind: point i is 1 away from the same corner of the dragged line.
  std::vector<CPoint3f> behind;
  for (const CPoint3f& p : kSquare) behind.push_back(p + CPoint3f{0, 0, 1});
  const float side = std::sqrt(2.0f);
  struct Case {
    CPoint3f centre;
    float range;
    std::optional<CAffectedPoints> affected;
    std::vector<bool> highlighted;
  } cases[] = {
      {{0, 0, 0}, 1.0f, std::nullopt, {false, false, false, false}},  // exactly the range is not within
      {{0, 0, 0}, 1.2f, CAffectedPoints{{0, 1.0f}}, {false, false, false, false}},
      {{0, 0, 0}, 1.5f, CAffectedPoints{{0, 1.0f}, {1, side}, {3, side}}, {true, false, false, true}},
      {{0.5f, 0, 0}, 1.2f, CAffectedPoints{{0, std::sqrt(1.25f)}, {1, std::sqrt(1.25f)}}, {true, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "centre " << c.centre.x << ", range " << c.range);
    AutoPtr<I3DCurve> line = Ring(behind);
    const std::optional<CAffectedPoints> affected = Mirevo::WalkNearestPoints(*line, c.centre, c.range, kHighlight);
    ASSERT_EQ(affected.has_value(), c.affected.has_value());
    if (affected) {
      ASSERT_EQ(affected->size(), c.affected->size());
      for (const auto& [index, distance] : *c.affected) {
        ASSERT_TRUE(affected->contains(index)) << index;
        EXPECT_NEAR(affected->at(index), distance, 1e-5f) << index;
      }
    }
    EXPECT_EQ(Highlighted(line), c.highlighted);
  }
}

// ================================================================================================
// The tool, driven as the garment plug-in drives it

CPoint3f WorldAt(Pixel p) { return {p.x / 200.0f - 2.0f, 1.5f - p.y / 200.0f, 0.0f}; }
Pixel PixelOf(const CPoint3f& world) {
  return {static_cast<Long>(std::lround((world.x + 2.0f) * 200.0f)), static_cast<Long>(std::lround((1.5f - world.y) * 200.0f))};
}

void ExpectNear(const CPoint3f& actual, const CPoint3f& expected, float tolerance = 2e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

std::string Text(Voxadel::IGrob* grob, const char* property) {
  std::string value;
  if (grob != nullptr) grob->GetProperty(property, value);
  return value;
}
bool Flag(Voxadel::IGrob* grob, const char* property) {
  bool value = false;
  if (grob != nullptr) grob->GetProperty(property, value);
  return value;
}
float Number(Voxadel::IGrob* grob, const char* property) {
  float value = -1.0f;
  if (grob != nullptr) grob->GetProperty(property, value);
  return value;
}

// A square of side 1 around (x, y) at depth z: from each corner its two neighbours are 1 away and
// the opposite corner sqrt 2.
std::vector<CPoint3f> Square(float x, float y, float z) {
  return {{x - 0.5f, y - 0.5f, z}, {x + 0.5f, y - 0.5f, z}, {x + 0.5f, y + 0.5f, z}, {x - 0.5f, y + 0.5f, z}};
}

// A material that keeps the parameters the GUI's looks write, so that the tool's panel can be
// loaded with the fixture's recording render system.
class CParameterMaterial : public CObject<SimpleMeshesTesting::CNamedMaterial, Render::IMaterialParameters> {
public:
  using CObject::CObject;
  Render::IMaterialParameters* GetParameters() override { return this; }
  AutoPtr<Render::IMaterialResource> Clone() override { return recording::Made<CParameterMaterial>(name).Get(); }

  void SetParameterValue(const char*, ULong) override {}
  void SetParameterText(const char*, const char*) override {}
  ULong GetParameterCount() override { return 0; }
  bool GetParameterInfo(ULong, Render::CMaterialParameterInfo&) override { return false; }
  void SetParameterFloat(const char*, float) override {}
  void SetParameterBool(const char*, bool) override {}
  ULong GetParameterValue(const char*) override { return 0; }
  float GetParameterFloat(const char*) override { return 0.0f; }
  bool GetParameterBool(const char*) override { return false; }
  const char* GetParameterText(const char*) override { return ""; }
};

// Every resource system answers, each resource a material of that name.
class CParameterResources : public CNamingResources {
public:
  AutoPtr<Kelm::IResource> LoadResource(const char* name) override {
    loads.emplace_back(name);
    return recording::Made<CParameterMaterial>(name).Get();
  }
  void LoadResource(AutoPtr<Kelm::IResource>& out, const char* name, ULong) override { out = LoadResource(name); }
  Kelm::IResourceSystem* GetResourceSystem(ULong) override { return this; }
};

class SectionEditionToolTest : public MouseViewportFixture {
protected:
  SectionEditionToolTest() { resources = recording::Made<CParameterResources>().Get(); }

  static constexpr const char kToolsKernelFile[] = "Dat/Grobs/Instances/Tools/MirevoToolsKernel.Grob.qxx";
  static constexpr const char* kWidgets[] = {"editDistanceSlider", "rangeText", "editShapeSlider", "shapeText",
                                             "multipleSectionCheckButton"};

  void SetUp() override {
    MouseViewportFixture::SetUp();
    if (HasFatalFailure()) return;
    kernel.GetVirtualFileSystem()->MountFileSystem(500, (std::string(DATA_DIR) + "/").c_str(), "./");
    toolsKernelGrob = nullptr;
    ASSERT_EQ(ErrorOf([&] { grobManager->LoadInstance(toolsKernelGrob, grobManager->GetDefaultParent(), kToolsKernelFile, "ToolsKernel", 0); }),
              "<no error>");
    tools = As<Mirevo::IToolsKernel>(toolsKernelGrob);
    ASSERT_NE(tools, nullptr);
    factory = tools->GetToolFactory("MoldToolsFactory");
    ASSERT_NE(factory, nullptr);
    viewport = Listening(MakeViewport());
    viewport->SetViewportMode(Mirevo::eModeCreation);
    factory->Connect(As<Core::INotifier>(GrobOf(viewport)));
    container = kernel.CreateObject("Wexel::CPanelContainer");
    ASSERT_NE(container.Get(), nullptr);
    container->Init();
  }
  void ReleaseTestObjects() override {
    log = nullptr;
    if (factory != nullptr) factory->Disconnect();
    if (Mirevo::ITool* found = Tool()) found->FinalizeTool();
    if (toolsKernelGrob != nullptr && toolsKernelGrob->GetParent() != nullptr)
      toolsKernelGrob->GetParent()->RemoveSubGrob(toolsKernelGrob);
    nodes.clear();
    mold = nullptr;
    container = nullptr;
  }

  Mirevo::ITool* Tool() { return tools != nullptr ? tools->GetToolName("MoldToolsFactory", "MoldTools", "3DSectionEditionTool") : nullptr; }
  Mirevo::ISectionEditionTool* Section() { return As<Mirevo::ISectionEditionTool>(Tool()); }
  Mirevo::C3DSectionEditionTool* Concrete() { return dynamic_cast<Mirevo::C3DSectionEditionTool*>(Tool()); }

  // A mold of one group of sections, the squares around the origin at the depths given; `selected`
  // is the selected section, whose line hangs in a node of the viewport.
  void MakeMold(const std::vector<float>& depths, std::uint16_t selected) {
    mold = recording::Made<CTestMold>();
    for (float z : depths) mold->AddSection(recording::Made<CTestSection>(kernel, Square(0, 0, z)));
    mold->Select({selected});
    AutoPtr<Mirevo::ISceneGraphNode> node = recording::Made<Mirevo::CSceneGraphNode>();
    node->SetContent(As<Render::IRenderSystemClient>(mold->sections[selected]->Line()));
    viewport->GetSceneRoot()->AddChild(node);
    nodes.push_back(node);
  }
  I3DCurve* LineOf(std::uint16_t section) { return mold->sections[section]->Line(); }

  // As the garment plug-in starts it; points are dragged (mode 2) and its slots logged from then on.
  void Start() {
    Mirevo::ITool* tool = Tool();
    ASSERT_NE(tool, nullptr);
    factory->SetActiveTool(tool);
    tool->SetGUIPanel(ContainerOf(container));
    As<Mirevo::IMoldTool>(tool)->SetMold(mold);
    tool->ActivateTool();
    As<Mirevo::IMoldTool>(tool)->SetCoordRefPlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    As<Mirevo::IToolAction>(tool)->SetMode(Mirevo::eToolModeSelectAndDrag);
    log = recording::Made<CToolSlotLog>(tool, std::vector<std::string>{"BeginUpdate", "Update", "FinishUpdate"});
  }

  Voxadel::IGrob* Panel() { return Concrete() != nullptr ? Concrete()->GetPanelGrob() : nullptr; }
  Voxadel::IGrob* Widget(const char* name) { return Widget(Panel(), name); }
  static Voxadel::IGrob* Widget(Voxadel::IGrob* panel, const char* name) {
    if (panel == nullptr) return nullptr;
    for (ULong i = 0; i < ContainerOf(panel)->GetNumSubGrobs(); ++i) {
      Voxadel::IGrob* child = ContainerOf(panel)->GetSubGrob(i);
      if (Text(child, "sName") == name) return child;
    }
    return nullptr;
  }
  // What the user sees of the panel being enabled, widget by widget: each is true when it agrees.
  std::vector<bool> ShowsEnabled(bool enabled) {
    std::vector<bool> agree = {Flag(Panel(), "LocalState.bDisabled") != enabled};
    for (const char* slider : {"editDistanceSlider", "editShapeSlider"}) {
      agree.push_back(Flag(Widget(slider), "LocalState.bDisabled") != enabled);
      agree.push_back(Flag(ContainerOf(Widget(slider))->GetSubGrob(0), "LocalState.bDisabled") != enabled);
    }
    agree.push_back(Flag(Widget("multipleSectionCheckButton"), "LocalState.bDisabled") != enabled);
    for (const char* text : {"rangeText", "shapeText"}) agree.push_back(Flag(Widget(text), "LocalState.bVisible") == enabled);
    return agree;
  }
  // A message of the panel's widgets, as the widget sends it to the panel.
  void FromWidget(const char* message, const char* widget) {
    Panel()->Invoke(message, static_cast<Long>(Widget(widget)->GetInstanceID()));
  }

  void Click(const CPoint3f& point, ULong keys = 0) { MouseViewportFixture::Click(PixelOf(point), keys); }
  // A press on the point, a first move that only lowers the drag threshold, then the move to `to`.
  void DragPoint(const CPoint3f& point, const CPoint3f& to) {
    const Pixel from = PixelOf(point);
    LeftDrag(from, {{from.x + 3, from.y + 2}, PixelOf(to)});
  }

  Mirevo::IToolsKernel* tools = nullptr;
  Mirevo::IToolsFactory* factory = nullptr;
  Mirevo::CViewport* viewport = nullptr;
  AutoPtr<Voxadel::IGrob> container;
  AutoPtr<CTestMold> mold;
  std::vector<AutoPtr<Mirevo::ISceneGraphNode>> nodes;
  AutoPtr<CToolSlotLog> log;  // as the garment plug-in hears the tool
};

const std::vector<bool> kAllAgree(8, true);

TEST_F(SectionEditionToolTest, TheMoldFactoryHoldsTheToolWhichLoadsItsPanelDisabledUntilOnePointIsPressed) {
  MakeMold({0.0f}, 0);
  ASSERT_NO_FATAL_FAILURE(Start());
  Mirevo::ITool* tool = Tool();
  EXPECT_STREQ(tool->GetToolID(), "MoldTools");
  EXPECT_EQ(As<Voxadel::IGrob>(tool)->GetInstanceName(), "C3DSectionEditionTool");
  EXPECT_EQ(tool->GetImplID(), 220673u);
  // The panel, in its container, holds the five widgets first and in order (then their captions),
  // showing a range and a shape of 0.
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(Panel()->GetParent(), ContainerOf(container));
  std::vector<std::string> names;
  for (ULong i = 0; i < ContainerOf(Panel())->GetNumSubGrobs(); ++i) names.push_back(Text(ContainerOf(Panel())->GetSubGrob(i), "sName"));
  ASSERT_GE(names.size(), std::size(kWidgets));
  names.resize(std::size(kWidgets));
  EXPECT_THAT(names, ::testing::ElementsAreArray(kWidgets));
  EXPECT_EQ(Text(Widget("rangeText"), "sText"), "0");
  EXPECT_EQ(Text(Widget("shapeText"), "sText"), "0.00");
  EXPECT_EQ(ShowsEnabled(false), kAllAgree);
  // The tool stands in for the section line in its node.
  EXPECT_EQ(nodes[0]->GetContent(), As<Render::IRenderSystemClient>(tool));

  Click(Square(0, 0, 0)[1]);
  EXPECT_EQ(ShowsEnabled(true), kAllAgree);
  EXPECT_EQ(log->lines, (std::vector<std::string>{"BeginUpdate 1", "FinishUpdate 1"}));

  // The plane reaches the private line edition tool, which drags the points on it.
  As<Mirevo::IMoldTool>(tool)->SetCoordRefPlane({1, 2, 3}, {0, 0, 1}, {1, 0, 0});
  auto* privateTool = As<Mirevo::ILineEditionTool>(tools->GetToolName("LinesToolsFactory", "LineEditionTools", "3DDefaultLineEditionTool"));
  ASSERT_NE(privateTool, nullptr);
  CPoint3f centre, side, up;
  privateTool->GetCoordRefPlane(centre, side, up);
  EXPECT_EQ(centre, (CPoint3f{1, 2, 3}));
  EXPECT_EQ(side, (CPoint3f{0, 0, 1}));
  EXPECT_EQ(up, (CPoint3f{1, 0, 0}));
}

// Registered in the library's table under its name and id, in its category.
TEST_F(SectionEditionToolTest, TheToolIsMadeByNameAndByIdInTheMoldToolsCategory) {
  const std::vector<ULong> listed = ClassesInCategory(kernel, "MoldTools");
  EXPECT_THAT(listed, ::testing::Contains(220673u));
  for (AutoPtr<ICommon> made : {kernel.CreateObject("Mirevo::C3DSectionEditionTool"), kernel.CreateObject(ULong(220673))}) {
    ASSERT_NE(made.Get(), nullptr);
    EXPECT_EQ(made->GetImplID(), 220673u);
    EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(made.Get())->GetName(), "C3DSectionEditionTool");
    EXPECT_STREQ(As<Mirevo::ITool>(made)->GetToolName(), "3DSectionEditionTool");
    EXPECT_EQ(static_cast<ICommon*>(As<Mirevo::ITool>(made)), static_cast<ICommon*>(As<Mirevo::IMoldTool>(made)));
    EXPECT_NE(As<Mirevo::ISectionEditionTool>(made), nullptr);
  }
}

// A drag moves the pressed point; its neighbours on the line follow by the weight of their
// distance, at every "Update" of the drag.
TEST_F(SectionEditionToolTest, ADragMovesTheNeighboursOfThePointByTheirWeight) {
  const float diagonal = std::sqrt(2.0f);
  struct Case {
    float range;
    float weightOfSides, weightOfOpposite;
  } cases[] = {
      {2.0f, 0.7204f, Mirevo::FalloffWeight(diagonal, 2.0f, 0.0f)},
      {1.0f, 0.0f, 0.0f},  // the sides are exactly at the range: listed, not moved
      {0.0f, 0.0f, 0.0f},  // no range: the point moves alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "range " << c.range);
    MakeMold({0.0f}, 0);
    ASSERT_NO_FATAL_FAILURE(Start());
    Section()->SetRange(c.range);
    const std::vector<CPoint3f> before = Square(0, 0, 0);
    const CPoint3f to = WorldAt(PixelOf(before[0] + CPoint3f{-0.3f, -0.2f, 0}));
    DragPoint(before[0], to);
    I3DCurve* line = LineOf(0);
    const CPoint3f step = line->GetPoint(0) - before[0];
    ExpectNear(line->GetPoint(0), to);
    ExpectNear(line->GetPoint(1), before[1] + step * c.weightOfSides);
    ExpectNear(line->GetPoint(3), before[3] + step * c.weightOfSides);
    ExpectNear(line->GetPoint(2), before[2] + step * c.weightOfOpposite);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"BeginUpdate 0", "Update 0", "FinishUpdate 0"}));
    factory->ResetActiveTool();
  }
}

// A press highlights the segments the falloff reaches; selecting a second point disables the
// panel, gives the segments their colour back and the tool no longer edits several sections.
TEST_F(SectionEditionToolTest, APressHighlightsTheAffectedSegmentsAndTwoSelectedPointsUndoIt) {
  MakeMold({0.0f, 0.3f}, 0);
  ASSERT_NO_FATAL_FAILURE(Start());
  Section()->SetRange(0.5f);
  Section()->SetMultipleSections(true);
  I3DCurve* line = LineOf(0);
  const ULong plain = line->GetColor();
  Click(Square(0, 0, 0)[0]);
  // Both neighbours of point 0 lie beyond 0.5: the walks colour the segment to each and stop.
  EXPECT_EQ(line->GetSegmentColor(0), kHighlight);
  EXPECT_EQ(line->GetSegmentColor(3), kHighlight);
  EXPECT_EQ(line->GetSegmentColor(1), plain);
  EXPECT_TRUE(Section()->IsMultipleSectionEdit());
  EXPECT_EQ(Section()->GetNumPressPoints(), 1u);

  Click(Square(0, 0, 0)[2], kShift);
  EXPECT_FALSE(Section()->IsMultipleSectionEdit());
  EXPECT_EQ(Section()->GetNumPressPoints(), 2u);
  EXPECT_EQ(ShowsEnabled(false), kAllAgree);
  for (ULong segment = 0; segment < 4; ++segment) EXPECT_EQ(line->GetSegmentColor(segment), plain) << segment;
}

// With the check button on, the neighbouring sections of the same group follow while each is on
// and has a point strictly within the range, at most 20 each way; their nearest points move by
// their weight.
TEST_F(SectionEditionToolTest, NeighbourSectionsFollowWhileOnAndWithinTheRange) {
  struct Case {
    const char* name;
    std::vector<float> depths;
    std::uint16_t selected;
    float range;
    std::vector<std::uint16_t> off;
    std::vector<std::uint32_t> sections;
  } cases[] = {
      {"the next ones within", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, 2, 0.4f, {}, {1, 2, 3}},
      {"exactly the range is out", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, 2, 0.25f, {}, {2}},
      {"the whole group", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, 2, 0.6f, {}, {0, 1, 2, 3, 4}},
      {"a section off stops the walk", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, 2, 0.6f, {3}, {0, 1, 2}},
      {"the group's end", {0.0f, 0.25f}, 0, 0.4f, {}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeMold(c.depths, c.selected);
    for (std::uint16_t off : c.off) mold->sections[off]->state = false;
    ASSERT_NO_FATAL_FAILURE(Start());
    Section()->SetRange(c.range);
    Section()->SetMultipleSections(true);
    Click(Square(0, 0, c.depths[c.selected])[0]);
    std::vector<std::uint32_t> sections;
    Section()->GetSections(sections);
    EXPECT_EQ(sections, c.sections);
    // The mold hears of the new selection, not of a change.
    EXPECT_EQ(mold->dirtyCalls, std::vector<bool>{false});
    factory->ResetActiveTool();
  }
}

TEST_F(SectionEditionToolTest, AtMostTwentyNeighbourSectionsFollowEachWayAndTheirNearestPointsMove) {
  std::vector<float> depths;
  for (int i = 0; i < 45; ++i) depths.push_back(0.001f * i);
  MakeMold(depths, 22);
  // A second group beside the first, at the selected section's depth: never a neighbour.
  mold->AddSection(recording::Made<CTestSection>(kernel, Square(0, 0, 0.022f)), /*newGroup=*/true);
  ASSERT_NO_FATAL_FAILURE(Start());
  Section()->SetRange(1.0f);
  Section()->SetMultipleSections(true);
  const CPoint3f pressed = LineOf(22)->GetPoint(0);
  const CPoint3f nextBefore = LineOf(23)->GetPoint(0);
  const CPoint3f to = WorldAt(PixelOf(pressed + CPoint3f{-0.2f, 0, 0}));
  DragPoint(pressed, to);
  std::vector<std::uint32_t> sections;
  Section()->GetSections(sections);
  ASSERT_EQ(sections.size(), 41u);
  EXPECT_EQ(sections.front(), 2u);
  EXPECT_EQ(sections.back(), 42u);
  // The nearest point of section 23 was about 0.001 away; of section 1 (not listed) nothing moved.
  const CPoint3f step = LineOf(22)->GetPoint(0) - pressed;
  const float weight = Mirevo::FalloffWeight(Math::Distance(nextBefore, pressed), 1.0f, 0.0f);
  ExpectNear(LineOf(23)->GetPoint(0), nextBefore + step * weight);
  ExpectNear(LineOf(1)->GetPoint(0), Square(0, 0, depths[1])[0], 1e-6f);
  ExpectNear(LineOf(45)->GetPoint(0), Square(0, 0, 0.022f)[0], 1e-6f);
}

// The sliders set the range (0 to 50 units, shown 0 to 100) and the shape (shown with two
// decimals); the check button the neighbouring sections, marking the mold while a point is selected.
TEST_F(SectionEditionToolTest, ThePanelsWidgetsSetTheFalloff) {
  MakeMold({0.0f, 0.3f}, 0);
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Case {
    const char* widget;
    const char* message;
    float value;
    float range, shape;
    const char* rangeText;
    const char* shapeText;
  } cases[] = {
      {"editDistanceSlider", "SliderMove", 0.5f, 25.0f, 0.0f, "50", "0.00"},
      {"editDistanceSlider", "EndMoveMsg", 0.333f, 16.65f, 0.0f, "33", "0.00"},
      {"editShapeSlider", "SliderMove", 0.25f, 16.65f, 0.25f, "33", "0.25"},
      {"editShapeSlider", "EndMoveMsg", 0.7f, 16.65f, 0.7f, "33", "0.70"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.widget << " " << c.message << " " << c.value);
    Widget(c.widget)->SetProperty("SliderData.fValue", c.value);
    FromWidget(c.message, c.widget);
    EXPECT_NEAR(Section()->GetRange(), c.range, 1e-4f);
    EXPECT_NEAR(Section()->GetShape(), c.shape, 1e-6f);
    EXPECT_EQ(Text(Widget("rangeText"), "sText"), c.rangeText);
    EXPECT_EQ(Text(Widget("shapeText"), "sText"), c.shapeText);
  }
  // The tool's own setters show their values on the widgets.
  Section()->SetRange(10.0f);
  EXPECT_EQ(Text(Widget("rangeText"), "sText"), "20");
  EXPECT_NEAR(Number(Widget("editDistanceSlider"), "SliderData.fValue"), 0.2f, 1e-6f);
  Section()->SetShape(0.5f);
  EXPECT_EQ(Text(Widget("shapeText"), "sText"), "0.50");
  EXPECT_NEAR(Number(Widget("editShapeSlider"), "SliderData.fValue"), 0.5f, 1e-6f);

  // Checked and Unchecked: without a selected point only the flag; with one, the sections again and
  // the mold marked.
  FromWidget("Checked", "multipleSectionCheckButton");
  EXPECT_TRUE(Section()->GetMultipleSections());
  EXPECT_THAT(mold->dirtyCalls, ::testing::IsEmpty());
  Click(Square(0, 0, 0)[0]);
  std::vector<std::uint32_t> sections;
  Section()->GetSections(sections);
  EXPECT_EQ(sections, (std::vector<std::uint32_t>{0, 1}));
  mold->dirtyCalls.clear();
  FromWidget("Unchecked", "multipleSectionCheckButton");
  EXPECT_FALSE(Section()->GetMultipleSections());
  Section()->GetSections(sections);
  EXPECT_EQ(sections, (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(mold->dirtyCalls, (std::vector<bool>{false, true}));
}

// Finalising gives the line back to its node, sets range and shape to 0 and takes the panel out
// of its container; the factories finalise twice, and a panel in no container is left alone.
TEST_F(SectionEditionToolTest, FinalisingGivesTheLineBackAndTakesThePanelAwayOnce) {
  MakeMold({0.0f}, 0);
  ASSERT_NO_FATAL_FAILURE(Start());
  Section()->SetRange(3.0f);
  Section()->SetShape(0.5f);
  Mirevo::ITool* tool = Tool();
  for (int time = 0; time < 2; ++time) {
    SCOPED_TRACE(time);
    tool->FinalizeTool();
    EXPECT_EQ(nodes[0]->GetContent(), As<Render::IRenderSystemClient>(LineOf(0)));
    EXPECT_EQ(Section()->GetRange(), 0.0f);
    EXPECT_EQ(Section()->GetShape(), 0.0f);
    EXPECT_EQ(ContainerOf(container)->GetNumSubGrobs(), 0u);
    EXPECT_EQ(Panel()->GetParent(), nullptr);
  }
  // Shown again without a container: finalising finds no parent.
  tool->SetGUIPanel(nullptr);
  EXPECT_EQ(ErrorOf([&] { tool->FinalizeTool(); }), "<no error>");
}

// A private tool that lacks one of the four slots is fatal, naming the first one missing.
class CSlotNotifier : public Core::CBaseNotifier {
public:
  explicit CSlotNotifier(const std::vector<const char*>& slots) {
    for (const char* slot : slots) CreateNotifySlot(slot);
  }
  const char* GetName() override { return "SlotNotifier"; }
};

class CSectionToolWithPrivateTool : public Mirevo::C3DSectionEditionTool {
public:
  using C3DSectionEditionTool::TakePrivateTool;
};

TEST_F(SectionEditionToolTest, APrivateToolLackingASlotIsFatal) {
  struct Case {
    std::vector<const char*> slots;
    const char* error;
  } cases[] = {
      {{"BeginUpdate", "FinishUpdate", "SelectionUpdate"}, "C3DSectionEditionTool can't get the Update slot in grob."},
      {{"Update", "FinishUpdate", "SelectionUpdate"}, "C3DSectionEditionTool can't get the BeginUpdate slot in grob."},
      {{"Update", "BeginUpdate", "SelectionUpdate"}, "C3DSectionEditionTool can't get the FinishUpdate slot in grob."},
      {{"Update", "BeginUpdate", "FinishUpdate"}, "C3DSectionEditionTool can't get the SelectionUpdate slot in grob."},
  };
  for (const Case& c : cases) {
    AutoPtr<CSectionToolWithPrivateTool> tool = recording::Made<CSectionToolWithPrivateTool>();
    AutoPtr<CSlotNotifier> privateTool = recording::Made<CSlotNotifier>(c.slots);
    tool->TakePrivateTool(static_cast<Core::INotifier*>(privateTool.Get()));
    EXPECT_EQ(ErrorOf([&] { tool->Connect(); }), c.error);
  }
}

// What the panel's behaviour changes in its tool.
class CRecordingPanelOwner : public Mirevo::CSectionEditionToolEventProcessor::IOwner {
public:
  void TakeRange(float value) override { range = value; }
  void TakeShape(float value) override { shape = value; }
  void TakeMultipleSections(bool on) override { multiple = on; }
  bool ReselectSections() override { return false; }
  void MarkMoldDirty() override {}
  float range = -1.0f, shape = -1.0f;
  bool multiple = false;
};

// The panel's behaviour finds all five widgets before it shows a range and a shape of 0, so a
// panel whose texts come before their sliders shows them too.
TEST_F(SectionEditionToolTest, ThePanelBehaviourFindsEveryWidgetBeforeShowingTheValues) {
  AutoPtr<Voxadel::IGrob> panel = kernel.CreateObject("Voxadel::CBaseGrobContainerVector");
  ASSERT_NE(panel.Get(), nullptr);
  panel->Init();
  for (const char* name : {"rangeText", "shapeText", "multipleSectionCheckButton", "editDistanceSlider", "editShapeSlider"}) {
    AutoPtr<Voxadel::IGrob> widget = kernel.CreateObject("Voxadel::CBaseGrobContainerVector");
    widget->AddProperty("sName", "", name, 256, kMode);
    widget->AddProperty("sText", "", "unset", 256, kMode);
    widget->AddProperty("SliderData.fValue", "", 0.7f, 0.0f, 1.0f, kMode);
    widget->Init();
    ContainerOf(panel)->AddSubGrob(widget);
  }
  CRecordingPanelOwner owner;
  AutoPtr<Mirevo::CSectionEditionToolEventProcessor> behaviour = recording::Made<Mirevo::CSectionEditionToolEventProcessor>(owner);
  panel->AddProcessor(behaviour);
  EXPECT_EQ(Number(Widget(panel, "editDistanceSlider"), "SliderData.fValue"), 0.0f);
  EXPECT_EQ(Number(Widget(panel, "editShapeSlider"), "SliderData.fValue"), 0.0f);
  EXPECT_EQ(Text(Widget(panel, "rangeText"), "sText"), "0");
  EXPECT_EQ(Text(Widget(panel, "shapeText"), "sText"), "0.00");
  EXPECT_EQ(owner.range, 0.0f);
  EXPECT_EQ(owner.shape, 0.0f);
  panel->RemoveProcessor(behaviour);
}

}  // namespace
