// The window manager loaded from its shipped grob file: its scale to the screen, what it holds and
// in which order, hit tests, the tooltip, a second window manager, saving and loading, and the
// GUI process meeting a missing, broken or foreign window-manager file.
#include <gmock/gmock.h>

#include <cstdint>
#include <functional>

#include "Kelm/IKelmProcess.h"
#include "SerializationManager.h"
#include "SerializeHelperSTL.h"
#include "WindowManagerFixtures.h"
#include "support/ErrorText.h"

using namespace WexelTesting;
using ::testing::HasSubstr;

namespace {

constexpr const char* kRed = "1 0 0";
constexpr const char* kGreen = "0 1 0";

bool IsRed(const Render::CFrameImage& frame, int x, int y) {
  const std::uint8_t* p = frame.Pixel(x, y);
  return p[0] == 0xFF && p[1] == 0 && p[2] == 0;
}

// A string the font draws exactly `pixels` wide: runs of two characters whose advances add up to it.
std::string StringOfWidth(Render::IFont* font, ULong pixels) {
  if (font == nullptr) return {};
  const std::string characters = "0123456789ilmMW";
  for (char first : characters) {
    for (char second : characters) {
      const ULong a = font->GetTextWidth(std::string(1, first).c_str());
      const ULong b = font->GetTextWidth(std::string(1, second).c_str());
      if (a == 0 || b == 0) continue;
      for (ULong n = 0; n * a <= pixels; ++n) {
        if ((pixels - n * a) % b == 0) return std::string(n, first) + std::string((pixels - n * a) / b, second);
      }
    }
  }
  return {};
}

// The width behind the grob's GUI handle: "fWidth" beside a render object, else the control's.
float WidthOf(Voxadel::IGrob* grob) {
  float width = 0;
  grob->GetProperty(Wexel::GetHandles(grob).width, width);
  return width;
}

Flags Background() {
  Flags flags;
  flags.background = true;
  return flags;
}

}  // namespace

// At 1280 x 1024 the base of 1024 x 768 is scaled by 1.25 and 1.333333 when the window manager
// scales to the screen; each reset of the render system gives the new scale at once, before the
// next frame, and the quads follow in that frame.
TEST_F(WindowManagerTest, TheScaleFollowsTheScreenAtOnceAndTheQuadsFollowTheScale) {
  LoadWindowManager();
  LoadUnder("Quad", QuadGrob("A", {100, 96, 200, 48}, kRed));
  struct Row {
    Long width, height;
    bool scaleToScreen;
    float horizontal, vertical;
    int left, top, right, bottom;  // the quad's pixels, [left, right) x [top, bottom)
  };
  const Row rows[] = {
      {1280, 1024, true, 1.25f, 1.333333f, 125, 128, 375, 192},
      {1024, 768, true, 1, 1, 100, 96, 300, 144},
      {1280, 1024, false, 1, 1, 100, 96, 300, 144},
  };
  for (const Row& row : rows) {
    windowManagerGrob->SetProperty("WindowManagerData.bScaleToScreen", row.scaleToScreen);
    ResizeScreen(row.width, row.height);
    float horizontal = 0, vertical = 0;
    wm->GetScale(horizontal, vertical);
    EXPECT_FLOAT_EQ(horizontal, row.horizontal) << row.width << " " << row.scaleToScreen;
    EXPECT_NEAR(vertical, row.vertical, 1e-6) << row.width << " " << row.scaleToScreen;
    DrawFrame();
    Render::CFrameImage frame = ReadFrame("GUIScale.png");
    const int midX = (row.left + row.right) / 2, midY = (row.top + row.bottom) / 2;
    for (auto [x, y] : {std::pair{row.left, row.top}, {row.right - 1, row.bottom - 1}}) {
      EXPECT_TRUE(IsRed(frame, x, y)) << row.width << " " << row.scaleToScreen << " at " << x << ", " << y;
    }
    for (auto [x, y] : {std::pair{row.left - 1, midY}, {row.right, midY}, {midX, row.top - 1}, {midX, row.bottom}}) {
      EXPECT_FALSE(IsRed(frame, x, y)) << row.width << " " << row.scaleToScreen << " at " << x << ", " << y;
    }
  }
}

// The base size its file gives holds from the load on: input that comes before the first frame is
// already scaled by it.
TEST_F(WindowManagerTest, TheBaseSizeOfItsFileScalesFromTheLoadOnBeforeAnyFrame) {
  Write(kWindowManagerFile, R"(<Grob class="Wexel::CWindowManager" name="WindowManager">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="WindowManagerData.bScaleToScreen" t="b" v="true"/>
  <P n="WindowManagerData.iBaseWidth" t="i" v="640"/>
  <P n="WindowManagerData.iBaseHeight" t="i" v="512"/>
</Grob>)");
  LoadWindowManager();
  Long width = 0, height = 0;
  wm->GetBaseSize(width, height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 512);
  float horizontal = 0, vertical = 0;
  wm->GetScale(horizontal, vertical);
  EXPECT_FLOAT_EQ(horizontal, 1024.0f / 640.0f);
  EXPECT_FLOAT_EQ(vertical, 768.0f / 512.0f);
}

// The sub-grobs in order: the top grob, the tooltip, then the children; a background grob becomes
// the top grob and the earlier top grob the last child.
TEST_F(WindowManagerTest, SubGrobsKeepTheirOrderAndABackgroundGrobBecomesTheTop) {
  LoadWindowManager();
  std::map<std::string, AutoPtr<Voxadel::IGrob>> grobs;
  auto load = [&](const std::string& name, const Flags& flags) {
    grobs[name] = LoadUnder(name, PanelGrob(name, {0, 0, 10, 10}, kGreen, {}, flags));
  };
  auto order = [&] {
    std::string text;
    for (ULong i = 0; i < wmContainer->GetNumSubGrobs(); ++i) {
      Voxadel::IGrob* grob = wmContainer->GetSubGrob(i);
      Wexel::ReprHdls handles;
      wmGUI->GetSubGrobHandles(handles, i);
      EXPECT_EQ(handles.position, Wexel::GetHandles(grob).position) << i;
      const bool own = grob->GetParent() == wmContainer;
      EXPECT_EQ(own, grob->GetInstanceName() != "Tooltip") << grob->GetInstanceName();
      text += (text.empty() ? "" : " ") + std::string(grob == wm->GetTopGrob() ? "top:" : "") + grob->GetInstanceName();
    }
    return text;
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* order;
  };
  const Step steps[] = {
      {"loaded", [] {}, "Tooltip"},
      {"a panel", [&] { load("P1", {}); }, "Tooltip P1"},
      {"a background", [&] { load("G1", Background()); }, "top:G1 Tooltip P1"},
      {"a second background", [&] { load("G2", Background()); }, "top:G2 Tooltip P1 G1"},
      {"P1 to the front", [&] { wmGUI->BringToFront(grobs["P1"]); }, "top:G2 Tooltip G1 P1"},
      {"an outsider to the front", [&] { wmGUI->BringToFront(grobs["G2"]); }, "top:G2 Tooltip G1 P1"},
      {"the top removed", [&] { wmContainer->RemoveSubGrob(grobs["G2"]); }, "Tooltip G1 P1"},
      {"a child made the top", [&] { wm->SetTopGrob(grobs["P1"]); }, "top:P1 Tooltip G1"},
      {"cleared", [&] { wmContainer->ClearSubGrobs(); }, "Tooltip"},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(order(), step.order) << step.what;
  }
  EXPECT_EQ(grobs["G2"]->GetParent(), nullptr);
  EXPECT_EQ(grobs["P1"]->GetParent(), nullptr);
}

// "RemoveControl" is invoked on the window manager's grob, with the child's instance id, for each
// child that leaves it, also for one that moves into a panel; a grob that is no child is ignored.
TEST_F(WindowManagerTest, AChildLeavesThroughRemoveControlAndAnOutsiderIsIgnored) {
  LoadWindowManager();
  AutoPtr<CMessageLog> log = Make<CMessageLog>(std::vector<std::string>{"RemoveControl"});
  windowManagerGrob->AddProcessor(log);
  AutoPtr<Voxadel::IGrob> child = LoadUnder("Child", QuadGrob("Child", {0, 0, 10, 10}, kRed));
  AutoPtr<Voxadel::IGrob> moved = LoadUnder("Moved", QuadGrob("Moved", {0, 0, 10, 10}, kRed));
  AutoPtr<Voxadel::IGrob> panel = LoadUnder("Panel", PanelGrob("Panel", {0, 0, 10, 10}, kGreen, {}));
  AutoPtr<Voxadel::IGrob> outsider = Load(kTooltipFile, "Outsider");
  const ULong before = wmContainer->GetNumSubGrobs();

  wmContainer->RemoveSubGrob(outsider);
  wmContainer->RemoveSubGrob(nullptr);
  EXPECT_TRUE(log->heard.empty());
  wmContainer->RemoveSubGrob(child);
  As<Voxadel::IGrobContainer>(panel)->AddSubGrob(moved);
  EXPECT_EQ(log->heard, (std::vector<std::string>{"RemoveControl " + std::to_string(child->GetInstanceID()),
                                                  "RemoveControl " + std::to_string(moved->GetInstanceID())}));
  EXPECT_EQ(wmContainer->GetNumSubGrobs(), before - 2);
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_EQ(moved->GetParent(), As<Voxadel::IGrobContainer>(panel));
  EXPECT_NE(outsider->GetParent(), wmContainer);
}

// The last drawn that is selectable and enabled wins; a container finding nothing under the point
// lets the search go on below it; the top grob comes last; the tooltip is never found.
TEST_F(WindowManagerTest, HitTestsFindTheLastDrawnGrobThatTakesClicks) {
  LoadWindowManager();
  Flags disabled, unselectable;
  disabled.disabled = true;
  unselectable.selectable = false;
  Flags transparent;
  transparent.transparent = true;
  LoadUnder("Background", QuadGrob("Background", {0, 0, 1024, 768}, kGreen, Background()));
  LoadUnder("Button", QuadGrob("Button", {100, 100, 100, 100}, kRed));
  LoadUnder("Panel", PanelGrob("Panel", {50, 50, 300, 300}, kGreen, {QuadGrob("Inner", {200, 200, 20, 20}, kRed)},
                               transparent));
  LoadUnder("Disabled", QuadGrob("Disabled", {100, 100, 100, 100}, kRed, disabled));
  LoadUnder("Unselectable", QuadGrob("Unselectable", {100, 100, 100, 100}, kRed, unselectable));
  MoveMouse(110, 110);
  wm->ShowTooltip("over the button");  // shown, enabled, and right at the points below

  struct Row {
    float x, y;
    const char* found;
  };
  const Row rows[] = {
      {150, 150, "Button"}, {100, 100, "Button"}, {200, 200, "Button"}, {260, 260, "Inner"},
      {600, 600, "Background"},
  };
  for (const Row& row : rows) {
    Voxadel::IGrob* hit = wmGUI->HitTest(row.x, row.y);
    EXPECT_EQ(hit != nullptr ? hit->GetInstanceName() : "", row.found) << row.x << ", " << row.y;
  }
  wm->SetTopGrob(nullptr);
  EXPECT_EQ(wmGUI->HitTest(600, 600), nullptr);
}

// A second window manager fails before it touches anything: the first stays published, in the
// GUI world, with its event manager, and keeps drawing.
TEST_F(WindowManagerTest, ASecondWindowManagerFailsAndLeavesTheFirstWorking) {
  LoadWindowManager();
  LoadUnder("Quad", QuadGrob("A", {10, 10, 50, 50}, kRed));
  Wexel::CGUIWorld* world = Wexel::CGUIWorld::GetGUIWorld();
  ASSERT_NE(world, nullptr);
  Wexel::IGUIEventManager* events = world->GetEventManager();
  const ULong before = RootCount();

  EXPECT_THAT(ErrorOf([&] { kernel.CreateObject("Wexel::CWindowManager"); }),
              HasSubstr("WindowManager property already exists"));
  AutoPtr<Voxadel::IGrob> second;
  EXPECT_THAT(ErrorOf([&] { second = Load(kWindowManagerFile, "Second"); }),
              HasSubstr("WindowManager property already exists"));

  EXPECT_EQ(RootCount(), before);
  EXPECT_EQ(Wexel::CGUIWorld::GetGUIWorld(), world);
  EXPECT_EQ(world->GetWindowManager(), wm);
  EXPECT_EQ(world->GetEventManager(), events);
  EXPECT_EQ(As<Wexel::IWindowManager>(Config().GetPropertyObject("Wexel.WindowManager")), wm);
  DrawFrame();
  EXPECT_TRUE(IsRed(ReadFrame("GUIFirstWindowManager.png"), 35, 35));

  // The GUI world, the configuration and the tooltip go with the window manager.
  Destroy(windowManagerGrob);
  EXPECT_EQ(Wexel::CGUIWorld::GetGUIWorld(), nullptr);
  EXPECT_FALSE(Config().ExistProperty("Wexel.WindowManager"));
  EXPECT_EQ(manager->FindRootGrob("Tooltip"), nullptr);
  ResizeScreen(1280, 1024);  // reaches no window manager
}

// At x 990 on a 1024-pixel screen a 100-pixel text makes a tooltip at x 920, 104 wide; scaled, the
// text's pixels become base units across the width (1280 pixels for 1024 units). The shipped
// tooltip measures with its text's own font, whose height follows the scale.
TEST_F(WindowManagerTest, TheTooltipFitsItsTextAndStaysOnTheScreen) {
  struct Row {
    Long screenWidth, screenHeight;
    Long mouseX, mouseY;
    ULong textPixels;
    float x, y, width;
  };
  const Row rows[] = {
      {1024, 768, 990, 300, 100, 920, 300, 104},
      {1024, 768, 100, 300, 40, 100, 300, 44},
      {1280, 1024, 1200, 400, 100, 940, 300, 84},
  };
  LoadWindowManager();
  Voxadel::IGrob* tooltip = manager->FindRootGrob("Tooltip");
  ASSERT_NE(tooltip, nullptr);
  Voxadel::IGrob* text = As<Voxadel::IGrobContainer>(tooltip)->GetSubGrob(0);
  ASSERT_NE(As<Wexel::IGUIText>(text), nullptr);
  for (const Row& row : rows) {
    ResizeScreen(row.screenWidth, row.screenHeight);
    MoveMouse(row.mouseX, row.mouseY);
    As<Wexel::IGUIText>(text)->Rebuild();
    const std::string shown = StringOfWidth(As<Wexel::IGUIText>(text)->GetFont(), row.textPixels);
    ASSERT_FALSE(shown.empty()) << row.textPixels;
    wm->ShowTooltip(shown.c_str());
    const Math::CPoint3f at = Value<Math::CPoint3f>(tooltip, "p3Position");
    EXPECT_EQ(at.x, row.x) << row.textPixels << " at " << row.mouseX;
    EXPECT_EQ(at.y, row.y) << row.textPixels << " at " << row.mouseX;
    EXPECT_EQ(WidthOf(tooltip), row.width) << row.textPixels << " at " << row.mouseX;
    EXPECT_EQ(Value<Long>(text, "iWidth"), static_cast<Long>(row.width) - 4) << row.textPixels;
    EXPECT_EQ(Value<std::string>(text, "sText"), shown);
    EXPECT_TRUE(Value<bool>(tooltip, "LocalState.bVisible"));
    EXPECT_FALSE(Value<bool>(tooltip, "LocalState.bDisabled"));
  }
  wm->HideTooltip();
  EXPECT_FALSE(Value<bool>(tooltip, "LocalState.bVisible"));
  EXPECT_TRUE(Value<bool>(tooltip, "LocalState.bDisabled"));
}

// Without a text, or with a text without a font, the tooltip shows as an empty box.
TEST_F(WindowManagerTest, ATooltipWithoutATextOrAFontShowsAnEmptyBox) {
  const std::vector<std::string> tooltips[] = {
      {},
      {FontlessTextGrob("NoFont")},
      {QuadGrob("NoText", {2, 2, 0, 14}, "0 0 0")},
  };
  for (const std::vector<std::string>& children : tooltips) {
    WriteTooltip(children);
    LoadWindowManager();
    MoveMouse(500, 300);
    wm->ShowTooltip("text");
    Voxadel::IGrob* tooltip = manager->FindRootGrob("Tooltip");
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(Value<Math::CPoint3f>(tooltip, "p3Position").x, 500) << children.size();
    EXPECT_EQ(WidthOf(tooltip), 4) << children.size();
    EXPECT_TRUE(Value<bool>(tooltip, "LocalState.bVisible"));
    DrawFrame();
    Destroy(windowManagerGrob);
  }
}

// Saved to a chunk file and read back, the window manager holds the same children in order, each
// adopted by the grob manager, parented and initialised; the top grob and the tooltip are not saved.
TEST_F(WindowManagerTest, SavedAndLoadedItHoldsTheSameChildrenInOrder) {
  MountWritable();
  LoadWindowManager();
  LoadUnder("First", PanelGrob("First", {10, 10, 50, 50}, kGreen, {QuadGrob("Inner", {5, 5, 10, 10}, kRed)}));
  LoadUnder("Second", QuadGrob("Second", {100, 10, 50, 50}, kRed));
  LoadUnder("Back", QuadGrob("Back", {0, 0, 1, 1}, kGreen, Background()));
  {
    Core::CSerializationManager writer;
    writer.SerializeBegin(vfs->CreateFile("Dat/Gui.sav", 34, kWritableFolder, Data().c_str(), "./"),
                          Core::CSerializationManager::eModeXML, Core::CSerializationManager::eCheckTypes);
    SerializeHelper::SerializeObject(writer, windowManagerGrob, "GUI");
    writer.SerializeEnd();
  }
  Destroy(windowManagerGrob);

  Core::CSerializationManager reader;
  reader.UnserializeBegin(vfs->OpenFile("Dat/Gui.sav", FileSystem::eFileRead));
  AutoPtr<Voxadel::IGrob> read(reader.Unserialize(nullptr));
  reader.UnserializeEnd();
  ASSERT_NE(read, nullptr);
  windowManagerGrob = read;
  auto* container = As<Voxadel::IGrobContainer>(read);
  std::vector<std::string> names;
  for (ULong i = 0; i < container->GetNumSubGrobs(); ++i) {
    Voxadel::IGrob* child = container->GetSubGrob(i);
    names.push_back(child->GetInstanceName());
    EXPECT_EQ(child->GetParent(), container) << names.back();
    EXPECT_TRUE(child->IsInitialised()) << names.back();
  }
  EXPECT_EQ(names, (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(As<Voxadel::IGrobContainer>(container->GetSubGrob(0))->GetSubGrob(0)->GetInstanceName(), "Inner");
  EXPECT_EQ(As<Wexel::IWindowManager>(Config().GetPropertyObject("Wexel.WindowManager")), As<Wexel::IWindowManager>(read));
  EXPECT_EQ(Value<Long>(read, "WindowManagerData.iBaseWidth"), 1024);

  std::ifstream in(root / "data/Dat/Gui.sav");
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_THAT(saved, HasSubstr("parent_version"));
  EXPECT_THAT(saved, HasSubstr("WindowManagerControls"));
}

class GUIProcessWindowManagerTest : public WindowManagerTest {
protected:
  void Start() {
    process = kernel.CreateObject(ULong{60001});
    ASSERT_NE(process, nullptr);
    process->Init(context);
  }
  Kelm::CKelmExecutionContext context;
};

// A broken window-manager file is the grob manager's error, naming the file and the line; nothing
// is left behind.
TEST_F(GUIProcessWindowManagerTest, ABrokenWindowManagerFileIsAnErrorNamingItsLine) {
  struct Row {
    const char* what;
    const char* file;
    const char* error;
  };
  const Row rows[] = {
      {"a property of no type", "<Grob class=\"Wexel::CWindowManager\">\n  <P n=\"iBad\" t=\"zz\" v=\"1\"/>\n</Grob>\n",
       "WindowManager.Grob.qxx:2"},
      {"not XML", "<Grob class=\"Wexel::CWindowManager\">\n\n  <P\n", "WindowManager.Grob.qxx:"},
  };
  for (const Row& row : rows) {
    Write(kWindowManagerFile, row.file);
    const ULong before = RootCount();
    process = kernel.CreateObject(ULong{60001});
    EXPECT_THAT(ErrorOf([&] { process->Init(context); }), HasSubstr(row.error)) << row.what;
    EXPECT_EQ(RootCount(), before) << row.what;
    EXPECT_FALSE(Config().ExistProperty("Wexel.WindowManager")) << row.what;
    EXPECT_EQ(Wexel::CGUIWorld::GetGUIWorld(), nullptr) << row.what;
  }
}

// The GUI process holds no window manager then, draws nothing and says so once.
TEST_F(GUIProcessWindowManagerTest, AFileWhoseGrobIsNoWindowManagerLogsOneWarningAndDrawsNothing) {
  Write(kWindowManagerFile, "<Grob class=\"Voxadel::CBaseGrob\"/>");
  Start();
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(process->Exec(context), Kelm::IKelmProcess::eKeepRunning);
  int warnings = 0;
  for (const std::string& line : logger.lines) warnings += line.find("no window manager") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_FALSE(Config().ExistProperty("Wexel.WindowManager"));
}

// A panel file that does not load leaves nothing under the window manager, which draws on.
TEST_F(WindowManagerTest, APanelFileThatFailsToLoadLeavesNothingAndTheGUIDrawsOn) {
  LoadWindowManager();
  LoadUnder("Quad", QuadGrob("A", {10, 10, 50, 50}, kRed));
  const ULong before = wmContainer->GetNumSubGrobs();
  const std::string broken = PanelGrob("Broken", {100, 100, 50, 50}, kGreen, {QuadGrob("Bad", {0, 0, 1, 1}, "x y z")});
  EXPECT_THAT(ErrorOf([&] { LoadUnder("Broken", broken); }), HasSubstr("Broken.Grob.qxx"));
  EXPECT_EQ(wmContainer->GetNumSubGrobs(), before);
  DrawFrame();
  Render::CFrameImage frame = ReadFrame("GUIAfterABrokenPanel.png");
  EXPECT_TRUE(IsRed(frame, 35, 35));
  EXPECT_FALSE(IsRed(frame, 125, 125));
}
