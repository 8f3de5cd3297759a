// The GUI panel, loaded from grob files: its children in drawing order with their handles, the
// events and the message that announce changes, a child moved between panels, hit tests, the
// contents area and position, and a panel saved to a chunk file and read back.
#include <gmock/gmock.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "GUIQuadGrobs.h"
#include "SerializationManager.h"
#include "Voxadel/BaseBehaviorProcessor.h"
#include "Voxadel/BaseGrob.h"
#include "Voxadel/GrobNotifications.h"
#include "Voxadel/GrobRegistry.h"
#include "WexelTestSupport.h"
#include "Wexel/GUIHandles.h"
#include "Wexel/IGUIContainer.h"
#include "Wexel/IGUIText.h"

using namespace WexelTesting;
using Varnoth::Voxadel::IGrob;
using Manager = Core::CSerializationManager;

namespace {

// --- Grob files --------------------------------------------------------------------------------

std::string Grob(const char* className, const char* name, const Place& place, const std::string& inner = "") {
  // The raw strings supply the fixed XML and the pieces between them are pasted in unescaped, so
  // names and inner text must already be valid there. Position and size come first, and inner
  // follows them just before the closing tag, which lets a caller add further properties or a Sub
  // block.
  return std::string("<Grob class=\"") + className + "\" name=\"" + name + R"(">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="p3Position" t="p3" v=")" + Floats({place.x, place.y, 0}) + R"("/>
  <P n="ControlSize.fHScale" t="f" v=")" + Floats({place.width}) + R"("/>
  <P n="ControlSize.fVScale" t="f" v=")" + Floats({place.height}) + "\"/>\n" + inner + "</Grob>\n";
}
std::string Control(const char* name, const Place& place, const std::string& inner = "") {
  return Grob("Voxadel::CBaseGrob", name, place, inner);
}
std::string Panel(const char* name, const Place& place, const std::string& inner = "") {
  return Grob("Wexel::CPanelContainer", name, place, inner);
}
// The "LocalState.b" prefix is added here, so a caller passes the bare word: Flag("Visible",
// false) writes "LocalState.bVisible" as "false".
std::string Flag(const char* flag, bool value) {
  return std::string("  <P n=\"LocalState.b") + flag + "\" t=\"b\" v=\"" + (value ? "true" : "false") + "\"/>\n";
}
std::string Sub(const std::string& children) { return "  <Sub>\n" + children + "  </Sub>\n"; }
// The rectangle and the displacement are written even when area is false. The Shifted case relies
// on this: it has no contents area, yet its rectangle and displacement are still read back.
std::string ContentsArea(bool area, const Place& rectangle, float dx, float dy) {
  return std::string("  <P n=\"PanelData.bContentsArea\" t=\"b\" v=\"") + (area ? "true" : "false") + R"("/>
  <P n="PanelData.fAreaPositionX" t="f" v=")" + Floats({rectangle.x}) + R"("/>
  <P n="PanelData.fAreaPositionY" t="f" v=")" + Floats({rectangle.y}) + R"("/>
  <P n="PanelData.fAreaWidth" t="f" v=")" + Floats({rectangle.width}) + R"("/>
  <P n="PanelData.fAreaHeight" t="f" v=")" + Floats({rectangle.height}) + R"("/>
  <P n="PanelData.fContentsDispX" t="f" v=")" + Floats({dx}) + R"("/>
  <P n="PanelData.fContentsDispY" t="f" v=")" + Floats({dy}) + "\"/>\n";
}

// --- Looking at panels -------------------------------------------------------------------------

Wexel::IGUIContainer* GUIContainerOf(IGrob* grob) {
  // The grob is dereferenced at once, so it must not be null.
  return static_cast<Wexel::IGUIContainer*>(grob->GetInterface(Wexel::IGUIContainer::iid));
}

// A null grob becomes "(none)", which lets the expected tables and log lines spell out a missed
// hit or a failed lookup as plain text.
std::string NameOf(IGrob* grob) { return grob != nullptr ? grob->GetInstanceName() : "(none)"; }

std::vector<std::string> Names(IGrob* panel) {
  std::vector<std::string> names;
  for (ULong i = 0; i < ContainerOf(panel)->GetNumSubGrobs(); ++i) names.push_back(NameOf(Child(panel, i)));
  return names;
}

// Looks at direct children only and returns the first match, or null. A deeper grob takes one call
// per level, as with Scroll and then Inner.
IGrob* Named(IGrob* panel, const std::string& name) {
  for (ULong i = 0; i < ContainerOf(panel)->GetNumSubGrobs(); ++i) {
    if (NameOf(Child(panel, i)) == name) return Child(panel, i);
  }
  return nullptr;
}

// Every child is the panel's, initialised, and its handles are those the grob has now.
void ExpectHeldAsChildren(IGrob* panel) {
  for (ULong i = 0; i < ContainerOf(panel)->GetNumSubGrobs(); ++i) {
    IGrob* child = Child(panel, i);
    SCOPED_TRACE(NameOf(panel) + "/" + NameOf(child));
    EXPECT_EQ(child->GetParent(), ContainerOf(panel));
    EXPECT_TRUE(child->IsInitialised());
    // The panel keeps its own copy of each child's handles, fetched here by index and set against
    // a fresh set from the child itself. An index that slipped after a removal or a reorder would
    // pair a child with another one's handles.
    Wexel::ReprHdls kept;
    GUIContainerOf(panel)->GetSubGrobHandles(kept, i);
    const Wexel::ReprHdls now = Wexel::GetHandles(child);
    // Without this check two zeroed handle sets would compare equal below and pass.
    EXPECT_NE(kept.position, 0u);
    EXPECT_EQ(std::memcmp(&kept, &now, sizeof kept), 0);
  }
}

// "<panel> <event or message> <grob named by the parameter>", as they come.
class CPanelEventLog : public Core::CBaseNotifyListener {
public:
  // Only a reference is kept, so the vector must outlive the listener. The tests declare the log
  // before the listener, which gives that order of destruction.
  explicit CPanelEventLog(std::vector<std::string>& lines) : m_lines(lines) {}
  const char* GetName() override { return "PanelEventLog"; }
  ListenerRetInfo Notify(const FastString&, Core::INotifier*, Core::CNotificationInfo* info) override {
    // The cast is unchecked. It relies on Listen subscribing to nothing but the three grob events,
    // so a slot added there must carry the same info type.
    auto* event = static_cast<Voxadel::CGrobEventNotificationInfo*>(info);
    // The parameter is an instance ID, resolved while the event is being delivered; an ID that
    // finds no grob is logged as "(none)". For "geClearedPanel" the expected parameter is the
    // panel itself, hence "Left geClearedPanel Left".
    m_lines.push_back(NameOf(event->m_pGrob) + " " + event->m_szEventName + " " +
                      NameOf(Voxadel::GetGrobByInstanceID(static_cast<ULong>(event->m_lParameter))));
    return eContinue;
  }
  void Listen(IGrob* panel) {
    for (const char* slot : {"geAddedSubGrob", "geRemovedSubGrob", "geClearedPanel"}) {
      static_cast<Core::INotifier*>(panel->GetInterface(Core::INotifier::iid))->AddListener(slot, this, Core::INotifier::eDefaultPriority);
    }
  }

private:
  std::vector<std::string>& m_lines;
};

class CRemoveControlLog : public Voxadel::CBaseBehaviorProcessor {
public:
  // A single message is registered, which is why OnMessage can ignore the message number it is
  // given.
  explicit CRemoveControlLog(std::vector<std::string>& lines) : m_lines(lines) { AddMessage("RemoveControl"); }

protected:
  void OnMessage(ULong, Long parameter) override {
    // Inside this class Grob() is the inherited accessor for the grob the processor sits on; it
    // hides the file's free function of the same name that builds XML.
    m_lines.push_back(NameOf(Grob()) + " RemoveControl " +
                      NameOf(Voxadel::GetGrobByInstanceID(static_cast<ULong>(parameter))));
  }

private:
  std::vector<std::string>& m_lines;
};

// A text grob as far as panels see one: it measures by "iWidth" and "iHeight". Its Init notes
// where its parent places its children at that moment.
class CTextStandIn : public CObject<Voxadel::CBaseGrob, Wexel::IGUIText> {
public:
  static constexpr ULong implID = 7700321;
  static constexpr const char* category = "None";
  // Text() writes this same constant into the class attribute, so the generated files and the
  // class cannot drift apart.
  static constexpr const char* className = "PanelTest::CText";

  ULong GetImplID() override { return implID; }
  void Rebuild() override {}
  Render::IFont* GetFont() override { return nullptr; }
  Render::CTextParams* GetTextParams() override { return nullptr; }
  void Init() override {
    // The parent is asked before the base Init runs. With no parent, or one without the GUI
    // container interface, originAtInit keeps its starting value.
    if (Wexel::IGUIContainer* parent = GetParent() != nullptr ? GUIContainerOf(GrobOfParent()) : nullptr) {
      parent->GetContentsPosition(originAtInit);
    }
    CBaseGrob::Init();
  }

  // The starting value stands for "never asked"; it differs from the (145, 226, 0) the nesting
  // test expects, so a skipped query shows as a failure.
  Math::CPoint3f originAtInit{-1, -1, -1};

private:
  // GetParent gives a container rather than a grob, so the grob behind it is reached through its
  // interface.
  IGrob* GrobOfParent() { return static_cast<IGrob*>(GetParent()->GetInterface(IGrob::iid)); }
};

// The callers pass a place of zero size, so what can be hit comes from width and height. Caption
// at (300, 200) with 60 by 20 reaches down to y 220: the point (330, 215) hits it and (330, 225)
// does not.
std::string Text(const char* name, const Place& place, Long width, Long height) {
  return Grob(CTextStandIn::className, name, place,
              "  <P n=\"iWidth\" t=\"i\" v=\"" + std::to_string(width) + "\"/>\n  <P n=\"iHeight\" t=\"i\" v=\"" +
                  std::to_string(height) + "\"/>\n");
}

class PanelTest : public WexelTest {
protected:
  void SetUp() override {
    // The base fixture goes first, since the registration below uses its kernel.
    WexelTest::SetUp();
    Core::RegisterClass<CTextStandIn>(kernel);
  }

  AutoPtr<IGrob> LoadPanel(const char* name, const std::string& text) {
    // The name decides the file, so loading a second panel under the same name in one test
    // overwrites the first one's file.
    const std::string file = std::string("Dat/") + name + ".Grob.qxx";
    Write(file, text);
    return Load(file.c_str());
  }
};

}  // namespace

// Children keep the order they were added in, with their handles; each change after the panel's
// Init is announced by its event, a removal also by "RemoveControl", and a grob added to a second
// panel leaves the first.
TEST_F(PanelTest, ChildrenKeepTheirOrderAndEveryChangeIsAnnounced) {
  Write("Dat/Button.Grob.qxx", Control("Button", {0, 0, 20, 10}));
  // The fragment stops inside the open name attribute; each use appends a name and closes the tag,
  // so one file yields several differently named children.
  const std::string button = R"(    <Include file="Dat/Button.Grob.qxx" name=")";
  AutoPtr<IGrob> left = LoadPanel("Left", Panel("Left", {0, 0, 100, 100},
                                                Sub(button + "A\"/>\n" + button + "B\"/>\n" + button + "C\"/>\n")));
  AutoPtr<IGrob> right = LoadPanel("Right", Panel("Right", {200, 0, 100, 100}));
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(Names(left), (std::vector<std::string>{"A", "B", "C"}));
  ExpectHeldAsChildren(left);

  // Listeners are attached after loading, so the events of A, B and C being filled in are not part
  // of any expected log.
  std::vector<std::string> log;
  CPanelEventLog events(log);
  for (IGrob* panel : {left.Get(), right.Get()}) {
    events.Listen(panel);
    panel->AddProcessor(Make<CRemoveControlLog>(log));
  }
  AutoPtr<IGrob> d, stranger;
  manager->LoadInstance(d, 0, "Dat/Button.Grob.qxx", "D", 0);
  manager->LoadInstance(stranger, 0, "Dat/Button.Grob.qxx", "Stranger", 0);
  auto* l = ContainerOf(left);
  auto* r = ContainerOf(right);

  // Each step starts from what the one before it left, so the order matters and a new step changes
  // the lists expected after it. The lambdas look children up by name when they run, not when the
  // table is built.
  struct Step {
    const char* what;
    std::function<void()> run;
    std::vector<std::string> log;
    std::vector<std::string> left, right;
  } steps[] = {
      {"add D", [&] { l->AddSubGrob(d); }, {"Left geAddedSubGrob D"}, {"A", "B", "C", "D"}, {}},
      {"add D again", [&] { l->AddSubGrob(d); }, {}, {"A", "B", "C", "D"}, {}},
      {"bring A to the front", [&] { GUIContainerOf(left)->BringToFront(Named(left, "A")); }, {}, {"B", "C", "D", "A"}, {}},
      {"bring a stranger to the front", [&] { GUIContainerOf(left)->BringToFront(stranger); }, {}, {"B", "C", "D", "A"}, {}},
      {"move B to the other panel",
       [&] { r->AddSubGrob(Named(left, "B")); },
       {"Left RemoveControl B", "Left geRemovedSubGrob B", "Right geAddedSubGrob B"},
       {"C", "D", "A"},
       {"B"}},
      {"remove C from the panel that lacks it", [&] { r->RemoveSubGrob(Named(left, "C")); }, {}, {"C", "D", "A"}, {"B"}},
      {"remove C", [&] { l->RemoveSubGrob(Named(left, "C")); }, {"Left RemoveControl C", "Left geRemovedSubGrob C"},
       {"D", "A"}, {"B"}},
      {"load a child file into the panel", [&] { right->LoadChildInstance("Dat/Button.Grob.qxx", "F", 0); },
       {"Right geAddedSubGrob F"}, {"D", "A"}, {"B", "F"}},
      {"clear", [&] { l->ClearSubGrobs(); }, {"Left geClearedPanel Left"}, {}, {"B", "F"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    log.clear();
    step.run();
    EXPECT_EQ(log, step.log);
    EXPECT_EQ(Names(left), step.left);
    EXPECT_EQ(Names(right), step.right);
    ExpectHeldAsChildren(left);
    ExpectHeldAsChildren(right);
  }
  // D was still in the left panel when it was cleared. The test's own reference keeps it alive, so
  // its lost parent can be checked.
  EXPECT_EQ(d->GetParent(), nullptr);

  // A panel that goes lets its children go without a word.
  AutoPtr<IGrob> b = Named(right, "B");
  log.clear();
  // The panel leaves the root container and then the test's reference is dropped, while b keeps
  // its child alive. The listener and processor are still attached, so any announcement would show
  // up in the log.
  manager->GetRootGrobContainer()->RemoveSubGrob(right);
  right = nullptr;
  EXPECT_EQ(b->GetParent(), nullptr);
  EXPECT_EQ(log, std::vector<std::string>{});
}

// The topmost control that takes clicks wins; disabled and non-selectable ones never answer,
// hidden ones do. A transparent sub-panel with nothing under the point lets the search go on.
TEST_F(PanelTest, AHitTestFindsTheTopmostControlThatTakesClicks) {
  // Places are relative to the board, and later controls lie over earlier ones. Blocked covers
  // Under exactly, so a hit at (220, 30) must pass the disabled one to reach the hidden one. Sub
  // covers Below, so (120, 220) must pass through an empty spot of the transparent panel.
  const std::string controls =
      Control("Low", {10, 10, 100, 50}) + Control("Over", {50, 30, 100, 50}) +
      Control("Under", {200, 10, 50, 50}, Flag("Visible", false)) +
      Control("Blocked", {200, 10, 50, 50}, Flag("Disabled", true)) +
      Control("Label", {300, 10, 50, 50}, Flag("Selectable", false)) + Control("Below", {100, 200, 50, 50}) +
      Panel("Sub", {0, 150, 200, 100}, Flag("Transparent", true) + Sub(Control("Inner", {10, 10, 20, 20}))) +
      Text("Caption", {300, 200, 0, 0}, 60, 20);
  AutoPtr<IGrob> board = LoadPanel("Board", Panel("Board", {100, 100, 400, 300}, Sub(controls)));
  ASSERT_NE(board, nullptr);
  Wexel::IGUIContainer* panel = GUIContainerOf(board);

  // Points are relative to the board, not to its place at (100, 100). Over spans x 50 to 150 and y
  // 30 to 80, so (150, 80) still hits its corner while x 150.5 falls to the board. The board's own
  // transparency changes only misses: (320, 30) turns from "Board" to "(none)", and (60, 40) stays
  // "Over".
  struct Case {
    float x, y;
    bool transparent;  // the board's own "LocalState.bTransparent"
    const char* hit;
  } cases[] = {
      {60, 40, false, "Over"},      {20, 20, false, "Low"},       {150, 80, false, "Over"},  // edges count
      {150.5f, 80, false, "Board"}, {220, 30, false, "Under"},    {320, 30, false, "Board"},
      {15, 165, false, "Inner"},    {120, 220, false, "Below"},   {50, 220, false, "Board"},
      {330, 215, false, "Caption"}, {330, 225, false, "Board"},   {400, 300, false, "Board"},
      {401, 300, false, "(none)"},  {-1, 5, false, "(none)"},     {320, 30, true, "(none)"},
      {60, 40, true, "Over"},
  };
  for (const Case& c : cases) {
    // Set for every case, so no case depends on the flag left by the previous one.
    board->SetProperty("LocalState.bTransparent", c.transparent);
    EXPECT_EQ(NameOf(panel->HitTest(c.x, c.y)), c.hit) << c.x << ", " << c.y << (c.transparent ? " transparent" : "");
  }
}

// A panel's children stand relative to its contents position: its own place plus its parent's
// contents position, shifted by its displacement. Only "PanelData.bContentsArea" says whether it
// clips; a panel without the property leaves the outputs alone. A child asking in its Init gets
// the answer the panel gives later.
TEST_F(PanelTest, ContentsPositionsAddUpThroughNestedPanels) {
  const std::string inner = Panel("Inner", {5, 6, 10, 10}, Sub(Text("Caption", {1, 2, 0, 0}, 10, 10)));
  const std::string scroll =
      Panel("Scroll", {40, 50, 200, 100}, ContentsArea(true, {10, 20, 100, 50}, 0, -30) + Sub(inner));
  const std::string shifted = Panel("Shifted", {0, 0, 10, 10}, ContentsArea(false, {1, 2, 3, 4}, 7, 8));
  AutoPtr<IGrob> outer = LoadPanel("Outer", Panel("Outer", {100, 200, 500, 500}, Sub(scroll + shifted)));
  ASSERT_NE(outer, nullptr);
  IGrob* scrollGrob = Named(outer, "Scroll");
  IGrob* innerGrob = Named(scrollGrob, "Inner");

  using P = Math::CPoint3f;
  // Values no case expects as a real answer, so an output that was written to can be told from one
  // left alone.
  const Place untouched{-9, -9, -9, -9};
  // Scroll stands at 100+40, 200+50 = (140, 250), and its displacement of -30 moves its contents
  // to (140, 220). Inner adds (5, 6) to that, giving (145, 226). The area's own corner (10, 20)
  // plays no part in these sums, and Shifted's displacement counts although it has no area.
  struct Case {
    IGrob* grob;
    P position, contents;
    bool hasArea;
    Place area;
    float dx, dy;
  } cases[] = {
      {outer, {100, 200, 0}, {100, 200, 0}, false, untouched, -9, -9},
      {scrollGrob, {140, 250, 0}, {140, 220, 0}, true, {10, 20, 100, 50}, 0, -30},
      {innerGrob, {145, 226, 0}, {145, 226, 0}, false, untouched, -9, -9},
      {Named(outer, "Shifted"), {100, 200, 0}, {107, 208, 0}, false, {1, 2, 3, 4}, 7, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(NameOf(c.grob));
    Wexel::IGUIContainer* panel = GUIContainerOf(c.grob);
    P position{}, contents{};
    EXPECT_EQ(panel->GetPosition(position), c.position);
    EXPECT_EQ(panel->GetContentsPosition(contents), c.contents);
    EXPECT_EQ(panel->HasContentsArea(), c.hasArea);
    Place area = untouched;
    panel->GetContentsArea(area.x, area.y, area.width, area.height);
    EXPECT_THAT((std::vector<float>{area.x, area.y, area.width, area.height}),
                ::testing::ElementsAre(c.area.x, c.area.y, c.area.width, c.area.height));
    float dx = -9, dy = -9;
    panel->GetContentsDisplacement(dx, dy);
    EXPECT_EQ(dx, c.dx);
    EXPECT_EQ(dy, c.dy);
  }
  auto* caption = dynamic_cast<CTextStandIn*>(Named(innerGrob, "Caption"));
  ASSERT_NE(caption, nullptr);
  // This equals Inner's contents position in the table, so Scroll's place and displacement were
  // already in effect while the nested children were being initialised.
  EXPECT_EQ(caption->originAtInit, (P{145, 226, 0}));
}

// Saved to a chunk file (either format) and read back, a panel holds the same children in order,
// nested panels too; they are its own, adopted and initialised, and the panel works as before.
TEST_F(PanelTest, APanelSavedToAChunkFileComesBackWithItsChildrenInOrder) {
  MountWritable();
  const std::string children = Control("A", {0, 0, 50, 50}) +
                               Panel("Nested", {60, 0, 50, 50}, Sub(Control("Inner", {0, 0, 10, 10}))) +
                               Control("B", {0, 60, 50, 50});
  AutoPtr<IGrob> saved = LoadPanel("Saved", Panel("Saved", {10, 10, 200, 200}, Sub(children)));
  ASSERT_NE(saved, nullptr);
  // Both passes write the same file, so the binary pass replaces what the XML pass left.
  for (Manager::SerializeMode mode : {Manager::eModeXML, Manager::eModeBinary}) {
    SCOPED_TRACE(mode == Manager::eModeXML ? "XML" : "binary");
    {
      // The block ends the writer's life before the file is opened again for reading.
      Manager writer;
      writer.SerializeBegin(vfs->CreateFile("Dat/Panel.sav", 34, kWritableFolder, Data().c_str(), "./"), mode,
                            Manager::eCheckTypes);
      SerializeHelper::SerializeObject(writer, saved, "Panel");
      writer.SerializeEnd();
    }
    if (mode == Manager::eModeXML) {
      std::ifstream in(root / "data/Dat/Panel.sav");
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_THAT(text, ::testing::AllOf(::testing::HasSubstr("parent_version"),
                                         ::testing::HasSubstr("PanelContainerControls")));
    }
    // Counted before reading, so that children wrongly left under the root would raise the number.
    const ULong rootGrobs = RootCount();
    AutoPtr<IGrob> read;
    {
      Manager reader;
      reader.UnserializeBegin(vfs->OpenFile("Dat/Panel.sav", FileSystem::eFileRead));
      ASSERT_EQ(ErrorOf([&] { read = reader.Unserialize(nullptr); }), "<no error>");
      reader.UnserializeEnd();
    }
    ASSERT_NE(read, nullptr);
    EXPECT_NE(read.Get(), saved.Get());
    EXPECT_EQ(RootCount(), rootGrobs);  // the children went to the panel, not under the root
    manager->AdoptGrob(read);
    EXPECT_EQ(read->GetParent(), manager->GetRootGrobContainer());
    EXPECT_EQ(Names(read), (std::vector<std::string>{"A", "Nested", "B"}));
    EXPECT_EQ(Names(Named(read, "Nested")), std::vector<std::string>{"Inner"});
    ExpectHeldAsChildren(read);
    ExpectHeldAsChildren(Named(read, "Nested"));
    // Nested starts at x 60 and Inner is 10 wide, so x 70 lies on Inner's right edge, which counts
    // as inside. The hit has to go through the restored nested panel.
    EXPECT_EQ(NameOf(GUIContainerOf(read)->HitTest(70, 5)), "Inner");

    std::vector<std::string> log;
    CPanelEventLog events(log);
    events.Listen(read);
    ContainerOf(read)->RemoveSubGrob(Named(read, "A"));
    // The panel comes back under its instance name "Saved"; "Panel" was just the name given to
    // SerializeObject.
    EXPECT_EQ(log, std::vector<std::string>{"Saved geRemovedSubGrob A"});
    // Undoes the adoption, so the next format does not start with this copy still under the root.
    manager->GetRootGrobContainer()->RemoveSubGrob(read);
  }
}
