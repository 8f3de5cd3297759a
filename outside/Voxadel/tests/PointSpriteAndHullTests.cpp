// Point sprites (counts, colours, material, growth without new buffers) and the box hull, whose
// owner refreshes the box inside "GetBoxHull".
#include <gtest/gtest.h>

#include "ConfigSystem.h"
#include "GrobTestSupport.h"
#include "RecordingRenderSystem.h"
#include "Voxadel/IBoxHull.h"
#include "Voxadel/Point3Vector.h"

using namespace Varnoth;
using Voxadel::CPoint3Vector;
using namespace recording;

// Runs sprites and hulls without a real renderer. The fixture publishes a recording render system
// in the kernel's configuration, the sprites make their buffers on it, and a test then reads back
// the vertices that each recorded draw names. Set-up and tear-down nest: the property goes in
// after the base set-up and comes out before the base tear-down. The hull test instead hooks a
// listener to the hull's notifier, which replaces the box while GetBox is still running.
class PointSpriteTest : public GrobTest {
protected:
  void SetUp() override {
    GrobTest::SetUp();
    render = Made<recording::CRenderSystem>();
    kernel.GetConfigSystem()->AddPropertyObject("RenderSystem.renderSystem", render->GetInterface(ICommon::iid));
  }
  void TearDown() override {
    kernel.GetConfigSystem()->RemoveProperty("RenderSystem.renderSystem");
    GrobTest::TearDown();
  }
  // A fresh rasterizer for each call, so the list holds this draw alone and a test may compare two
  // calls.
  std::vector<Draw> DrawOnce(Render::IRenderSystemClient* client) {
    CRasterizer rasterizer;
    DrawClient(client, rasterizer);
    return rasterizer.draws;
  }

  AutoPtr<recording::CRenderSystem> render;
};

namespace {

struct Sprite {
  Math::CPoint3f position;
  ULong color;
  bool operator==(const Sprite&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Sprite& s) {
  // std::hex stays set on a stream, so std::dec puts it back before later numbers are printed.
  return out << "(" << s.position.x << ", " << s.position.y << ", " << s.position.z << " #" << std::hex << s.color
             << std::dec << ")";
}

// The sprites a draw reads: the vertex named by each index, position and colour as the buffer has them.
std::vector<Sprite> SpritesDrawn(const Draw& draw) {
  const CBuffer& vertices = *draw.streams->streams.at(0);
  std::vector<Sprite> sprites;
  // In a point list one primitive is one index, so the primitive count serves as the index count.
  for (ULong i = draw.startIndex; i < draw.startIndex + draw.primitives; ++i) {
    const ULong v = draw.indices->At<std::uint16_t>(i, 0);
    // The position's three floats fill bytes 0 to 11 of a vertex, so its colour starts at byte 12;
    // with four bytes of colour that makes the stride of 16 the test below expects.
    sprites.push_back({vertices.At<Math::CPoint3f>(v, 0), vertices.At<ULong>(v, 12)});
  }
  return sprites;
}

}  // namespace

TEST_F(PointSpriteTest, EveryPointIsDrawnWithItsColourAsOnePointOfTheList) {
  AutoPtr<recording::CMaterial> halo = Made<recording::CMaterial>();
  AutoPtr<CPoint3Vector> points = Made<CPoint3Vector>();
  EXPECT_EQ(points->GetNumSubObjects(nullptr), 0u);  // nothing to draw yet
  points->SetMaterial(halo);
  points->SetNumPoints(3);
  points->SetPoint(0, {1, 2, 3});
  points->SetPoint(2, {-1, 0, 4});
  points->SetColor(0, 0xDD00FF00u);
  points->CreateRenderBuffers();

  std::vector<Draw> draws = DrawOnce(points);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].type, ULong(Render::ePointList));
  EXPECT_EQ(draws[0].material, halo.Get());
  EXPECT_EQ(points->GetPointMaterial(), halo.Get());
  const CBuffer& vertices = *draws[0].streams->streams.at(0);
  EXPECT_EQ(vertices.layout.stride, 16u);
  // Point 1 was never set and point 2 got no colour: the defaults are the origin and opaque white.
  EXPECT_EQ(SpritesDrawn(draws[0]),
            (std::vector<Sprite>{{{1, 2, 3}, 0xDD00FF00u}, {{0, 0, 0}, 0xFFFFFFFFu}, {{-1, 0, 4}, 0xFFFFFFFFu}}));

  // More points, a moved one and a new colour show at the next draw, without another call.
  points->SetNumPoints(5);
  points->SetPoint(4, {0, 0, 9});
  points->SetPoint(0, {1, 1, 1});
  points->SetColor(1, 0xFFFF0000u);
  draws = DrawOnce(points);
  // The vertex buffer was made for three points and now five are drawn; a refused lock would mean
  // the draw asked for more than a buffer holds.
  EXPECT_EQ(render->RefusedLocks(), 0);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(points->GetNumPoints(), 5u);
  EXPECT_EQ(SpritesDrawn(draws[0]), (std::vector<Sprite>{{{1, 1, 1}, 0xDD00FF00u},
                                                         {{0, 0, 0}, 0xFFFF0000u},
                                                         {{-1, 0, 4}, 0xFFFFFFFFu},
                                                         {{0, 0, 0}, 0xFFFFFFFFu},
                                                         {{0, 0, 9}, 0xFFFFFFFFu}}));

  // Shrinking cuts the draw to the first two points and leaves their colours alone: point 1 keeps
  // the red it was given above.
  points->SetNumPoints(2);
  draws = DrawOnce(points);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].primitives, 2u);
  EXPECT_EQ(points->GetColor(1), 0xFFFF0000u);
}

TEST_F(PointSpriteTest, ACopyKeepsItsOwnPoints) {
  AutoPtr<CPoint3Vector> points = Made<CPoint3Vector>();
  points->SetNumPoints(2);
  points->SetPoint(1, {4, 5, 6});
  AutoPtr<CPoint3Vector> copy = Made<CPoint3Vector>(*points);
  copy->SetPoint(1, {0, 0, 0});
  copy->SetColor(0, 0xFF00FF00u);
  EXPECT_EQ(points->GetPoint(1), (Math::CPoint3f{4, 5, 6}));
  EXPECT_EQ(points->GetColor(0), 0xFFFFFFFFu);
  // The copy is drawn first on purpose: if the two shared buffers, its changed point and colour
  // would turn up in the original's draw. CreateRenderBuffers is called on neither, so drawing
  // alone has to be enough.
  ASSERT_EQ(DrawOnce(copy).size(), 1u);
  EXPECT_EQ(SpritesDrawn(DrawOnce(points)[0]), (std::vector<Sprite>{{{0, 0, 0}, 0xFFFFFFFFu}, {{4, 5, 6}, 0xFFFFFFFFu}}));
}

// A 16-bit index names vertices 0 to 0xFFFF, so 0x10000 points is the largest count accepted. One
// more is an error that gives the number, and the old count stands.
TEST_F(PointSpriteTest, MorePointsThanSixteenBitIndicesNameAreRefused) {
  AutoPtr<CPoint3Vector> points = Made<CPoint3Vector>();
  points->SetNumPoints(0x10000);
  EXPECT_NE(ErrorOf([&] { points->SetNumPoints(0x10001); }).find("65537 points"), std::string::npos);
  EXPECT_EQ(points->GetNumPoints(), 0x10000u);
}

namespace {

// The hull's owner: it refreshes the box inside "GetBoxHull", as a curve does when its box is stale.
class CBoxOwner : public Core::CBaseNotifyListener {
public:
  const char* GetName() override { return "BoxOwner"; }
  ListenerRetInfo Notify(const FastString& key, Core::INotifier*, Core::CNotificationInfo*) override {
    if (!(key == FastString(Voxadel::kGetBoxHullSlot))) return eContinue;
    ++asked;
    // Inside the notification GetBox must not notify again, or this listener would call itself
    // without end.
    if (readInside) {
      Math::CPoint3f min, max;
      hull->GetBox(min, max);  // reads what stands, without asking again
      readInsideMin = min;
    }
    hull->SetBox(fresh.min, fresh.max);
    return eContinue;
  }

  // Not owned, and used without a check: it must be set before the listener is added, and the hull
  // must outlive it.
  Voxadel::IBoxHull* hull = nullptr;
  Math::CAABBox fresh{{-1, -2, -3}, {1, 2, 3}};
  bool readInside = false;
  Math::CPoint3f readInsideMin;
  int asked = 0;
};

}  // namespace

class BoxHullTest : public GrobTest {};

TEST_F(BoxHullTest, TheBoxAListenerSetsInsideGetBoxHullIsWhatTheReaderGets) {
  AutoPtr<Voxadel::IBoxHull> hull = kernel.CreateObject(300110);
  ASSERT_NE(hull.Get(), nullptr);
  AutoPtr<Voxadel::IHull> asHull(hull);
  ASSERT_NE(asHull.Get(), nullptr);
  EXPECT_EQ(asHull->GetHullKind(), Voxadel::IBoxHull::iid);
  // Going from the general interface back to the box interface must give the same pointer, since
  // the kind reported above tells a caller which one to ask for.
  EXPECT_EQ(AutoPtr<Voxadel::IBoxHull>(asHull).Get(), hull.Get());
  EXPECT_NE(AutoPtr<Voxadel::IBoxHull>(kernel.CreateObject("Voxadel::CBoxHull")).Get(), nullptr);

  Math::CPoint3f min, max;
  hull->GetBox(min, max);  // never set: empty
  EXPECT_FALSE(Math::CAABBox(min, max).IsValid());

  hull->SetBox({0, 0, 0}, {5, 5, 5});  // stale: the owner replaces it when asked
  AutoPtr<CBoxOwner> owner = Made<CBoxOwner>();
  owner->hull = hull;
  owner->readInside = true;
  ULong handle = NotifierOf(hull)->AddListener(Voxadel::kGetBoxHullSlot, owner, Core::INotifier::eDefaultPriority);
  hull->GetBox(min, max);
  EXPECT_EQ(owner->asked, 1);
  EXPECT_EQ(Math::CAABBox(min, max), owner->fresh);
  // The inner read saw the stale box, whose minimum is the origin, while the outer read got the
  // fresh one.
  EXPECT_EQ(owner->readInsideMin, (Math::CPoint3f{0, 0, 0}));

  owner->fresh = {{2, 2, 2}, {3, 3, 3}};
  hull->GetBox(min, max);
  EXPECT_EQ(owner->asked, 2);  // asked before every read
  EXPECT_EQ(Math::CAABBox(min, max), owner->fresh);
  // Removed while both objects exist: the owner is declared after the hull and so is destroyed
  // before it.
  NotifierOf(hull)->RemoveListener(handle);
}
