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

}  // namespace
