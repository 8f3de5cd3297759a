// The grob browser over a tree view and property views of the test's own: the tree view makes its
// items from the item message grob as any tree view does, an item takes the view it is given, and
// each view file holds just the view's name and value properties. What the browser builds shows as
// an outline of item texts, each property item with the value property of its view and the name
// the view was given.
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

#include "HeldWidgetTest.h"
#include "Math/Point.h"
#include "Math/Quat.h"
#include "support/ErrorText.h"

using namespace WexelTesting;
using Varnoth::Voxadel::IGrob;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kItemFile = "Dat/Test/StandInItem.Grob.qxx";

// A tree view's "AddItem" as grobs use it: the item is loaded under the parent the message names
// and its instance id written back.
class CTreeStandIn : public Voxadel::CBaseBehaviorProcessor {
public:
  static constexpr ULong implID = 7730101;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Test::CTreeStandIn";

  CTreeStandIn() { AddMessage("AddItem", 500, "ItemMessageGrob.GrobComponent.qxx"); }
  const char* GetName() override { return "TreeStandIn"; }

protected:
  void OnMessage(ULong, Long parameter) override {
    Voxadel::IGrobManager* manager = Voxadel::RunningGrobManager();
    IGrob* message = manager->GetGrobByInstanceID(static_cast<ULong>(parameter));
    Long parent = 0;
    std::string text;
    message->GetProperty("iParentID", parent);
    message->GetProperty("sItemText", text);
    AutoPtr<IGrob> item;
    manager->LoadInstance(item, static_cast<ULong>(parent), kItemFile, text.c_str(), 0);
    message->SetProperty("iItemGrobID", static_cast<Long>(item->GetInstanceID()));
  }
};

// A tree item's "SetLinkedGrob": the view becomes one of its sub-grobs.
class CItemStandIn : public Voxadel::CBaseBehaviorProcessor {
public:
  static constexpr ULong implID = 7730102;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Test::CItemStandIn";

  CItemStandIn() { AddMessage("SetLinkedGrob"); }
  const char* GetName() override { return "ItemStandIn"; }

protected:
  void OnMessage(ULong, Long parameter) override {
    IGrob* view = Voxadel::RunningGrobManager()->GetGrobByInstanceID(static_cast<ULong>(parameter));
    ContainerOf(Grob())->AddSubGrob(view);
  }
};

// A grob that does not show its properties as folders.
class CClosedGrob : public Voxadel::CBaseGrob {
public:
  static constexpr ULong implID = 7730103;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Test::CClosedGrob";

  ICommon* GetInterface(Long id) override {
    return id == Voxadel::IGrobDataBrowser::iid ? nullptr : CBaseGrob::GetInterface(id);
  }
};

// The view files the browser loads, by their value property.
struct ViewFile {
  const char* file;
  const char* valueProperty;
  const char* type;
  const char* initial;
};
constexpr ViewFile kViewFiles[] = {
    {"IntPropView.grob.qxx", "PropViewData.iPropValue", "i", "0"},
    {"FloatPropView.grob.qxx", "PropViewData.fPropValue", "f", "0"},
    {"StringPropView.grob.qxx", "PropViewData.sPropValue", "s", ""},
    {"BoolPropView.grob.qxx", "PropViewData.bPropValue", "b", "true"},
    {"V3fPropView.grob.qxx", "PropViewData.p3PropValue", "p3", "0 0 0"},
    {"V4fPropView.grob.qxx", "PropViewData.p4PropValue", "p4", "0 0 0 0"},
    {"QuatPropView.grob.qxx", "PropViewData.qPropValue", "q", "0 0 0 1"},
};

// Folders and properties come in the order their first property was added: "Body" holds the
// folders "Shape" (with "Corner") and "Look", then its own four properties; a transform has no view.
constexpr const char* kSample = R"(<Grob class="Voxadel::CBaseGrob" name="Sample">
  <Use component="BaseGrob.GrobComponent.qxx"/>
  <P n="iLoose" t="i" v="7"/>
  <P n="Body.fMass" t="f" v="1.5"/>
  <P n="Body.Shape.p3Size" t="p3" v="1 2 3"/>
  <P n="Body.sLabel" t="s" v="crate"/>
  <P n="Body.Shape.Corner.qTurn" t="q" v="0 0 0 1"/>
  <P n="Body.Look.p4Tint" t="p4" v="1 0 0 1"/>
  <P n="Body.bSolid" t="b" v="true"/>
  <P n="Body.tPlace" t="t" v="1 0 0 0 1 0 0 0 1 0 0 0"/>
</Grob>
)";

std::string BrowserFile(const std::string& children, const std::string& values = "") {
  return R"(<Grob class="Wexel::CPanelContainer" name="Browser">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <Object n="soEventProcessor" class="Wexel::CGrobBrowserEventProcessor"/>
)" + values + "  <Sub>\n" + children +
         "  </Sub>\n</Grob>\n";
}

constexpr const char* kCaption = R"(    <Grob template="DefaultText.grobtemplate.qxx" name="Caption"/>
)";
constexpr const char* kTreeView = R"(    <Grob class="Wexel::CPanelContainer" name="TreeView">
      <Use component="GUIGrob.GrobComponent.qxx"/>
      <Object n="soEventProcessor" class="Test::CTreeStandIn"/>
    </Grob>
)";
// A tree view that takes no item messages.
constexpr const char* kDeafTreeView = R"(    <Grob class="Wexel::CPanelContainer" name="TreeView">
      <Use component="GUIGrob.GrobComponent.qxx"/>
      <Object n="soEventProcessor" class="Wexel::CEventProcessor"/>
    </Grob>
)";

}  // namespace

class GrobBrowserTest : public HeldWidgetTest {
protected:
  void SetUp() override {
    HeldWidgetTest::SetUp();
    if (HasFatalFailure()) return;
    Core::RegisterClass<CTreeStandIn>(kernel);
    Core::RegisterClass<CItemStandIn>(kernel);
    Core::RegisterClass<CClosedGrob>(kernel);
    Write(kItemFile, R"(<Grob class="Wexel::CPanelContainer" name="Item">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <Object n="soEventProcessor" class="Test::CItemStandIn"/>
</Grob>
)");
    for (const ViewFile& view : kViewFiles) {
      Write(std::string("Dat/GUI/Grobs/Instances/PropView/") + view.file,
            std::string(R"(<Grob class="Voxadel::CBaseGrob" name="View">
  <Use component="BaseGrob.GrobComponent.qxx"/>
  <P n="PropViewData.sPropertyName" t="s" v=""/>
  <P n=")") + view.valueProperty + "\" t=\"" + view.type + "\" v=\"" + view.initial + "\"/>\n</Grob>\n");
    }
    sample = LoadIntoHolder(kSample);
    ASSERT_NE(sample, nullptr);
  }
  void TearDown() override {
    Remove(browser);
    Remove(sample);
    Remove(other);
    HeldWidgetTest::TearDown();
  }

  void PlaceBrowser(const std::string& children = std::string(kCaption) + kTreeView, const std::string& values = "") {
    browser = LoadIntoHolder(BrowserFile(children, values));
    ASSERT_NE(browser, nullptr);
  }
  void Browse(IGrob* grob, const char* folder, bool recursive) {
    browser->SetProperty("BrowserData.sFolder", folder);
    browser->SetProperty("BrowserData.bRecursive", recursive);
    browser->SetProperty("BrowserData.iInstanceID", static_cast<Long>(grob->GetInstanceID()));
  }

  IGrob* TreeView() { return FindBelow(browser, "TreeView"); }
  std::string Caption() { return Value<std::string>(FindBelow(browser, "Caption"), "sText"); }

  // The items below the tree view, two blanks deeper per level: "<text>", and for a property item
  // with a view "<text> -> <value property> '<name given to the view>'".
  Lines Outline() {
    Lines lines;
    AddOutline(TreeView(), "", lines);
    return lines;
  }
  static void AddOutline(IGrob* parent, const std::string& indent, Lines& lines) {
    auto* container = As<Voxadel::IGrobContainer>(parent);
    for (ULong i = 0; container != nullptr && i < container->GetNumSubGrobs(); ++i) {
      IGrob* item = container->GetSubGrob(i);
      if (item->GetInstanceName() == "LinkedGrob") continue;
      std::string line = indent + item->GetInstanceName();
      if (IGrob* view = LinkedView(item)) {
        line += std::string(" -> ") + ValuePropertyOf(view) + " '" + Value<std::string>(view, "PropViewData.sPropertyName") + "'";
      }
      lines.push_back(line);
      AddOutline(item, indent + "  ", lines);
    }
  }
  static IGrob* LinkedView(IGrob* item) {
    auto* container = As<Voxadel::IGrobContainer>(item);
    for (ULong i = 0; container != nullptr && i < container->GetNumSubGrobs(); ++i) {
      if (container->GetSubGrob(i)->GetInstanceName() == "LinkedGrob") return container->GetSubGrob(i);
    }
    return nullptr;
  }
  static const char* ValuePropertyOf(IGrob* view) {
    for (const ViewFile& file : kViewFiles) {
      if (view->ExistProperty(file.valueProperty, nullptr)) return file.valueProperty;
    }
    return "<no value property>";
  }
  // The view of the item with this text, anywhere in the tree.
  IGrob* ViewOf(const std::string& itemText) {
    IGrob* item = FindBelow(TreeView(), itemText);
    return item != nullptr ? LinkedView(item) : nullptr;
  }
  // The instance ids of every grob below the tree view.
  std::vector<ULong> TreeGrobs() {
    std::vector<ULong> ids;
    AddIds(TreeView(), ids);
    return ids;
  }
  static void AddIds(IGrob* parent, std::vector<ULong>& ids) {
    auto* container = As<Voxadel::IGrobContainer>(parent);
    for (ULong i = 0; container != nullptr && i < container->GetNumSubGrobs(); ++i) {
      ids.push_back(container->GetSubGrob(i)->GetInstanceID());
      AddIds(container->GetSubGrob(i), ids);
    }
  }
  int WarningsOfBrowser() { return WarningsNaming("CGrobBrowserEventProcessor \"Browser\""); }

  AutoPtr<IGrob> sample;
  AutoPtr<IGrob> browser;
  AutoPtr<IGrob> other;
};

// Sub-folders come before the properties of their level, every depth below the top shows, and a
// property of a type without a view still gets its item; the caption names the browsed grob.
TEST_F(GrobBrowserTest, ItShowsTheFolderFlatOrWithItsSubFoldersAtEveryDepth) {
  struct Row {
    const char* folder;
    bool recursive;
    Lines outline;
  };
  const Lines bodyOwn = {"fMass -> PropViewData.fPropValue 'fMass'", "sLabel -> PropViewData.sPropValue 'sLabel'",
                         "bSolid -> PropViewData.bPropValue 'bSolid'", "tPlace"};
  const Lines bodyFolders = {"Shape", "  Corner", "    qTurn -> PropViewData.qPropValue 'qTurn'",
                             "  p3Size -> PropViewData.p3PropValue 'p3Size'", "Look",
                             "  p4Tint -> PropViewData.p4PropValue 'p4Tint'"};
  Lines bodyAll = bodyFolders;
  bodyAll.insert(bodyAll.end(), bodyOwn.begin(), bodyOwn.end());
  Lines rootAll = {"Body"};
  for (const std::string& line : bodyAll) rootAll.push_back("  " + line);
  rootAll.push_back("sName -> PropViewData.sPropValue 'sName'");
  rootAll.push_back("iLoose -> PropViewData.iPropValue 'iLoose'");
  const Row rows[] = {
      {"Body", false, bodyOwn},
      {"Body", true, bodyAll},
      {"Body.Shape", false, {"p3Size -> PropViewData.p3PropValue 'p3Size'"}},
      {"", false, {"sName -> PropViewData.sPropValue 'sName'", "iLoose -> PropViewData.iPropValue 'iLoose'"}},
      {"", true, rootAll},
      {"body", true, {}},  // folder names are matched exactly
      {"Nowhere", true, {}},
  };
  PlaceBrowser();
  for (const Row& row : rows) {
    FindBelow(browser, "Caption")->SetProperty("sText", "");
    Browse(sample, row.folder, row.recursive);
    EXPECT_THAT(Outline(), ElementsAreArray(row.outline)) << "\"" << row.folder << "\" " << row.recursive;
    EXPECT_EQ(Caption(), "Sample") << row.folder;
  }
  EXPECT_EQ(WarningsOfBrowser(), 0);
}

// Each view's value is linked to its property: an edit in the view reaches the grob, and a write
// to the grob reaches the view.
TEST_F(GrobBrowserTest, EachViewFollowsItsPropertyBothWays) {
  PlaceBrowser();
  Browse(sample, "", true);
  EXPECT_EQ(Value<float>(ViewOf("fMass"), "PropViewData.fPropValue"), 1.5f);
  EXPECT_EQ(Value<std::string>(ViewOf("sLabel"), "PropViewData.sPropValue"), "crate");

  ViewOf("fMass")->SetProperty("PropViewData.fPropValue", 2.25f);
  EXPECT_EQ(Value<float>(sample, "Body.fMass"), 2.25f);
  ViewOf("bSolid")->SetProperty("PropViewData.bPropValue", false);
  EXPECT_FALSE(Value<bool>(sample, "Body.bSolid"));
  ViewOf("p3Size")->SetProperty("PropViewData.p3PropValue", Math::CPoint3f{4, 5, 6});
  EXPECT_EQ(Value<Math::CPoint3f>(sample, "Body.Shape.p3Size").z, 6.0f);

  sample->SetProperty("iLoose", Long{-3});
  EXPECT_EQ(Value<Long>(ViewOf("iLoose"), "PropViewData.iPropValue"), -3);
  sample->SetProperty("Body.Shape.Corner.qTurn", Math::CQuatf{0.5f, 0.5f, 0.5f, 0.5f});
  EXPECT_EQ(Value<Math::CQuatf>(ViewOf("qTurn"), "PropViewData.qPropValue").x, 0.5f);
  sample->SetProperty("Body.Look.p4Tint", Math::CPoint4f{0, 1, 0, 1});
  EXPECT_EQ(Value<Math::CPoint4f>(ViewOf("p4Tint"), "PropViewData.p4PropValue").y, 1.0f);
}

// Every write of one of its three properties clears the tree and builds it again: the old items
// and views are gone, and a later write to the grob reaches only the new views.
TEST_F(GrobBrowserTest, EachWriteOfItsPropertiesBuildsTheTreeAgainFromScratch) {
  other = LoadIntoHolder(R"(<Grob class="Voxadel::CBaseGrob" name="Other">
  <Use component="BaseGrob.GrobComponent.qxx"/>
  <P n="Body.fMass" t="f" v="9"/>
</Grob>
)");
  PlaceBrowser();
  Browse(sample, "Body", false);
  struct Row {
    const char* property;
    std::function<void()> write;
    Lines outline;
  };
  const Row rows[] = {
      {"the same folder again", [&] { browser->SetProperty("BrowserData.sFolder", "Body"); },
       {"fMass -> PropViewData.fPropValue 'fMass'", "sLabel -> PropViewData.sPropValue 'sLabel'",
        "bSolid -> PropViewData.bPropValue 'bSolid'", "tPlace"}},
      {"the folder", [&] { browser->SetProperty("BrowserData.sFolder", "Body.Look"); },
       {"p4Tint -> PropViewData.p4PropValue 'p4Tint'"}},
      {"another folder", [&] { browser->SetProperty("BrowserData.sFolder", "Body.Shape"); },
       {"p3Size -> PropViewData.p3PropValue 'p3Size'"}},
      {"the recursive flag", [&] { browser->SetProperty("BrowserData.bRecursive", true); },
       {"Corner", "  qTurn -> PropViewData.qPropValue 'qTurn'", "p3Size -> PropViewData.p3PropValue 'p3Size'"}},
      {"the instance id",
       [&] {
         browser->SetProperty("BrowserData.sFolder", "Body");
         browser->SetProperty("BrowserData.iInstanceID", static_cast<Long>(other->GetInstanceID()));
       },
       {"fMass -> PropViewData.fPropValue 'fMass'"}},
  };
  for (const Row& row : rows) {
    const std::vector<ULong> before = TreeGrobs();
    ASSERT_FALSE(before.empty()) << row.property;
    row.write();
    EXPECT_THAT(Outline(), ElementsAreArray(row.outline)) << row.property;
    for (ULong id : before) EXPECT_EQ(manager->GetGrobByInstanceID(id), nullptr) << row.property << " kept #" << id;
  }
  EXPECT_EQ(Caption(), "Other");
  // The sample's views are gone; its writes reach nothing, the other grob's reach its view.
  EXPECT_EQ(ErrorOf([&] { sample->SetProperty("Body.fMass", 3.0f); }), "<no error>");
  other->SetProperty("Body.fMass", 4.0f);
  EXPECT_EQ(Value<float>(ViewOf("fMass"), "PropViewData.fPropValue"), 4.0f);
}

// "BrowseGrob" browses the grob that sends it; a disabled browser takes none of its messages, and
// one naming no grob changes nothing.
TEST_F(GrobBrowserTest, BrowseGrobBrowsesItsSender) {
  other = LoadIntoHolder(R"(<Grob class="Voxadel::CBaseGrob" name="Other">
  <Use component="BaseGrob.GrobComponent.qxx"/>
  <P n="fOnly" t="f" v="9"/>
</Grob>
)");
  PlaceBrowser();
  browser->Invoke("BrowseGrob", static_cast<Long>(sample->GetInstanceID()));
  EXPECT_EQ(Value<Long>(browser, "BrowserData.iInstanceID"), static_cast<Long>(sample->GetInstanceID()));
  EXPECT_EQ(Caption(), "Sample");
  EXPECT_THAT(Outline(), ElementsAreArray({"sName -> PropViewData.sPropValue 'sName'",
                                           "iLoose -> PropViewData.iPropValue 'iLoose'"}));

  browser->SetProperty("LocalState.bDisabled", true);
  browser->Invoke("BrowseGrob", static_cast<Long>(other->GetInstanceID()));
  EXPECT_EQ(Caption(), "Sample");
  browser->SetProperty("LocalState.bDisabled", false);

  EXPECT_EQ(ErrorOf([&] { browser->Invoke("BrowseGrob", 99999); }), "<no error>");
  EXPECT_EQ(Value<Long>(browser, "BrowserData.iInstanceID"), static_cast<Long>(sample->GetInstanceID()));
  EXPECT_EQ(WarningsNaming("browse #99999, which names no grob"), 1);

  browser->Invoke("BrowseGrob", static_cast<Long>(other->GetInstanceID()));
  EXPECT_EQ(Caption(), "Other");
  EXPECT_THAT(Outline(), ElementsAreArray({"sName -> PropViewData.sPropValue 'sName'",
                                           "fOnly -> PropViewData.fPropValue 'fOnly'"}));
}

// A browser without one of its parts warns once at Init naming it and does what it can without it.
TEST_F(GrobBrowserTest, WithoutAPartItWarnsOnceAtInitAndDoesWithoutIt) {
  struct Row {
    const char* what;
    std::string children;
    const char* warning;
    bool captioned;
    Lines outline;
  };
  const Lines rootOwn = {"sName -> PropViewData.sPropValue 'sName'", "iLoose -> PropViewData.iPropValue 'iLoose'"};
  const Row rows[] = {
      {"no caption", kTreeView, "\"Browser\" has no child \"Caption\"", false, rootOwn},
      {"no tree view", kCaption, "\"Browser\" has no child \"TreeView\"", true, {}},
      {"a tree view without AddItem", std::string(kCaption) + kDeafTreeView,
       "\"Browser\" has a \"TreeView\" without \"AddItem\"", true, {}},
  };
  for (const Row& row : rows) {
    logger.lines.clear();
    PlaceBrowser(row.children);
    EXPECT_EQ(WarningsNaming(row.warning), 1) << row.what;
    EXPECT_EQ(ErrorOf([&] { Browse(sample, "", false); }), "<no error>") << row.what;
    if (row.captioned) {
      EXPECT_EQ(Caption(), "Sample") << row.what;
    }
    if (TreeView() != nullptr) {
      EXPECT_THAT(Outline(), ElementsAreArray(row.outline)) << row.what;
    }
    EXPECT_EQ(WarningsOfBrowser(), 1) << row.what;
    Remove(browser);
  }
}

// An instance id that names no grob, or a grob without property folders: an empty tree and one
// warning for each such write; id 0 browses nothing and says nothing.
TEST_F(GrobBrowserTest, AGrobThatIsNotThereOrHasNoFoldersLeavesAnEmptyTreeAndOneWarning) {
  other = LoadIntoHolder(R"(<Grob class="Test::CClosedGrob" name="Closed">
  <Use component="BaseGrob.GrobComponent.qxx"/>
  <P n="fHidden" t="f" v="1"/>
</Grob>
)");
  struct Row {
    const char* what;
    Long instanceId;
    const char* caption;
    const char* warning;
  };
  const Row rows[] = {
      {"no grob", 99999, "Sample", "browses #99999, which names no grob"},
      {"no folders", static_cast<Long>(other->GetInstanceID()), "Closed", "browses Closed, which offers no property folders"},
      {"nothing", 0, "Sample", nullptr},
  };
  PlaceBrowser();
  for (const Row& row : rows) {
    Browse(sample, "", false);
    ASSERT_FALSE(Outline().empty());
    logger.lines.clear();
    EXPECT_EQ(ErrorOf([&] { browser->SetProperty("BrowserData.iInstanceID", row.instanceId); }), "<no error>");
    EXPECT_THAT(Outline(), IsEmpty()) << row.what;
    EXPECT_EQ(Caption(), row.caption) << row.what;
    EXPECT_EQ(WarningsOfBrowser(), row.warning != nullptr ? 1 : 0) << row.what;
    if (row.warning != nullptr) {
      EXPECT_EQ(WarningsNaming(row.warning), 1) << row.what;
    }
  }
}

// What the grob's file writes before Init is kept, and the tree is built at the first write after.
TEST_F(GrobBrowserTest, ItBuildsNothingBeforeTheFirstWriteAfterInit) {
  PlaceBrowser(std::string(kCaption) + kTreeView,
               "  <P n=\"BrowserData.iInstanceID\" t=\"i\" v=\"" + std::to_string(sample->GetInstanceID()) +
                   "\"/>\n  <P n=\"BrowserData.sFolder\" t=\"s\" v=\"Body.Look\"/>\n");
  EXPECT_THAT(Outline(), IsEmpty());
  browser->SetProperty("BrowserData.bRecursive", false);
  EXPECT_THAT(Outline(), ElementsAreArray({"p4Tint -> PropViewData.p4PropValue 'p4Tint'"}));
}

// A view file that cannot be loaded leaves its property with an item and without a view.
TEST_F(GrobBrowserTest, AViewThatCannotBeMadeLeavesItsItemWithoutAView) {
  Write("Dat/GUI/Grobs/Instances/PropView/FloatPropView.grob.qxx", "<Grob class=\"Voxadel::CBaseGrob\">\n<P n=\"x\"\n");
  PlaceBrowser();
  EXPECT_EQ(ErrorOf([&] { Browse(sample, "Body", false); }), "<no error>");
  EXPECT_THAT(Outline(), ElementsAreArray({"fMass", "sLabel -> PropViewData.sPropValue 'sLabel'",
                                           "bSolid -> PropViewData.bPropValue 'bSolid'", "tPlace"}));
}

// The shipped browser over the shipped tree view and views, browsing its own properties: an edit of
// the view of its own "BrowserData.iInstanceID" builds the tree anew while that view is at work,
// and the browser goes on with the grob the edit named.
TEST_F(GrobBrowserTest, AnEditThatMakesTheShippedBrowserBuildAnewFromItsOwnViewIsSafe) {
  for (const ViewFile& file : kViewFiles) std::filesystem::remove(root / "data/Dat/GUI/Grobs/Instances/PropView" / file.file);
  browser = PlaceWidget("GrobBrowser.Grob.qxx", "Browser", 100, 100);
  ASSERT_NE(browser, nullptr);
  browser->SetProperty("BrowserData.sFolder", "BrowserData");
  browser->SetProperty("BrowserData.iInstanceID", static_cast<Long>(browser->GetInstanceID()));
  Lines texts;
  auto* items = As<Voxadel::IGrobContainer>(TreeView());
  for (ULong i = 0; items != nullptr && i < items->GetNumSubGrobs(); ++i) {
    texts.push_back(Value<std::string>(items->GetSubGrob(i), "TreeItemData.sItemText"));
  }
  EXPECT_THAT(texts, ElementsAreArray({"iInstanceID", "sFolder", "bRecursive"}));
  IGrob* view = FindBelow(FindBelow(TreeView(), "iInstanceID"), "LinkedGrob");
  ASSERT_NE(view, nullptr);
  IGrob* edit = FindBelow(view, "Edit0");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(Value<std::string>(edit, "EditBoxData.sText"), std::to_string(browser->GetInstanceID()));

  edit->SetProperty("EditBoxData.sText", std::to_string(sample->GetInstanceID()).c_str());
  EXPECT_EQ(ErrorOf([&] { view->Invoke("TextChanged", static_cast<Long>(edit->GetInstanceID())); }), "<no error>");
  EXPECT_EQ(Value<Long>(browser, "BrowserData.iInstanceID"), static_cast<Long>(sample->GetInstanceID()));
  EXPECT_EQ(Caption(), "Sample");
  EXPECT_THAT(Outline(), IsEmpty());  // the sample has no folder "BrowserData"
  browser->SetProperty("BrowserData.sFolder", "Body");
  EXPECT_EQ(As<Voxadel::IGrobContainer>(TreeView())->GetNumSubGrobs(), 4u);  // fMass, sLabel, bSolid, tPlace
}
