// GUI grobs drawn by the real render system (off screen, read back; each frame is kept as a PNG):
// their render objects go into batches as the window manager puts them (a run of one material
// object is one batch), and the batches are drawn through the render-client operation.
#include <cstdint>
#include <ostream>
#include <vector>

#include "GUIQuadGrobs.h"
#include "Wexel/GUIRenderSystemClient.h"
#include "render/GUIOldRenderObject.h"

using namespace WexelTesting;

namespace {

// The defaulted comparison is exact, with no tolerance, so a colour that blending may round is
// checked channel by channel with EXPECT_NEAR. The channels are int, so they print as numbers
// rather than as characters.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
// GoogleTest picks this up to print a colour in a failed check.
std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// kBlueish is what Colour(0.2f, 0.4f, 0.6f, 1) reads back as: 0.2 × 255 = 51 = 0x33, 0.4 × 255 =
// 102 = 0x66 and 0.6 × 255 = 153 = 0x99.
const Rgb kBlack{0, 0, 0}, kBlueish{0x33, 0x66, 0x99}, kRed{0xFF, 0, 0}, kGreen{0, 0xFF, 0}, kWhite{0xFF, 0xFF, 0xFF};

// Drops alpha and checks no bounds itself, so x and y must lie inside the frame.
Rgb At(const Render::CFrameImage& frame, int x, int y) {
  const std::uint8_t* p = frame.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

// Pixels [left, right) × [top, bottom).
struct PixelRect {
  // right and bottom are the first pixels outside, so a width is right - left and two rectangles
  // that share an edge value do not overlap.
  int left, top, right, bottom;
  bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The rectangle's corner pixels.
void ExpectCorners(const Render::CFrameImage& frame, const PixelRect& r, const Rgb& colour, const char* what) {
  // The exclusive edges need the - 1: {100, 100, 300, 200} is read at (100, 100), (299, 100),
  // (100, 199) and (299, 199).
  for (auto [x, y] : {std::pair{r.left, r.top}, {r.right - 1, r.top}, {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}}) {
    EXPECT_EQ(At(frame, x, y), colour) << what << " at " << x << ", " << y;
  }
}

// The pixels just beyond the middle of each edge.
void ExpectAround(const Render::CFrameImage& frame, const PixelRect& r, const Rgb& colour, const char* what) {
  const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
  // Right and bottom are already outside, so only left and top step back by one: {100, 100, 300,
  // 200} is read at (99, 150), (300, 150), (200, 99) and (200, 200). The rectangle must therefore
  // stay at least a pixel clear of the frame's edges.
  for (auto [x, y] : {std::pair{r.left - 1, midY}, {r.right, midY}, {midX, r.top - 1}, {midX, r.bottom}}) {
    EXPECT_EQ(At(frame, x, y), colour) << what << " at " << x << ", " << y;
  }
}

void ExpectRect(const Render::CFrameImage& frame, const PixelRect& r, const Rgb& inside, const Rgb& outside,
                const char* what) {
  // Corners inside and edge middles outside together pin the size and place to the pixel without
  // reading the whole area.
  ExpectCorners(frame, r, inside, what);
  ExpectAround(frame, r, outside, what);
}

}  // namespace

class GUIDrawingTest : public GUIRenderTest {
protected:
  void SetUp() override {
    GUIRenderTest::SetUp();
    // 2 × 2 texels: blueish, red / green, white.
    WriteTexture("Dat/Four.tga", 2, 2, {0x99, 0x66, 0x33, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    // 3 × 1 red texels of alpha 0, 0x80 and 0xFF.
    WriteTexture("Dat/Ramp.tga", 3, 1, {0, 0, 0xFF, 0, 0, 0, 0xFF, 0x80, 0, 0, 0xFF, 0xFF});
  }
  // Members are destroyed only after TearDown, so the references are dropped here, before the base
  // fixture takes down what it set up.
  void TearDown() override {
    batches.clear();
    made.clear();
    GUIRenderTest::TearDown();
  }

  // As the window manager gathers them: a grob's render object, or one made for its quad
  // representation with that representation's material; a new batch whenever the material object changes.
  void Batch(const std::vector<Voxadel::IGrob*>& grobs) {
    batches.clear();
    made.clear();
    for (Voxadel::IGrob* grob : grobs) {
      Wexel::IGUIRenderObject* object = RenderObjectOf(grob);
      // A grob without a render object of its own is batched by its shader, which lets both kinds
      // share a batch.
      Render::IMaterialResource* material = object != nullptr ? object->GetMaterial() : ShaderOf(grob);
      if (object == nullptr) {
        AutoPtr<Wexel::CGUIOldRenderObject> old = Make<Wexel::CGUIOldRenderObject>();
        old->SetGrob(grob, Wexel::GetHandles(grob));
        // made keeps the new object alive: old goes out of scope at the end of this block, while
        // object is still passed to Add below.
        made.push_back(old.Get());
        object = old;
      }
      // Compares material pointers, and only with the last batch, so the drawing order is kept:
      // materials A, B, A give three batches, not two.
      if (batches.empty() || batches.back()->GetMaterial() != material) {
        AutoPtr<Wexel::IGUIRenderSystemClient> batch = kernel.CreateObject(Wexel::CGUIRenderSystemClient::implID);
        batch->SetMaterial(material);
        batches.push_back(batch);
      }
      batches.back()->Add(object);
    }
  }
  // The grobs batched and drawn onto a black frame.
  Render::CFrameImage Draw(const std::vector<Voxadel::IGrob*>& grobs, const char* png) {
    Batch(grobs);
    const Math::CPoint4f black{0, 0, 0, 1};
    render->Clear(Render::IRenderSystem::eClearTarget, &black, 1.0f, 0);
    // Batches are drawn in the order they were made, so later grobs cover or blend over earlier
    // ones.
    for (const auto& batch : batches) render->RenderClient(batch, nullptr, 1);
    return ReadFrame(png);
  }
  AutoPtr<Voxadel::IGrob> Quad(const char* name, const Place& place, const std::string& look) {
    return LoadGrob(name, RepresentationGrob(place, look));
  }

  std::vector<AutoPtr<Wexel::IGUIRenderSystemClient>> batches;
  std::vector<AutoPtr<Wexel::IGUIRenderObject>> made;
};

TEST_F(GUIDrawingTest, ColoursKeepTheirQuadsAndARunOfOneColourIsOneBatch) {
  AutoPtr<Voxadel::IGrob> a = Quad("A", {100, 100, 200, 100}, Colour(0.2f, 0.4f, 0.6f, 1));
  // The shader colour is written alpha first: 0xFF, then 0x33, 0x66, 0x99, the same look as A and
  // C.
  AutoPtr<Voxadel::IGrob> b = LoadGrob("B", ControlFormsGrob({100, 300, 200, 100}, SolidShader("0xFF336699")));
  AutoPtr<Voxadel::IGrob> c = Quad("C", {400, 300, 200, 100}, Colour(0.2f, 0.4f, 0.6f, 1));
  AutoPtr<Voxadel::IGrob> red = Quad("Red", {400, 100, 200, 100}, Colour(1, 0, 0, 1));

  Render::CFrameImage frame = Draw({a, b, c, red}, "GUIColours.png");
  // Two batches also show that equal looks resolve to one material object, since Batch compares
  // pointers. Red comes last in the list; between the others it would split their run.
  ASSERT_EQ(batches.size(), 2u);  // the three of one look, then the red one
  ExpectRect(frame, {100, 100, 300, 200}, kBlueish, kBlack, "a render object");
  ExpectRect(frame, {100, 300, 300, 400}, kBlueish, kBlack, "a quad representation of the same look");
  ExpectRect(frame, {400, 300, 600, 400}, kBlueish, kBlack, "a second render object of that look");
  ExpectRect(frame, {400, 100, 600, 200}, kRed, kBlack, "a render object of another colour");
}

TEST_F(GUIDrawingTest, ATexturedQuadShowsItsTexels) {
  AutoPtr<Voxadel::IGrob> represented = Quad("Represented", {256, 256, 128, 128}, Textured("Dat/Four.tga", false));
  AutoPtr<Voxadel::IGrob> control =
      LoadGrob("Control", ControlFormsGrob({512, 256, 128, 128}, TextureShader("Dat/Shaders/GUITexture.fx", "Dat/Four.tga")));

  Render::CFrameImage frame = Draw({represented, control}, "GUITexels.png");
  EXPECT_EQ(batches.size(), 1u);
  for (int left : {256, 512}) {
    // Each texel covers 64 × 64 pixels. Checking the corners of every quarter shows hard borders:
    // for left = 256, column 319 is still blueish and column 320 already red.
    ExpectCorners(frame, {left, 256, left + 64, 320}, kBlueish, "the top left texel");
    ExpectCorners(frame, {left + 64, 256, left + 128, 320}, kRed, "the top right texel");
    ExpectCorners(frame, {left, 320, left + 64, 384}, kGreen, "the bottom left texel");
    ExpectCorners(frame, {left + 64, 320, left + 128, 384}, kWhite, "the bottom right texel");
    ExpectAround(frame, {left, 256, left + 128, 384}, kBlack, "the quad");
  }
}

// With transparency each texel is blended by its alpha (a clear one is not drawn); without, the
// texture is drawn as it is.
TEST_F(GUIDrawingTest, AnAlphaTextureBlendsOverASolidBackground) {
  AutoPtr<Voxadel::IGrob> background = Quad("Background", {0, 0, 1024, 768}, Colour(0.2f, 0.4f, 0.6f, 1));
  AutoPtr<Voxadel::IGrob> blended = Quad("Blended", {100, 100, 300, 100}, Textured("Dat/Ramp.tga", true));
  AutoPtr<Voxadel::IGrob> opaque = Quad("Opaque", {100, 300, 300, 100}, Textured("Dat/Ramp.tga", false));

  Render::CFrameImage frame = Draw({background, blended, opaque}, "GUIAlpha.png");
  // Three texels over 300 pixels take 100 each, so x = 150, 250 and 350 are the texels' middles.
  EXPECT_EQ(At(frame, 150, 150), kBlueish);
  const Rgb half = At(frame, 250, 150);
  // a is about 0.502, which gives roughly 153 red, 51 green and 76 blue over the background; the
  // tolerance of 2 allows for rounding.
  const double a = 0x80 / 255.0;
  EXPECT_NEAR(half.r, 255 * a + 0x33 * (1 - a), 2) << half;
  EXPECT_NEAR(half.g, 0x66 * (1 - a), 2) << half;
  EXPECT_NEAR(half.b, 0x99 * (1 - a), 2) << half;
  EXPECT_EQ(At(frame, 350, 150), kRed);
  // Even the texel of alpha 0 shows as full red here.
  for (int x : {150, 250, 350}) EXPECT_EQ(At(frame, x, 350), kRed) << x;
  EXPECT_EQ(At(frame, 99, 150), kBlueish);
  EXPECT_EQ(At(frame, 400, 350), kBlueish);
}

// Vertices half a pixel up and to the left: a quad covers exactly the pixels of its place.
TEST_F(GUIDrawingTest, AQuadCoversThePixelsOfItsPlaceAndNothingMore) {
  struct Case {
    Place place;
    PixelRect covered;
  };
  // A place holds a size, covered holds edges: 1 + 1023 = 1024. The second case leaves the last
  // column and row black, the third the first ones.
  const Case cases[] = {
      {{0, 0, 1024, 768}, {0, 0, 1024, 768}},
      {{0, 0, 1023, 767}, {0, 0, 1023, 767}},
      {{1, 1, 1023, 767}, {1, 1, 1024, 768}},
  };
  for (const Case& c : cases) {
    AutoPtr<Voxadel::IGrob> quad = Quad("Quad", c.place, Colour(1, 1, 1, 1));
    // c must stay a reference: its address minus the array's start is the case number, which gives
    // each frame its own PNG.
    Render::CFrameImage frame = Draw({quad}, ("GUICover" + std::to_string(&c - cases) + ".png").c_str());
    ASSERT_EQ(frame.width, 1024);
    ASSERT_EQ(frame.height, 768);
    // Mismatches are counted, so a shifted quad gives one failure instead of one for each wrong
    // pixel.
    int wrong = 0;
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) wrong += At(frame, x, y) != (c.covered.Holds(x, y) ? kWhite : kBlack);
    }
    EXPECT_EQ(wrong, 0) << c.place.x << ", " << c.place.y << " sized " << c.place.width << " × " << c.place.height;
  }
}

TEST_F(GUIDrawingTest, TheWindowManagersScaleAndTheParentsOriginPlaceTheQuad) {
  JoinWorld();
  AutoPtr<CFixturePanel> panel = Make<CFixturePanel>();
  panel->origin = {300, 200, 0};
  struct Case {
    const char* what;
    float scale;
    bool inPanel;
    PixelRect covered;
  };
  // The scale applies to the panel's origin as well as to the quad: (300 + 100) × 0.5 = 200 and
  // (200 + 50) × 0.5 = 125, with a size of 100 × 50.
  const Case cases[] = {
      {"as laid out", 1, false, {100, 50, 300, 150}},
      {"scaled by half", 0.5f, false, {50, 25, 150, 75}},
      {"in a panel", 1, true, {400, 250, 600, 350}},
      {"in a panel, scaled by half", 0.5f, true, {200, 125, 300, 175}},
  };
  for (const Case& c : cases) {
    AutoPtr<Voxadel::IGrob> quad = Quad("Quad", {100, 50, 200, 100}, Colour(0.2f, 0.4f, 0.6f, 1));
    if (c.inPanel) panel->AddSubGrob(quad);
    windowManager->horizontalScale = windowManager->verticalScale = c.scale;
    Render::CFrameImage frame = Draw({quad}, ("GUIPlaced" + std::to_string(&c - cases) + ".png").c_str());
    ExpectRect(frame, c.covered, kBlueish, kBlack, c.what);
    // Leaves the panel without this quad before the next case loads its own.
    if (c.inPanel) panel->RemoveSubGrob(quad);
  }
}

// More quads than one lock of the buffers holds: every one is drawn.
TEST_F(GUIDrawingTest, OneBatchOfFourThousandQuadsDrawsThemAll) {
  // The grid takes 80 × 12 = 960 by 50 × 15 = 750 pixels, so every cell lies inside the 1024 × 768
  // frame.
  constexpr int kColumns = 80, kRows = 50, kWidth = 12, kHeight = 15;
  // Two pixels less each way leave a black gap between neighbours.
  Write("Dat/Cell.Grob.qxx", RepresentationGrob({0, 0, kWidth - 2, kHeight - 2}, Colour(0.2f, 0.4f, 0.6f, 1)));
  std::vector<AutoPtr<Voxadel::IGrob>> cells;
  std::vector<Voxadel::IGrob*> order;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      // cells owns the grobs; order holds plain pointers to them for Draw, so cells must outlive
      // that call.
      cells.push_back(Load("Dat/Cell.Grob.qxx"));
      cells.back()->SetProperty("p3Position", Math::CPoint3f{float(column * kWidth), float(row * kHeight), 0});
      order.push_back(cells.back());
    }
  }
  Render::CFrameImage frame = Draw(order, "GUIFourThousand.png");
  EXPECT_EQ(batches.size(), 1u);
  int drawn = 0, gapsDrawn = 0;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const int x = column * kWidth, y = row * kHeight;
      drawn += At(frame, x + kWidth / 2, y + kHeight / 2) == kBlueish;
      // The last pixel of a cell's step, (11, 14) from its corner, lies in the gap, as the quad
      // ends at (9, 12).
      gapsDrawn += At(frame, x + kWidth - 1, y + kHeight - 1) != kBlack;
    }
  }
  EXPECT_EQ(drawn, kColumns * kRows);
  EXPECT_EQ(gapsDrawn, 0);
}
