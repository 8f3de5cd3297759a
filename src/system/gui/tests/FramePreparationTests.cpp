// The GUI frame as the render system draws the window manager: the draw list it hands out (batches
// of quads of one material, texts with the text renderer after them, viewports) and the pixels
// drawn from it. Each frame is kept as a PNG.
#include <algorithm>
#include <cstdint>
#include <ostream>

#include "WindowManagerFixtures.h"

using namespace WexelTesting;

namespace {

constexpr const char* kRed = "1 0 0";
constexpr const char* kGreen = "0 1 0";
constexpr const char* kBlue = "0 0 1";
constexpr const char* kMagenta = "1 0 1";

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }
const Rgb kBlackPixel{0, 0, 0}, kRedPixel{0xFF, 0, 0}, kGreenPixel{0, 0xFF, 0}, kBluePixel{0, 0, 0xFF},
    kMagentaPixel{0xFF, 0, 0xFF};

Rgb At(const Render::CFrameImage& frame, int x, int y) {
  const std::uint8_t* p = frame.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

struct Pixel {
  int x, y;
  Rgb colour;
};

Flags Invisible() {
  Flags flags;
  flags.visible = false;
  return flags;
}

Flags Transparent() {
  Flags flags;
  flags.transparent = true;
  return flags;
}

// One scene: the grob files loaded under the window manager in order, the draw list it gives
// ("A0" is the first batch object, of the material of the grobs whose names start with A), and
// pixels of the frame.
struct Scene {
  const char* what;
  std::vector<std::string> grobs;
  const char* drawList;
  std::vector<Pixel> pixels;
};

const ContentsArea kClipping{{10, 20, 100, 50}, 0, -30};
const ContentsArea kSmallArea{{0, 0, 50, 50}, 0, 0};

const Scene kScenes[] = {
    {"materials A, B, A",
     {QuadGrob("A1", {10, 10, 50, 50}, kRed), QuadGrob("B1", {70, 10, 50, 50}, kGreen),
      QuadGrob("A2", {130, 10, 50, 50}, kRed)},
     "A0 B1 A2",
     {{35, 35, kRedPixel}, {95, 35, kGreenPixel}, {155, 35, kRedPixel}}},
    {"materials A, A, B",
     {QuadGrob("A1", {10, 10, 50, 50}, kRed), QuadGrob("A2", {70, 10, 50, 50}, kRed),
      QuadGrob("B1", {130, 10, 50, 50}, kGreen)},
     "A0 B1",
     {{35, 35, kRedPixel}, {95, 35, kRedPixel}, {155, 35, kGreenPixel}}},
    // The quad before the text lies under it, the one after it is drawn after it.
    {"a quad, a text, a quad of one material",
     {QuadGrob("A1", {10, 10, 100, 100}, kRed), TextGrob("Text", {50, 50, 100, 100}, kMagenta),
      QuadGrob("A2", {120, 120, 60, 60}, kRed)},
     "A0 text renderer A1",
     {{30, 30, kRedPixel}, {75, 75, kMagentaPixel}, {140, 140, kRedPixel}, {170, 170, kRedPixel}}},
    {"a quad, a viewport, a quad of one material",
     {QuadGrob("A1", {10, 10, 50, 50}, kRed), ViewportGrob("View", {70, 10, 50, 50}),
      QuadGrob("A2", {130, 10, 50, 50}, kRed)},
     "A0 viewport A1",
     {{35, 35, kRedPixel}, {155, 35, kRedPixel}}},
    {"an invisible panel with what it holds, a transparent panel without its own quad",
     {PanelGrob("B1", {10, 10, 200, 200}, kGreen, {QuadGrob("A1", {10, 10, 50, 50}, kRed)}, Invisible()),
      PanelGrob("B2", {300, 10, 200, 200}, kGreen, {QuadGrob("A2", {10, 10, 50, 50}, kRed)}, Transparent())},
     "A0",
     {{45, 45, kBlackPixel}, {150, 150, kBlackPixel}, {335, 45, kRedPixel}, {450, 150, kBlackPixel}}},
    // Area (10, 20) to (110, 70) in the panel, its controls shifted by (0, -30).
    {"a panel clipping its controls to its contents area",
     {PanelGrob("B1", {100, 100, 300, 200}, kGreen,
                {QuadGrob("A1", {20, 60, 30, 30}, kRed), QuadGrob("A2", {200, 60, 30, 30}, kRed),
                 QuadGrob("A3", {110, 60, 20, 20}, kRed)},
                {}, &kClipping)},
     "B0 A1",
     {{135, 145, kRedPixel}, {315, 145, kGreenPixel}, {220, 140, kRedPixel}}},
    {"a panel without a contents area inside a clipping one",
     {PanelGrob("B1", {100, 100, 300, 200}, kGreen,
                {PanelGrob("C1", {10, 10, 40, 40}, kBlue, {QuadGrob("A1", {100, 100, 20, 20}, kRed)})}, {},
                &kSmallArea)},
     "B0 C1 A2",
     {{130, 130, kBluePixel}, {220, 220, kRedPixel}}},
    {"no visible grob", {QuadGrob("A1", {10, 10, 50, 50}, kRed, Invisible())}, "", {{35, 35, kBlackPixel}}},
};

}  // namespace

class FramePreparationTest : public WindowManagerTest {
protected:
  void SetUp() override {
    WindowManagerTest::SetUp();
    LoadWindowManager();
  }

  void Load(const Scene& scene) {
    wmContainer->ClearSubGrobs();
    const std::string prefix = "Scene" + std::to_string(&scene - kScenes) + "_";
    for (std::size_t i = 0; i < scene.grobs.size(); ++i) {
      ASSERT_NE(LoadUnder(prefix + std::to_string(i), scene.grobs[i]), nullptr) << scene.what;
    }
  }

  // The draw list in words: each batch object numbered in order of appearance with the letter of its
  // material; "text" for a text's own client, "renderer" for the text renderer's, "viewport".
  std::string Describe(const std::vector<Render::IRenderSystemClient*>& entries) {
    std::map<Render::IMaterialResource*, char> letters;
    std::map<Render::IRenderSystemClient*, std::string> clients;
    NameClients(windowManagerGrob, letters, clients);
    std::vector<Render::IRenderSystemClient*> batches;
    std::string text;
    for (Render::IRenderSystemClient* entry : entries) {
      std::string word;
      if (entry == TextRenderer()) {
        word = "renderer";
      } else if (clients.count(entry) != 0) {
        word = clients[entry];
      } else if (As<Wexel::IGUIRenderSystemClient>(entry) != nullptr) {
        auto at = std::find(batches.begin(), batches.end(), entry);
        if (at == batches.end()) at = batches.insert(batches.end(), entry);
        word = std::string(1, letters.count(entry->GetMaterial()) != 0 ? letters[entry->GetMaterial()] : '?') +
               std::to_string(at - batches.begin());
      } else {
        word = "?";
      }
      text += (text.empty() ? "" : " ") + word;
    }
    return text;
  }

  // The material of each quad by the first letter of its grob's name, and the clients of texts and
  // viewports, through the whole tree.
  void NameClients(Voxadel::IGrob* grob, std::map<Render::IMaterialResource*, char>& letters,
                   std::map<Render::IRenderSystemClient*, std::string>& clients) {
    if (auto* quad = As<Wexel::IGUIRenderObject>(grob->GetConnectedObject("soRepresentation"))) {
      letters.emplace(quad->GetMaterial(), grob->GetInstanceName()[0]);
    }
    if (As<Wexel::IGUIText>(grob) != nullptr) clients[As<Render::IRenderSystemClient>(grob)] = "text";
    if (As<Wexel::IViewportContainer>(grob) != nullptr) clients[As<Render::IRenderSystemClient>(grob)] = "viewport";
    auto* container = As<Voxadel::IGrobContainer>(grob);
    for (ULong i = 0; container != nullptr && i < container->GetNumSubGrobs(); ++i) {
      NameClients(container->GetSubGrob(i), letters, clients);
    }
  }
};

TEST_F(FramePreparationTest, EachSceneGivesItsDrawListAndItsPixels) {
  for (const Scene& scene : kScenes) {
    Load(scene);
    DrawFrame();
    const std::string png = "GUIFrame" + std::to_string(&scene - kScenes) + ".png";
    Render::CFrameImage frame = ReadFrame(png.c_str());
    const std::vector<Render::IRenderSystemClient*> entries = DrawList();
    EXPECT_EQ(Describe(entries), scene.drawList) << scene.what;
    ULong count = wmClient->GetNumSubObjects(nullptr);  // the same frame again
    EXPECT_EQ(count, entries.size()) << scene.what;
    for (const Pixel& pixel : scene.pixels) {
      EXPECT_EQ(At(frame, pixel.x, pixel.y), pixel.colour) << scene.what << " at " << pixel.x << ", " << pixel.y;
    }
  }
}

TEST_F(FramePreparationTest, NothingVisibleMakesAnEmptyDrawListAndABatchCountOfZero) {
  Load(kScenes[0]);
  DrawFrame();
  EXPECT_EQ(Config().GetPropertyInt32("Wexel.Stats.batchCount"), 3);
  for (ULong i = 0; i < wmContainer->GetNumSubGrobs(); ++i) wmContainer->GetSubGrob(i)->SetProperty("LocalState.bVisible", false);
  DrawFrame();
  EXPECT_EQ(Config().GetPropertyInt32("Wexel.Stats.batchCount"), 0);
  EXPECT_EQ(wmClient->GetNumSubObjects(nullptr), 0u);
}

// The pool's batches are emptied and used again: the same objects serve every frame.
TEST_F(FramePreparationTest, ASteadyGUIMakesNoNewBatchesAfterTheFirstFrame) {
  Load(kScenes[2]);
  DrawFrame();
  const std::vector<Render::IRenderSystemClient*> first = DrawList();
  for (int frame = 0; frame < 3; ++frame) {
    DrawFrame();
    EXPECT_EQ(DrawList(), first) << frame;
  }
  Render::CFrameImage image = ReadFrame("GUISteadyFrame.png");
  EXPECT_EQ(At(image, 75, 75), kMagentaPixel);
}

// Each frame, before it is batched, a top-level grob that has "PaintMsg" gets it with the window
// manager's instance id.
TEST_F(FramePreparationTest, TopLevelGrobsArePaintedOncePerFrame) {
  AutoPtr<Voxadel::IGrob> panel = LoadUnder("Panel", PanelGrob("B1", {0, 0, 10, 10}, kGreen, {}));
  AutoPtr<CMessageLog> paint = Make<CMessageLog>(std::vector<std::string>{"PaintMsg"});
  panel->AddProcessor(paint);
  DrawFrame();
  DrawFrame();
  const std::string expected = "PaintMsg " + std::to_string(windowManagerGrob->GetInstanceID());
  EXPECT_EQ(paint->heard, (std::vector<std::string>{expected, expected}));
}

// A change of either side reaches the other in the next frame; when both changed, the grob's value
// wins. Widths and heights alike.
TEST_F(FramePreparationTest, TheBaseSizeFollowsTheConfigurationAndTheGrob) {
  struct Row {
    const char* what;
    Long configured, own;  // 0: left as it is
    Long expected;
  };
  const Row rows[] = {
      {"the configuration changed", 800, 0, 800},
      {"the grob changed", 0, 640, 640},
      {"both changed", 500, 600, 600},
      {"neither changed", 0, 0, 600},
  };
  for (const Row& row : rows) {
    for (const char* side : {"Width", "Height"}) {
      const std::string key = std::string("Wexel.WindowManager.Base") + side;
      const std::string own = std::string("WindowManagerData.iBase") + side;
      if (row.configured != 0) Config().SetPropertyInt32(key.c_str(), row.configured);
      if (row.own != 0) windowManagerGrob->SetProperty(own.c_str(), row.own);
    }
    DrawFrame();
    Long width = 0, height = 0;
    wm->GetBaseSize(width, height);
    EXPECT_EQ(width, row.expected) << row.what;
    EXPECT_EQ(height, row.expected) << row.what;
    EXPECT_EQ(Value<Long>(windowManagerGrob, "WindowManagerData.iBaseWidth"), row.expected) << row.what;
    EXPECT_EQ(Value<Long>(windowManagerGrob, "WindowManagerData.iBaseHeight"), row.expected) << row.what;
    EXPECT_EQ(Config().GetPropertyInt32("Wexel.WindowManager.BaseWidth"), row.expected) << row.what;
    EXPECT_EQ(Config().GetPropertyInt32("Wexel.WindowManager.BaseHeight"), row.expected) << row.what;
  }
}

TEST_F(FramePreparationTest, ABaseSizeSetThroughTheInterfaceLastsBeyondTheNextFrame) {
  wm->SetBaseSize(800, 600);
  for (int frame = 0; frame < 2; ++frame) {
    Long width = 0, height = 0;
    wm->GetBaseSize(width, height);
    EXPECT_EQ(width, 800) << frame;
    EXPECT_EQ(height, 600) << frame;
    EXPECT_EQ(Value<Long>(windowManagerGrob, "WindowManagerData.iBaseWidth"), 800) << frame;
    EXPECT_EQ(Value<Long>(windowManagerGrob, "WindowManagerData.iBaseHeight"), 600) << frame;
    DrawFrame();
  }
  float horizontal = 0, vertical = 0;
  wm->GetScale(horizontal, vertical);
  EXPECT_FLOAT_EQ(horizontal, 1024.0f / 800.0f);
  EXPECT_FLOAT_EQ(vertical, 768.0f / 600.0f);
}
