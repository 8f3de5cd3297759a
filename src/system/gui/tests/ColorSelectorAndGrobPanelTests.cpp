// The grob panel (its sample loaded once into the scene beside the GUI, moved by its sliders, its
// normals switched by its check button; its labels) and the colour selector (the texel under the
// pointer picked from its map's bitmap, shown packed, announced; its edges, its bitmap file, its
// buttons), both built on their shipped files and driven through the window manager.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>

#include "BehaviourTestSupport.h"
#include "HeldWidgetTest.h"
#include "Voxadel/IGrobManager.h"

using namespace WexelTesting;
using Varnoth::Voxadel::IGrob;

namespace {

// ---- The grob panel -----------------------------------------------------------------------------

class GrobPanelTest : public HeldWidgetTest {
protected:
  static constexpr const char* kSampleFile = "Dat/Grobs/Instances/Grunt.Grob.qxx";

  void TearDown() override {
    Remove(panel);
    HeldWidgetTest::TearDown();
  }

  // The shipped panel at (300, 200): "Button" covers x 320 to 416 and "CheckButton" x 436 to 532,
  // both y 220 to 250.
  void PlacePanel() {
    panel = PlaceWidget("GrobPanel.Grob.qxx", "Grobs", 300, 200);
    ASSERT_NE(panel, nullptr);
  }
  void ClickLoad() { Click(368, 235); }
  void ClickNormals() { Click(484, 235); }

  IGrob* Part(const char* name) { return FindBelow(panel, name); }
  std::string Label(const char* name) { return Value<std::string>(Part(name), "sText"); }
  // A slider moved as its owner sees it: the slider reports the new value to the panel.
  void SetSlider(const char* name, float value) { Part(name)->SetProperty("SliderData.fValue", value); }
  // A message from one of the panel's parts, as the part sends it.
  void SendFrom(const char* message, const char* part) {
    panel->Invoke(message, static_cast<Long>(Part(part)->GetInstanceID()));
  }

  // The samples loaded into the scene: the container that holds the window manager.
  std::vector<IGrob*> Samples() {
    std::vector<IGrob*> found;
    Voxadel::IGrobContainer* scene = manager->GetRootGrobContainer();
    for (ULong i = 0; i < scene->GetNumSubGrobs(); ++i) {
      if (scene->GetSubGrob(i)->GetInstanceName() == "Grunt") found.push_back(scene->GetSubGrob(i));
    }
    return found;
  }
  Math::CPoint3f SamplePosition() {
    const std::vector<IGrob*> samples = Samples();
    return samples.size() == 1 ? Value<Math::CPoint3f>(samples[0], "p3Position") : Math::CPoint3f{-1, -1, -1};
  }

  AutoPtr<IGrob> panel;
};

// A panel of the test's own whose sliders stand at the given values when it starts.
std::string PanelWithSliders(float x, float y, float z) {
  std::vector<std::string> children;
  const std::pair<const char*, float> sliders[] = {{"SliderX", x}, {"SliderY", y}, {"SliderZ", z}};
  for (const auto& [name, value] : sliders) {
    children.push_back(Widget(name, "  <P n=\"SliderData.fValue\" t=\"f\" v=\"" + Floats({value}) + "\"/>\n"));
    children.push_back(Widget(std::string(name) + "Text", "  <P n=\"sText\" t=\"s\" v=\"\"/>\n"));
  }
  return Panel("Sliders", children, "", "Wexel::CGrobPanelEventProcessor");
}

TEST_F(GrobPanelTest, RightAfterInitEachLabelShowsItsSlidersCoordinate) {
  struct Case {
    float x, y, z;
    const char* labels[3];
  };
  const Case cases[] = {
      {0, 0.5f, 1, {"-100.0000", "0.0000", "100.0000"}},
      {0.75f, 0.25f, 0.001f, {"50.0000", "-50.0000", "-99.8000"}},
  };
  for (const Case& c : cases) {
    panel = LoadIntoHolder(PanelWithSliders(c.x, c.y, c.z));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Label("SliderXText"), c.labels[0]);
    EXPECT_EQ(Label("SliderYText"), c.labels[1]);
    EXPECT_EQ(Label("SliderZText"), c.labels[2]);
    Remove(panel);
  }
}

// The first click on "Button" loads the sample into the scene, a second loads nothing more; the
// sliders then place it, each coordinate following its own slider, and the labels follow.
TEST_F(GrobPanelTest, ItsButtonLoadsTheSampleOnceAndItsSlidersMoveIt) {
  PlacePanel();
  EXPECT_THAT(Samples(), ::testing::IsEmpty());
  EXPECT_EQ(Label("SliderYText"), "0.0000");
  ClickLoad();
  ClickLoad();
  ASSERT_EQ(Samples().size(), 1u);
  EXPECT_EQ(SamplePosition(), (Math::CPoint3f{0, 0, 0}));
  struct Move {
    const char* slider;
    float value;
    Math::CPoint3f position;
    const char* label;
  };
  const Move moves[] = {{"SliderY", 0.75f, {0, 50, 0}, "50.0000"},
                        {"SliderX", 0, {-100, 50, 0}, "-100.0000"},
                        {"SliderZ", 1, {-100, 50, 100}, "100.0000"}};
  for (const Move& move : moves) {
    SCOPED_TRACE(move.slider);
    SetSlider(move.slider, move.value);
    EXPECT_EQ(SamplePosition(), move.position);
    EXPECT_EQ(Label((std::string(move.slider) + "Text").c_str()), move.label);
  }
  EXPECT_EQ(Samples().size(), 1u);
}

// Before a sample is loaded the sliders only move the labels; a disabled panel takes none of its
// own messages.
TEST_F(GrobPanelTest, WithoutASampleOrWhileDisabledItsMessagesMoveNothing) {
  PlacePanel();
  SetSlider("SliderY", 0.75f);
  EXPECT_EQ(Label("SliderYText"), "50.0000");
  panel->SetProperty("LocalState.bDisabled", true);
  SendFrom("ButtonUp", "Button");
  EXPECT_THAT(Samples(), ::testing::IsEmpty());
  panel->SetProperty("LocalState.bDisabled", false);
  SendFrom("ButtonUp", "Button");
  EXPECT_EQ(SamplePosition(), (Math::CPoint3f{0, 0, 0}));
  SendFrom("SliderMove", "Button");  // not a slider: the sample stays, the labels are refreshed
  EXPECT_EQ(SamplePosition(), (Math::CPoint3f{0, 0, 0}));
  SendFrom("SliderMove", "SliderY");
  EXPECT_EQ(SamplePosition(), (Math::CPoint3f{0, 50, 0}));
}

// The check button switches the normals of a sample that has them, and of no other.
TEST_F(GrobPanelTest, ItsCheckButtonSwitchesTheNormalsOnlyOfASampleThatHasThem) {
  Write(kSampleFile, R"(<Grob class="Voxadel::CBaseGrob">
  <Use component="BaseGrob.GrobComponent.qxx"/>
  <P n="p3Position" t="p3" v="0 0 0"/>
  <P n="soRepresentation.bShowNormals" t="b" v="false"/>
</Grob>
)");
  PlacePanel();
  ClickNormals();  // checked before any sample: nothing to switch
  ClickNormals();
  ClickLoad();
  ASSERT_EQ(Samples().size(), 1u);
  IGrob* sample = Samples()[0];
  EXPECT_FALSE(Value<bool>(sample, "soRepresentation.bShowNormals"));
  ClickNormals();
  EXPECT_TRUE(Value<bool>(sample, "soRepresentation.bShowNormals"));
  ClickNormals();
  EXPECT_FALSE(Value<bool>(sample, "soRepresentation.bShowNormals"));
}

TEST_F(GrobPanelTest, TheShippedSampleHasNoNormalsToSwitchAndStaysAsItWas) {
  PlacePanel();
  ClickLoad();
  ClickNormals();
  ASSERT_EQ(Samples().size(), 1u);
  EXPECT_FALSE(Samples()[0]->ExistProperty("soRepresentation.bShowNormals", nullptr));
  EXPECT_EQ(SamplePosition(), (Math::CPoint3f{0, 0, 0}));
}

// Without a window manager, or with one that no container holds, there is no scene to load into;
// a sample file that does not load leaves the panel without a sample. Mended, a later press
// loads it.
TEST_F(GrobPanelTest, WithoutASceneOrASampleFileItLoadsNothingAndTriesAgainLater) {
  Voxadel::IGrobContainer* scene = manager->GetRootGrobContainer();
  struct Case {
    const char* what;
    std::function<void()> breakIt, mendIt;  // no mend: the case ends there
  };
  const Case cases[] = {
      // First: the grob manager keeps a file it has read.
      {"a sample file that does not load", [this] { Write(kSampleFile, "<Grob class=\"No::SuchClass\"/>\n"); },
       [this] { Write(kSampleFile, "<Grob class=\"Voxadel::CBaseGrob\" name=\"Grunt\"/>\n"); }},
      {"a window manager in no container", [&] { scene->RemoveSubGrob(windowManagerGrob); },
       [&] { scene->AddSubGrob(windowManagerGrob); }},
      {"no window manager", [this] { LeaveWorld(); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlacePanel();
    c.breakIt();
    EXPECT_EQ(ErrorOf([&] { SendFrom("ButtonUp", "Button"); }), "<no error>");
    EXPECT_THAT(Samples(), ::testing::IsEmpty());
    if (c.mendIt) {
      c.mendIt();
      SendFrom("ButtonUp", "Button");
      EXPECT_EQ(Samples().size(), 1u);
      for (IGrob* sample : Samples()) scene->RemoveSubGrob(sample);
    }
    Remove(panel);
  }
}

TEST_F(GrobPanelTest, WithoutItsPartsItWarnsOnceForEachAndStillTakesItsMessages) {
  panel = LoadIntoHolder(Panel("Bare", {}, "", "Wexel::CGrobPanelEventProcessor"));
  ASSERT_NE(panel, nullptr);
  for (const char* part : {"Button", "CheckButton", "SliderX", "SliderY", "SliderZ", "SliderXText", "SliderYText",
                           "SliderZText"}) {
    EXPECT_EQ(WarningsNaming(std::string("\"Bare\" has no child \"") + part + "\""), 1) << part;
  }
  for (const char* message : {"ButtonUp", "Checked", "Unchecked", "SliderMove", "ButtonDown"}) {
    EXPECT_EQ(ErrorOf([&] { panel->Invoke(message, static_cast<Long>(panel->GetInstanceID())); }), "<no error>");
  }
  EXPECT_THAT(Samples(), ::testing::IsEmpty());
}

// ---- The colour selector ------------------------------------------------------------------------

struct Channels {
  int red, green, blue, alpha;
  bool operator==(const Channels&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Channels& c) {
  return out << c.red << " " << c.green << " " << c.blue << " " << c.alpha;
}

// The generated colour map's texel at column c, row r, as the texture generator describes it.
Channels MapTexel(int c, int r) { return {255 - 32 * c, 80 * r, 32 * c, 255}; }

class ColorSelectorTest : public HeldWidgetTest {
protected:
  // The selector stands at (300, 200) on the screen: its map, 8 x 4 texels of 32 x 32 base units,
  // covers x 316 to 572 and y 216 to 344; "ButtonOK" x 396 to 492 and "ButtonCANCEL" x 500 to
  // 596, both y 360 to 390.
  static constexpr Long kMapLeft = 316, kMapTop = 216, kMapRight = 572, kMapBottom = 344, kTexel = 32;

  void TearDown() override {
    owner = nullptr;
    Remove(panel);
    HeldWidgetTest::TearDown();
  }

  // The shipped selector at (300, 200) on the screen, in an owner panel at `ownerX`, `ownerY`
  // whose contents are displaced by `dx`, `dy`; the owner hears the selector's messages.
  void PlaceSelector(float ownerX = 0, float ownerY = 0, float dx = 0, float dy = 0) {
    const std::string selectorFile = "<Grob template=\"" + std::string(kWidgetFolder) +
                                 "ColorSelector.Grob.qxx\" name=\"Colours\">\n  <P n=\"p3Position\" t=\"p3\" v=\"" +
                                 Floats({300 - ownerX - dx, 200 - ownerY - dy, 0}) + "\"/>\n</Grob>\n";
    const std::string body = "  <P n=\"p3Position\" t=\"p3\" v=\"" + Floats({ownerX, ownerY, 0}) + "\"/>\n" +
                             "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"900\"/><P n=\"ControlSize.fVScale\" t=\"f\" v=\"700\"/>\n" +
                             "  <P n=\"PanelData.bContentsArea\" t=\"b\" v=\"true\"/>\n" +
                             "  <P n=\"PanelData.fAreaWidth\" t=\"f\" v=\"900\"/><P n=\"PanelData.fAreaHeight\" t=\"f\" v=\"700\"/>\n" +
                             "  <P n=\"PanelData.fContentsDispX\" t=\"f\" v=\"" + Floats({dx}) + "\"/>\n" +
                             "  <P n=\"PanelData.fContentsDispY\" t=\"f\" v=\"" + Floats({dy}) + "\"/>\n";
    panel = LoadIntoHolder(Panel("Owner", {selectorFile}, body));
    ASSERT_NE(panel, nullptr);
    owner = Make<CMessageLog>(std::vector<std::string>{"ColorSelected", "OKButton", "CancelButton"});
    panel->AddProcessor(owner);
    selector = FindBelow(panel, "Colours");
    ASSERT_NE(selector, nullptr);
    events = Make<CGUIEventLog>();
    events->Listen(selector, {"geColorSelected", "geOKButton", "geCancelButton"});
  }

  Channels Picked() {
    const auto colour = Value<Math::CPoint4f>(selector, "ColorSelectorData.p4Color");
    return {int(colour.x), int(colour.y), int(colour.z), int(colour.w)};
  }
  std::pair<Long, Long> PickedTexel() {
    return {Value<Long>(selector, "ColorSelectorData.uiXCoord"), Value<Long>(selector, "ColorSelectorData.uiYCoord")};
  }
  ULong Shown() {
    return static_cast<ULong>(
        Value<Long>(FindBelow(selector, "SelectedColor"), "ControlForms.soRepresentationNormal.soShader0.uiColor"));
  }
  int Heard(const std::string& message) {
    return static_cast<int>(std::count(owner->heard.begin(), owner->heard.end(),
                                       message + " " + std::to_string(selector->GetInstanceID())));
  }
  int Thrown(const std::string& event) {
    return static_cast<int>(std::count(events->heard.begin(), events->heard.end(), event));
  }
  void Press(Long x, Long y) {
    MoveTo(x, y);
    SendMouse(Mouse::eLButtonDown, x, y);
  }
  void Release(Long x, Long y) { SendMouse(Mouse::eLButtonUp, x, y); }
  static Long CentreX(int column) { return kMapLeft + column * kTexel + kTexel / 2; }
  static Long CentreY(int row) { return kMapTop + row * kTexel + kTexel / 2; }

  AutoPtr<IGrob> panel;
  IGrob* selector = nullptr;
  AutoPtr<CMessageLog> owner;
  AutoPtr<CGUIEventLog> events;
};

const Channels kInitial{0, 0, 0, 1};

// Each click on a fresh selector: the texel it picks (or none), its colour packed in
// "SelectedColor"; the right and bottom edges of the map pick the last column and row.
TEST_F(ColorSelectorTest, AClickPicksTheTexelUnderThePointerAndShowsItPacked) {
  struct Case {
    const char* what;
    Long x, y;
    bool picks;
    int column, row;
  };
  const Case cases[] = {
      {"the top-left pixel", kMapLeft, kMapTop, true, 0, 0},
      {"a texel's middle", CentreX(3), CentreY(2), true, 3, 2},
      {"the last pixel of a texel", kMapLeft + 2 * kTexel - 1, kMapTop + kTexel - 1, true, 1, 0},
      {"the first pixel of the next", kMapLeft + 2 * kTexel, kMapTop + kTexel, true, 2, 1},
      {"the right edge", kMapRight, CentreY(1), true, 7, 1},
      {"the bottom edge", CentreX(4), kMapBottom, true, 4, 3},
      {"the bottom-right corner", kMapRight, kMapBottom, true, 7, 3},
      {"right of the map", kMapRight + 1, CentreY(1), false, 0, 0},
      {"above the map", CentreX(1), kMapTop - 1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceSelector();
    EXPECT_EQ(Shown(), 16777216u);  // the initial (0, 0, 0, 1)
    Click(c.x, c.y);
    const Channels expected = c.picks ? MapTexel(c.column, c.row) : kInitial;
    EXPECT_EQ(Picked(), expected);
    EXPECT_EQ(PickedTexel(), (std::pair<Long, Long>{c.column, c.row}));
    EXPECT_EQ(Shown(), ULong(expected.alpha) << 24 | ULong(expected.red) << 16 | ULong(expected.green) << 8 |
                           ULong(expected.blue));
    EXPECT_TRUE(Value<bool>(selector, "ColorSelectorData.bSelection"));
    // The release announces the choice whether or not it picked; each pick (the press's and the
    // release's) announces itself.
    EXPECT_EQ(Heard("ColorSelected"), c.picks ? 3 : 1);
    EXPECT_EQ(Thrown("geColorSelected"), c.picks ? 3 : 1);
    Remove(panel);
  }
}

TEST_F(ColorSelectorTest, AnOpaqueRedTopLeftPixelShowsAs4294901760) {
  PlaceSelector();
  Click(kMapLeft, kMapTop);
  EXPECT_EQ(Picked(), (Channels{255, 0, 0, 255}));
  EXPECT_EQ(Shown(), 4294901760u);
}

// Wherever the selector is nested, the press alone picks the texel under the pointer.
TEST_F(ColorSelectorTest, ThePressPicksUnderThePointerInANestedDisplacedSelector) {
  struct Case {
    const char* what;
    float ownerX, ownerY, dx, dy;
  };
  const Case cases[] = {
      {"directly in the holder", 0, 0, 0, 0},
      {"in a panel placed away from the corner", 100, 50, 0, 0},
      {"in a panel whose contents are displaced", 100, 50, -40, -24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceSelector(c.ownerX, c.ownerY, c.dx, c.dy);
    Press(CentreX(5), CentreY(1));
    EXPECT_EQ(Picked(), MapTexel(5, 1));
    EXPECT_FALSE(Value<bool>(selector, "ColorSelectorData.bSelection"));
    EXPECT_EQ(Heard("ColorSelected"), 1);
    Release(CentreX(5), CentreY(1));
    EXPECT_TRUE(Value<bool>(selector, "ColorSelectorData.bSelection"));
    Remove(panel);
  }
}

// With the button held the pick follows the pointer; the release picks once more. Without a press
// a move picks nothing, also after a drag that ended away from the selector.
TEST_F(ColorSelectorTest, ADragKeepsPickingAndAMoveWithoutAPressDoesNot) {
  PlaceSelector();
  MoveTo(CentreX(1), CentreY(1));
  EXPECT_EQ(Picked(), kInitial);
  Press(CentreX(0), CentreY(0));
  MoveTo(CentreX(5), CentreY(1));
  EXPECT_EQ(Picked(), MapTexel(5, 1));
  MoveTo(CentreX(6), CentreY(3));
  EXPECT_EQ(Picked(), MapTexel(6, 3));
  MoveTo(kMapLeft + 4, kMapBottom + 30);  // beyond the map, on the selector: nothing new
  EXPECT_EQ(Picked(), MapTexel(6, 3));
  Release(CentreX(7), CentreY(2));
  EXPECT_EQ(Picked(), MapTexel(7, 2));
  MoveTo(CentreX(1), CentreY(1));
  EXPECT_EQ(Picked(), MapTexel(7, 2));

  // A drag released far outside the selector still ends there.
  Press(CentreX(3), CentreY(0));
  MoveTo(900, 700);
  Release(900, 700);
  EXPECT_TRUE(Value<bool>(selector, "ColorSelectorData.bSelection"));
  MoveTo(CentreX(1), CentreY(1));
  EXPECT_EQ(Picked(), MapTexel(3, 0));
}

// Its bitmap file is written to the map; the image picked from follows the map's bitmap, whoever
// writes it. A clear texel, a map without a bitmap, or a map of no width or height picks nothing.
TEST_F(ColorSelectorTest, ItPicksFromTheMapsBitmapAndNothingWhereThereIsNoneToPick) {
  struct Case {
    const char* what;
    std::function<void(IGrob& selector, IGrob& map)> change;
    Long x, y;
    std::optional<Channels> picked;
  };
  const char* const kBitmap = "ControlForms.soRepresentationNormal.soShader0.bitmap";
  const Case cases[] = {
      {"the shipped map", [](IGrob&, IGrob&) {}, CentreX(7), CentreY(0), MapTexel(7, 0)},
      {"another file set on the selector",
       [](IGrob& s, IGrob&) { s.SetProperty("ColorSelectorData.sBitmapFile", "Dat/GUI/Textures/TestTexels.tga"); },
       kMapRight - 1, kMapBottom - 1, Channels{0x33, 0x66, 0x99, 255}},
      {"another file set on the map",
       [kBitmap](IGrob&, IGrob& m) { m.SetProperty(kBitmap, "Dat/GUI/Textures/TestTexels.tga"); }, kMapRight - 1,
       kMapTop, Channels{0, 255, 0, 255}},
      {"an opaque texel of a ramp",
       [](IGrob& s, IGrob&) { s.SetProperty("ColorSelectorData.sBitmapFile", "Dat/GUI/Textures/TestAlphaRamp.tga"); },
       kMapRight, kMapTop, Channels{255, 0, 0, 255}},
      {"a clear texel of a ramp",
       [](IGrob& s, IGrob&) { s.SetProperty("ColorSelectorData.sBitmapFile", "Dat/GUI/Textures/TestAlphaRamp.tga"); },
       kMapLeft, kMapTop, std::nullopt},
      {"a map without a bitmap", [](IGrob& s, IGrob&) { s.SetProperty("ColorSelectorData.sBitmapFile", ""); },
       CentreX(1), CentreY(1), std::nullopt},
      {"a map of no width", [](IGrob&, IGrob& m) { m.SetProperty("ControlSize.fHScale", 0.0f); }, kMapLeft, kMapTop,
       std::nullopt},
      {"a map of no height", [](IGrob&, IGrob& m) { m.SetProperty("ControlSize.fVScale", 0.0f); }, kMapLeft, kMapTop,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceSelector();
    IGrob* map = FindBelow(selector, "ColorMap");
    c.change(*selector, *map);
    const std::string selectorsFile = Value<std::string>(selector, "ColorSelectorData.sBitmapFile");
    if (selectorsFile != "Dat/GUI/Textures/ColourMap.tga") {
      EXPECT_EQ(Value<std::string>(map, kBitmap), selectorsFile);
    }
    Click(c.x, c.y);
    EXPECT_EQ(Picked(), c.picked.value_or(kInitial));
    Remove(panel);
  }
}

// A file that cannot be shown is refused by the map with an error naming it; the selector keeps
// picking from the bitmap the map still shows.
TEST_F(ColorSelectorTest, AnUnreadableBitmapFileIsAClearErrorAndTheMapKeepsItsBitmap) {
  Write("Dat/Broken.tga", "not an image");
  PlaceSelector();
  EXPECT_THAT(ErrorOf([&] { selector->SetProperty("ColorSelectorData.sBitmapFile", "Dat/Broken.tga"); }),
              ::testing::HasSubstr("Dat/Broken.tga"));
  EXPECT_EQ(Value<std::string>(selector, "ColorSelectorData.sBitmapFile"), "Dat/GUI/Textures/ColourMap.tga");
  Click(CentreX(2), CentreY(2));
  EXPECT_EQ(Picked(), MapTexel(2, 2));
}

// A colour written from outside is shown and announced like a pick; channels beyond 0 to 255 are
// shown at the nearer end, never spilling into their neighbours.
TEST_F(ColorSelectorTest, AColourWrittenFromOutsideIsShownPackedAndAnnounced) {
  struct Case {
    Math::CPoint4f colour;
    ULong shown;
  };
  const Case cases[] = {{{10, 20, 30, 255}, 0xFF0A141Eu},
                        {{0, 0, 0, 1}, 16777216u},
                        {{12.9f, 0.5f, 254.99f, 128.7f}, 0x800C00FEu},
                        {{300, -5, 256, 1000}, 0xFFFF00FFu}};
  PlaceSelector();
  int announced = 0;
  for (const Case& c : cases) {
    selector->SetProperty("ColorSelectorData.p4Color", c.colour);
    EXPECT_EQ(Shown(), c.shown) << c.colour.x;
    EXPECT_EQ(Heard("ColorSelected"), ++announced);
    EXPECT_EQ(Thrown("geColorSelected"), announced);
  }
}

// Its buttons reach the owner and throw with -1; a disabled selector takes no message, neither
// its buttons' nor the mouse's.
TEST_F(ColorSelectorTest, ItsButtonsReachTheOwnerAndADisabledSelectorIgnoresEverything) {
  PlaceSelector();
  Click(444, 375);
  Click(548, 375);
  EXPECT_EQ(owner->heard, (std::vector<std::string>{"OKButton " + std::to_string(selector->GetInstanceID()),
                                                    "CancelButton " + std::to_string(selector->GetInstanceID())}));
  EXPECT_EQ(events->heard, (std::vector<std::string>{"geOKButton", "geCancelButton"}));
  // A "ButtonUp" from anything else, or naming nothing, does nothing.
  selector->Invoke("ButtonUp", static_cast<Long>(FindBelow(selector, "ColorMap")->GetInstanceID()));
  selector->Invoke("ButtonUp", 0);
  EXPECT_EQ(owner->heard.size(), 2u);

  selector->SetProperty("LocalState.bDisabled", true);
  selector->Invoke("ButtonUp", static_cast<Long>(FindBelow(selector, "ButtonOK")->GetInstanceID()));
  Click(CentreX(1), CentreY(1));
  EXPECT_EQ(owner->heard.size(), 2u);
  EXPECT_EQ(Picked(), kInitial);
}

TEST_F(ColorSelectorTest, ItsMapTakesNoClicksAndItsPropertiesAreItsOwn) {
  PlaceSelector();
  EXPECT_FALSE(Value<bool>(FindBelow(selector, "ColorMap"), "LocalState.bSelectable"));
  Long min = 1, max = 0;
  EXPECT_TRUE(selector->GetPropertyLimits(selector->GetPropertyHandle("ColorSelectorData.uiYCoord"), min, max));
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 3000);
  EXPECT_EQ(Value<std::string>(selector, "ColorSelectorData.sBitmapFile"), "Dat/GUI/Textures/ColourMap.tga");
  // Without its behaviour the grob keeps no property of the selector's.
  selector->SetProperty("soEventProcessor", "");
  for (const char* name : {"ColorSelectorData.p4Color", "ColorSelectorData.uiXCoord", "ColorSelectorData.uiYCoord",
                           "ColorSelectorData.bSelection", "ColorSelectorData.sBitmapFile"}) {
    EXPECT_FALSE(selector->ExistProperty(name, nullptr)) << name;
  }
}

TEST_F(ColorSelectorTest, WithoutItsPartsItWarnsOnceForEachAndStillTakesItsMessages) {
  panel = LoadIntoHolder(Panel("Bare", {}, "", "Wexel::CColorSelectorEventProcessor"));
  ASSERT_NE(panel, nullptr);
  for (const char* part : {"ButtonOK", "ButtonCANCEL", "ColorMap", "SelectedColor"}) {
    EXPECT_EQ(WarningsNaming(std::string("\"Bare\" has no child \"") + part + "\""), 1) << part;
  }
  EXPECT_EQ(ErrorOf([&] {
              panel->SetProperty("ColorSelectorData.sBitmapFile", "Dat/GUI/Textures/TestTexels.tga");
              panel->SetProperty("ColorSelectorData.p4Color", Math::CPoint4f{1, 2, 3, 4});
              panel->Invoke("ButtonUp", 0);
            }),
            "<no error>");
  // A map drawn without a texture has no bitmap: the selector takes it and picks nothing from it.
  AutoPtr<IGrob> plain;
  EXPECT_EQ(ErrorOf([&] {
              plain = LoadIntoHolder(Panel("Plain", {Widget("ColorMap")}, "", "Wexel::CColorSelectorEventProcessor"));
            }),
            "<no error>");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(Value<std::string>(plain, "ColorSelectorData.sBitmapFile"), "");
  Remove(plain);
}

}  // namespace
