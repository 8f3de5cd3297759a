// The drag handle and the progress bar, each on a grob loaded from a file, driven through the
// grob's messages and properties.
#include <limits>
#include <string>
#include <vector>

#include "WindowManagerFixtures.h"

using namespace WexelTesting;

// ---- Progress bar ----

namespace {

// The bar's two looks: a render object in "soRepresentation", whose width is "fWidth", or the
// "ControlForms." quads, whose width is "ControlSize.fHScale".
struct BarLook {
  const char* what;
  const char* file;
  const char* widthProperty;
  const char* otherWidthProperty;
};

const BarLook kRenderObjectLook = {"soRepresentation", R"(<Grob name="Bar">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="fWidth" t="f" v="77"/><P n="fHeight" t="f" v="24"/>
  <P n="ControlSize.fHScale" t="f" v="55"/>
  <Object n="soRepresentation" class="Wexel::CGUIRenderObject"/>
  <Object n="soEventProcessor" class="Wexel::CProgressBarEventProcessor"/>
</Grob>)", "fWidth", "ControlSize.fHScale"};

const BarLook kControlFormsLook = {"ControlForms", R"(<Grob name="Bar">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="ControlSize.fHScale" t="f" v="77"/><P n="ControlSize.fVScale" t="f" v="24"/>
  <P n="fWidth" t="f" v="55"/>
  <Object n="soEventProcessor" class="Wexel::CProgressBarEventProcessor"/>
</Grob>)", "ControlSize.fHScale", "fWidth"};

constexpr const char* kProgress = "ProgressBarData.fProgress";
constexpr const char* kMaxWidth = "ProgressBarData.iMaxWidth";

}  // namespace

class ProgressBarTest : public WexelTest {
protected:
  AutoPtr<Voxadel::IGrob> LoadBar(const BarLook& look) {
    Write("Dat/Bar.Grob.qxx", look.file);
    AutoPtr<Voxadel::IGrob> bar = Load("Dat/Bar.Grob.qxx");
    EXPECT_NE(bar, nullptr) << look.what;
    return bar;
  }
  static void Set(Voxadel::IGrob* bar, float progress, Long maxWidth) {
    bar->SetProperty(kProgress, progress);
    bar->SetProperty(kMaxWidth, maxWidth);
  }
  // As each frame paints it.
  static void Paint(Voxadel::IGrob* bar) { bar->Invoke("PaintMsg", 0); }
  // The writes of `property` the probe heard.
  static int Writes(const CGrobProbe& probe, const char* property) {
    int writes = 0;
    for (const std::string& heard : probe.heard) writes += heard == std::string("prop ") + property;
    return writes;
  }
};

TEST_F(ProgressBarTest, TheNextPaintShowsTheFractionOfTheMaximumWidth) {
  struct Row {
    float progress;
    Long maxWidth;
    float width;
  };
  const Row rows[] = {
      {0.25f, 400, 100}, {1, 400, 400}, {0, 400, 0},
      // No maximum width: nothing shows, whatever the progress.
      {0.25f, 0, 0}, {1, 0, 0},
      // Values beyond the properties' limits are held to them.
      {1.5f, 400, 400}, {-0.5f, 400, 0}, {std::numeric_limits<float>::quiet_NaN(), 400, 0},
      {0.5f, -10, 0}, {0.5f, 20000, 5000},
  };
  AutoPtr<Voxadel::IGrob> bar = LoadBar(kRenderObjectLook);
  ASSERT_NE(bar, nullptr);
  for (const Row& row : rows) {
    Set(bar, row.progress, row.maxWidth);
    Paint(bar);
    EXPECT_EQ(Value<float>(bar, "fWidth"), row.width) << row.progress << " of " << row.maxWidth;
  }
}

// Only a paint after a change writes the width, and only once.
TEST_F(ProgressBarTest, TheWidthIsWrittenOnceAtThePaintAfterAChange) {
  AutoPtr<Voxadel::IGrob> bar = LoadBar(kRenderObjectLook);
  ASSERT_NE(bar, nullptr);
  CGrobProbe probe;
  probe.Listen(bar, {"SetProp"});

  Paint(bar);
  EXPECT_EQ(Value<float>(bar, "fWidth"), 77) << "never changed: the width stays";
  Set(bar, 0.25f, 400);
  EXPECT_EQ(Value<float>(bar, "fWidth"), 77) << "not before the paint";
  EXPECT_EQ(Writes(probe, "fWidth"), 0);

  Paint(bar);
  Paint(bar);
  EXPECT_EQ(Value<float>(bar, "fWidth"), 100);
  EXPECT_EQ(Writes(probe, "fWidth"), 1);

  bar->SetProperty(kMaxWidth, Long{0});
  Paint(bar);
  EXPECT_EQ(Value<float>(bar, "fWidth"), 0);
  EXPECT_EQ(Writes(probe, "fWidth"), 2);
}

TEST_F(ProgressBarTest, TheWidthWrittenIsTheOneOfTheGrobsLook) {
  for (const BarLook& look : {kRenderObjectLook, kControlFormsLook}) {
    AutoPtr<Voxadel::IGrob> bar = LoadBar(look);
    ASSERT_NE(bar, nullptr);
    Set(bar, 0.25f, 400);
    Paint(bar);
    EXPECT_EQ(Value<float>(bar, look.widthProperty), 100) << look.what;
    EXPECT_EQ(Value<float>(bar, look.otherWidthProperty), 55) << look.what;
  }
}

// The bar neither chooses a look nor passes the paint on.
TEST_F(ProgressBarTest, APaintLeavesTheLookAndTheSubGrobsAlone) {
  Write("Dat/Bar.Grob.qxx", R"(<Grob class="Wexel::CPanelContainer" name="Bar">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="sRepresentationActive" t="s" v="RepresentationSomething"/>
  <Object n="soEventProcessor" class="Wexel::CProgressBarEventProcessor"/>
  <Sub><Grob name="Inner"><Use component="GUIGrob.GrobComponent.qxx"/></Grob></Sub>
</Grob>)");
  AutoPtr<Voxadel::IGrob> bar = Load("Dat/Bar.Grob.qxx");
  ASSERT_NE(bar, nullptr);
  Voxadel::IGrob* inner = Child(bar, 0);
  ASSERT_NE(inner, nullptr);
  AutoPtr<CMessageLog> innerPaints = Make<CMessageLog>(std::vector<std::string>{"PaintMsg"});
  inner->AddProcessor(innerPaints);
  Set(bar, 0.5f, 100);
  Paint(bar);
  EXPECT_EQ(Value<float>(bar, "ControlSize.fHScale"), 50);
  EXPECT_EQ(Value<std::string>(bar, "sRepresentationActive"), "RepresentationSomething");
  EXPECT_TRUE(innerPaints->heard.empty());
}

// Letting go of the behaviour takes its properties away, so that another one may add them again.
TEST_F(ProgressBarTest, ReplacingTheBehaviourRemovesItsProperties) {
  AutoPtr<Voxadel::IGrob> bar = LoadBar(kRenderObjectLook);
  ASSERT_NE(bar, nullptr);
  bar->SetProperty("soEventProcessor", "");
  EXPECT_FALSE(bar->ExistProperty(kProgress, nullptr));
  EXPECT_FALSE(bar->ExistProperty(kMaxWidth, nullptr));
  EXPECT_EQ(ErrorOf([&] { bar->SetProperty("soEventProcessor", "Wexel::CProgressBarEventProcessor"); }), "<no error>");
  Set(bar, 0.5f, 100);
  Paint(bar);
  EXPECT_EQ(Value<float>(bar, "fWidth"), 50);
}
