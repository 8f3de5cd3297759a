// The mold as a scene object: drawn through its line collection, rebuilt only after SetDirty,
// boxed by its hull, picked as one object wherever its section curves are hit, its mouse events
// handed to the collection's handler, and the collection's selection notifications passed on after
// the mold's own list is current.
//
// The camera looks down the small torso's axis from above, orthographically, so that its four
// rings lie over one another on the screen: a pixel on one ring is on every ring.
#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "Math/Camera.h"
#include "Mirevo/ViewportCamera.h"
#include "Mirevo/ViewportEvent3D.h"
#include "MoldFixture.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/SimpleMesh.h"

namespace {

using namespace GarmentTesting;
using Math::CPoint2f;
using Math::CPoint3f;
using Mirevo::HitList;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::SizeIs;

// What the mold's listeners hear, with the mold's selected-sections list as it is at that moment.
class CHeard : public CObject<CBaseObject, Mirevo::INotifyGenerator> {
public:
  // Keeps a plain reference, so a listener has to be made for a mold that exists and must not be
  // notified once that mold is gone.
  explicit CHeard(Mirevo::CMold& mold) : m_mold(mold) {}
  const char* GetName() override { return "Heard"; }
  void ConnectObject(INotifyGenerator*) override {}
  void DisconnectObject(INotifyGenerator*) override {}
  void SendNotification(const char*, Mirevo::CNotificationParameters*) override {}
  void GetNotification(const char* name, Mirevo::CNotificationParameters*) override {
    // The list is copied into the entry, so each entry shows what a listener would have read at
    // that moment. A list updated only after the notification would show up here as the old
    // selection.
    heard.emplace_back(name, m_mold.SelectedSections());
  }

  // One entry per notification, in order of arrival: the name, then the selected sections as they
  // were.
  std::vector<std::pair<std::string, std::vector<std::uint32_t>>> heard;

private:
  // Takes no count and does not keep the mold alive.
  Mirevo::CMold& m_mold;
};

class MoldSceneTest : public MoldTest {
protected:
  void SetUp() override {
    MoldTest::SetUp();
    // An orthographic window of 120 by 120 world units around the axis. World x and z alone decide
    // the pixel, so points that differ only in y fall on the same one.
    camera.SetProjectionType(Math::Ortho);
    camera.SetProjection(-60, 60, -60, 60, 1, 500);
    // The eye is at y = 300, so the depth range 1 to 500 covers y from 299 down to -200, and the
    // top ring at y = 120 lies 180 away. Up is z because the view direction runs along y.
    camera.LookAt({0, 300, 0}, {0, 0, 0}, {0, 0, 1});
    press.state = Varnoth::Tactor::eStateStartPress;
  }
  void TearDown() override {
    // The listener refers to the mold, so it is let go before the base fixture takes its own
    // objects down.
    heard = nullptr;
    MoldTest::TearDown();
  }

  void LoadSmallTorso() { ASSERT_TRUE(Load(Write(SmallTorso()))); }
  // Recording starts here: what the mold sent earlier is not in the list. Tests place this call
  // after the load, click or draw whose notifications they want left out.
  void Listen() {
    heard = new CHeard(Concrete());
    heard->Release();  // the creator's count; the AutoPtr keeps its own
    Generator(mold)->ConnectObject(heard);
  }
  // The names alone, for tests that do not look at the selection. Needs Listen first, as heard is
  // null until then.
  std::vector<std::string> HeardNames() const {
    std::vector<std::string> names;
    for (const auto& entry : heard->heard) names.push_back(entry.first);
    return names;
  }

  template <class I>
  static I* As(ICommon* object) {
    // A null object gives null, so the result of Draw can be passed straight in even when the mold
    // has nothing to draw.
    return object != nullptr ? static_cast<I*>(object->GetInterface(I::iid)) : nullptr;
  }
  static Mirevo::INotifyGenerator* Generator(ICommon* object) { return As<Mirevo::INotifyGenerator>(object); }

  // The client the mold hands the renderer, as a draw asks for it.
  Render::IRenderSystemClient* Draw() {
    auto* client = As<Render::IRenderSystemClient>(mold);
    EXPECT_EQ(client->GetNumSubObjects(nullptr), 1u);
    // Starts as null so that a mold that hands out nothing is seen as null by the caller. The
    // count asked for above is 1 even before a load; only the client itself is missing then.
    Render::IRenderSystemClient* sub = nullptr;
    Math::CTransformf transform = Math::CTransformf::Identity();
    client->GetSubObject(0, sub, transform);
    EXPECT_EQ(transform, Math::CTransformf::Identity());
    return sub;
  }
  // The collection's line mesh as the last build left it.
  Math::CAABBox DrawnBox() {
    // Counts as a draw, so it uses up a pending rebuild. Needs a loaded mold, since before a load
    // Draw answers null and there is no collection to ask for its mesh.
    Render::IRenderSystemClient* lines = Draw();
    EXPECT_NE(lines, nullptr);
    Render::IRenderSystemClient* mesh = nullptr;
    Math::CTransformf transform = Math::CTransformf::Identity();
    lines->GetSubObject(0, mesh, transform);
    auto* simple = dynamic_cast<Voxadel::CSimpleMesh*>(mesh);
    EXPECT_NE(simple, nullptr);
    return simple != nullptr ? simple->GetBoundingBox() : Math::CAABBox();
  }
  // Moves the section's first point to (0, y, 30) without calling SetDirty, so tests decide
  // themselves whether the mold is told. A y far outside the torso, such as -500, becomes the edge
  // of the box and shows whether the mesh was built after the move.
  void MovePoint(std::uint16_t section, float y) { mold->GetSection(section)->SetPoint(0, 0, y, 30); }

  // The event of a pixel at the screen position of a world point.
  Mirevo::ViewportEvent3D EventAt(const CPoint3f& world, std::uint16_t keys = 0) {
    // The event points at the fixture's press and camera instead of owning them, so it is usable
    // only while the fixture lives.
    Mirevo::ViewportEvent3D event;
    event.type = Mirevo::eEventFire;
    event.event = &press;
    event.keyFlags = keys;
    event.camera = &camera;
    // The pixel has to be known before the ray, which is computed from it. Position and ray then
    // describe the same spot for both the pick and the press.
    camera.GetProjectedPoint(world, event.position);
    camera.CalcPixelRay(event.position, event.rayOrigin, event.rayDirection);
    return event;
  }
  bool Pick(Mirevo::IIntersectable& target, HitList& hits, Mirevo::ViewportEvent3D& event) {
    return target.IntersectRay(hits, event.rayOrigin, event.rayDirection, event.position, &event);
  }
  // A click as the viewport makes it: the pick, then the press to the picked object's handler.
  void Click(const CPoint3f& world, std::uint16_t keys = 0) {
    Mirevo::ViewportEvent3D event = EventAt(world, keys);
    HitList hits;
    // A failed ASSERT leaves only this function: the press is skipped, but the calling test runs
    // on to its own checks.
    ASSERT_TRUE(Pick(*As<Mirevo::IIntersectable>(mold), hits, event));
    Handler()->NotifyEvent(&event);
  }
  AutoPtr<Mirevo::I3DEventHandler> Handler() { return As<Mirevo::ISensitive>(mold)->GetHandler(); }

  // On the top ring (section 3) and, seen from above, on every torso ring; on the left arm only;
  // on nothing.
  const CPoint3f onTheRings{15, 120, 15};
  // Away from the torso rings in x and z, so a pick here meets the arm's curve, section 4, and
  // none of the rings.
  const CPoint3f onTheLeftArm{-36, 100, 3};
  // On the axis, inside the rings as seen from above. It misses because the curves are picked and
  // not the area they enclose.
  const CPoint3f onNothing{0, 120, 0};

  Mirevo::CViewportCamera camera;
  // Shared by the events EventAt makes; a change to its state reaches those already made.
  Varnoth::Tactor::LogicEvent press;
  AutoPtr<CHeard> heard;
};

// ------------------------------------------------------------------------------------------------
// Picks.

TEST_F(MoldSceneTest, SeveralCurvesUnderTheRayGiveOneHitForTheMoldAtTheCollectionsFirstDistance) {
  LoadSmallTorso();
  Mirevo::ViewportEvent3D event = EventAt(onTheRings);
  auto* collection = As<Mirevo::IIntersectable>(Draw());
  ASSERT_NE(collection, nullptr);
  // The collection is asked first with the same event, which gives the distance the mold's single
  // hit is compared with.
  HitList collectionHits;
  ASSERT_TRUE(Pick(*collection, collectionHits, event));

  // Starting with one entry shows that the pick appends: the list ends with two hits, the old one
  // at 7 still in front, although the ray meets four rings.
  HitList hits(1);  // a hit the pick must keep
  hits.front().distance = 7.0f;
  EXPECT_TRUE(Pick(*As<Mirevo::IIntersectable>(mold), hits, event));

  ASSERT_THAT(hits, SizeIs(2));
  EXPECT_EQ(hits[0].distance, 7.0f);
  EXPECT_EQ(hits[1].distance, collectionHits.front().distance);
  EXPECT_EQ(hits[1].object.Get(), As<Mirevo::ISensitive>(mold));
  EXPECT_EQ(hits[1].node, nullptr);
  EXPECT_THAT(hits[1].parameters, IsEmpty());
}

struct PickCase {
  const char* name;
  bool loaded;
  bool rectangle;  // else a ray
  CPoint3f at;     // the ray's point, or the rectangle's first corner
  CPoint3f to;     // the rectangle's second corner
  bool hit;
};
void PrintTo(const PickCase& c, std::ostream* out) { *out << c.name; }

class MoldPicks : public MoldSceneTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(MoldPicks, HitTheMoldAsOneObjectOrNothing) {
  const PickCase& c = GetParam();
  if (c.loaded) LoadSmallTorso();
  Mirevo::ViewportEvent3D event = EventAt(c.at);
  auto& pickable = *As<Mirevo::IIntersectable>(mold);
  HitList hits;
  // Both corners go through the camera to become screen positions, while the event handed over is
  // the first corner's. With x and z from 50 to 59 the rectangle lies in a corner of the window
  // clear of the mold.
  const bool hit = c.rectangle ? pickable.IntersectRectangle(hits, event.position, EventAt(c.to).position, &event)
                               : Pick(pickable, hits, event);
  EXPECT_EQ(hit, c.hit);
  // A miss must leave the list empty as well as answer false, also before a load, when there are
  // no curves to ask.
  ASSERT_THAT(hits, SizeIs(c.hit ? 1 : 0));
  if (c.hit) {
    EXPECT_EQ(hits[0].object.Get(), As<Mirevo::ISensitive>(mold));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Picks, MoldPicks,
    ::testing::Values(PickCase{"RayOnTheRings", true, false, {15, 120, 15}, {}, true},
                      PickCase{"RayOnOneArm", true, false, {-36, 100, 3}, {}, true},
                      PickCase{"RayOnNothing", true, false, {0, 120, 0}, {}, false},
                      PickCase{"RectangleOverEverything", true, true, {-59, 0, 59}, {59, 0, -59}, true},
                      PickCase{"RectangleOverNothing", true, true, {50, 0, 50}, {59, 0, 59}, false},
                      PickCase{"RayBeforeALoad", false, false, {15, 120, 15}, {}, false},
                      PickCase{"RectangleBeforeALoad", false, true, {-59, 0, 59}, {59, 0, -59}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------------
// Drawing: the line mesh is rebuilt at the first draw after SetDirty, announced as SetDirty said.

TEST_F(MoldSceneTest, BeforeALoadTheMoldHandsTheRendererNothing) {
  EXPECT_EQ(Draw(), nullptr);
  // Asking for a rebuild does not change the answer while nothing is loaded.
  mold->SetDirty(true);
  EXPECT_EQ(Draw(), nullptr);
}

TEST_F(MoldSceneTest, TheFirstDrawAfterALoadBuildsWithoutAnnouncing) {
  LoadSmallTorso();
  Listen();
  // The point moves after the load and without SetDirty. Seeing -500 in the box therefore proves
  // that the curves are read at the first draw and not during the load.
  MovePoint(0, -500);
  EXPECT_FLOAT_EQ(DrawnBox().min.y, -500.0f) << "a new mold draws its curves as they are";
  EXPECT_THAT(HeardNames(), IsEmpty());
}

struct DirtyCase {
  const char* name;
  // The last argument decides the announcement: {true, false} rebuilds quietly, {false, true}
  // announces once.
  std::vector<bool> calls;  // SetDirty's arguments, in order, before the next draw
  bool rebuilt;
  bool announced;
};
void PrintTo(const DirtyCase& c, std::ostream* out) { *out << c.name; }

class MoldRebuilds : public MoldSceneTest, public ::testing::WithParamInterface<DirtyCase> {};

TEST_P(MoldRebuilds, OnceAtTheNextDrawAndAnnouncedAsTheLastSetDirtySaid) {
  const DirtyCase& c = GetParam();
  LoadSmallTorso();
  // Uses up the build that a load leaves pending. Without this draw the NoSetDirty case would find
  // the moved point in the mesh and look rebuilt.
  DrawnBox();
  Listen();

  MovePoint(0, -500);
  for (bool announce : c.calls) mold->SetDirty(announce);
  EXPECT_EQ(DrawnBox().min.y == -500.0f, c.rebuilt);
  // Moved again with no SetDirty. The box must keep -500, or the loaded shape in the NoSetDirty
  // case, which shows that the first draw cleared the request.
  MovePoint(0, -900);
  EXPECT_NE(DrawnBox().min.y, -900.0f) << "a second draw builds nothing";

  // Compared as a whole list, so two SetDirty calls before one draw may not give two
  // announcements.
  EXPECT_EQ(HeardNames(), c.announced ? std::vector<std::string>{"UpdateMesh"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Orders, MoldRebuilds,
                         ::testing::Values(DirtyCase{"NoSetDirty", {}, false, false},
                                           DirtyCase{"Announced", {true}, true, true},
                                           DirtyCase{"Quiet", {false}, true, false},
                                           DirtyCase{"QuietThenAnnounced", {false, true}, true, true},
                                           DirtyCase{"AnnouncedThenQuiet", {true, false}, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------------
// The box and the hull.

TEST_F(MoldSceneTest, TheBoxHullAnswersOnlyItsOwnKindAndIsMeasuredWhenHandedOut) {
  LoadSmallTorso();
  auto& controller = *As<Voxadel::IPhysicController>(mold);
  AutoPtr<Voxadel::IHull> hull = controller.GetHullObject(Voxadel::IBoxHull::iid);
  ASSERT_NE(hull.Get(), nullptr);
  EXPECT_EQ(hull->GetHullKind(), Voxadel::IBoxHull::iid);
  AutoPtr<Voxadel::IBoxHull> box(hull);
  ASSERT_NE(box.Get(), nullptr);
  CPoint3f min, max;
  box->GetBox(min, max);
  // Copied by value, because the box is measured again on later calls and these numbers must stay
  // those of the loaded shape.
  const Math::CAABBox curves = *mold->GetBoundingBox();
  EXPECT_EQ(min, curves.min);
  EXPECT_EQ(max, curves.max);
  EXPECT_FLOAT_EQ(curves.max.y, 120.0f);

  // From here the curves reach y = 400 while the hull already handed out still says 120. Requests
  // for other kinds must answer null and leave that measure alone.
  MovePoint(3, 400);
  for (Varnoth::Long other : {Varnoth::Long(0), Voxadel::IHull::iid, Varnoth::Long(52)}) {
    EXPECT_EQ(controller.GetHullObject(other).Get(), nullptr) << other;
    box->GetBox(min, max);
    EXPECT_FLOAT_EQ(max.y, 120.0f) << "asked for kind " << other;
  }
  EXPECT_FLOAT_EQ(mold->GetBoundingBox()->max.y, 400.0f) << "measured afresh";
  // Asking for the box kind measures again, and the new size appears in the hull obtained at the
  // start: box goes from 120 to 400 without being fetched anew.
  EXPECT_NE(controller.GetHullObject(Voxadel::IBoxHull::iid).Get(), nullptr);
  box->GetBox(min, max);
  EXPECT_FLOAT_EQ(max.y, 400.0f);
}

TEST_F(MoldSceneTest, BeforeALoadTheHullIsEmptyAndTheBoxInvalid) {
  AutoPtr<Voxadel::IBoxHull> box(As<Voxadel::IPhysicController>(mold)->GetHullObject(Voxadel::IBoxHull::iid));
  ASSERT_NE(box.Get(), nullptr);
  CPoint3f min, max;
  box->GetBox(min, max);
  // An empty box has its minimum above its maximum, so a caller can tell it from a box of size
  // zero at the origin.
  EXPECT_GT(min.x, max.x);
  EXPECT_FALSE(mold->GetBoundingBox()->IsValid());
}

// ------------------------------------------------------------------------------------------------
// Selection: the collection's notifications reach the mold's listeners after its list is current.

TEST_F(MoldSceneTest, AClickSelectsTheNearestSectionAndTheListenersHearItWithTheListCurrent) {
  LoadSmallTorso();
  Listen();
  // Four rings share this pixel. The top one, section 3, is nearest to the eye and is the one
  // selected.
  Click(onTheRings);
  // With shift the arm is added to the selection, so the second entry holds {3, 4} and the first
  // keeps its own copy {3}.
  Click(onTheLeftArm, Mirevo::kKeyFlagShift);

  using Heard = std::pair<std::string, std::vector<std::uint32_t>>;
  EXPECT_THAT(heard->heard, ElementsAre(Heard{"_LINE_SELECT_", {3}}, Heard{"_LINE_SELECT_", {3, 4}}));
  ASSERT_EQ(mold->GetNumSelectedSections(), 2);
  EXPECT_EQ(mold->GetSelectedSection(0), 3);
  EXPECT_EQ(mold->GetSelectedSection(1), 4);
}

TEST_F(MoldSceneTest, ClearSelectionEmptiesTheMoldsListBeforeTheListenersHearIt) {
  LoadSmallTorso();
  Click(onTheRings);
  ASSERT_EQ(mold->GetNumSelectedSections(), 1);
  // Connected after the click, so the two entries checked below both come from ClearSelection.
  Listen();

  mold->ClearSelection();

  ASSERT_THAT(heard->heard, SizeIs(2));
  EXPECT_THAT(heard->heard.back(), Pair("ClearSelection", IsEmpty()));
  // The clearing is heard twice, first as a line selection and then under its own name, and the
  // list is already empty at the first.
  EXPECT_THAT(heard->heard.front(), Pair("_LINE_SELECT_", IsEmpty()));
  EXPECT_EQ(mold->GetNumSelectedSections(), 0);
}

TEST_F(MoldSceneTest, PickAllSectionsLetsSwitchedOffSectionsBeSelected) {
  LoadSmallTorso();
  // Switches off section 3 alone and leaves the others on.
  for (std::uint16_t s = 0; s < mold->GetNumSections(); ++s) mold->GetSection(s)->SetState(s != 3);
  mold->SetPickAllSections(false);
  // With section 3 passed over, the next ring below it on the same pixel, section 2, is taken.
  Click(onTheRings);
  ASSERT_EQ(mold->GetNumSelectedSections(), 1);
  EXPECT_EQ(mold->GetSelectedSection(0), 2) << "section 3 is off";
  mold->SetPickAllSections(true);
  // A click without shift replaces the selection: section 2 goes, section 3 comes, and the count
  // stays 1.
  Click(onTheRings);
  ASSERT_EQ(mold->GetNumSelectedSections(), 1);
  EXPECT_EQ(mold->GetSelectedSection(0), 3);
}

// ------------------------------------------------------------------------------------------------
// The handler: what the viewport gives the mold's handler reaches the collection's.

struct HandlerCase {
  const char* name;
  bool loaded;
  void (*call)(Mirevo::I3DEventHandler&, Mirevo::ViewportEvent3D&);
  std::vector<std::uint32_t> selectedAfter;
  // Compared for the loaded cases only, since no listener is connected in the others.
  std::vector<std::string> heard;
};
void PrintTo(const HandlerCase& c, std::ostream* out) { *out << c.name; }

class MoldHandler : public MoldSceneTest, public ::testing::WithParamInterface<HandlerCase> {};

// Section 3 is selected by a click first; then the call, after a pick of the left arm.
TEST_P(MoldHandler, PassesEachCallToTheCollectionsHandler) {
  const HandlerCase& c = GetParam();
  if (c.loaded) {
    LoadSmallTorso();
    Click(onTheRings);
    // Follows the click, so the notification for section 3 is not counted among those of the call
    // under test.
    Listen();
  }
  AutoPtr<Mirevo::I3DEventHandler> handler = Handler();
  ASSERT_NE(handler.Get(), nullptr);
  EXPECT_NE(handler.Get(), As<Mirevo::I3DEventHandler>(mold)) << "the mold's own handler object";
  Mirevo::ViewportEvent3D event = EventAt(onTheLeftArm);
  HitList hits;
  // The answer is not checked, because the case without a load has nothing to hit. When loaded,
  // the pick comes before the call, in the order Click uses.
  Pick(*As<Mirevo::IIntersectable>(mold), hits, event);

  c.call(*handler, event);

  EXPECT_EQ(mold->GetNumSelectedSections(), c.selectedAfter.size());
  // Bounded by both counts, so a wrong number of sections is reported above without reading past
  // the end of either list.
  for (std::uint16_t i = 0; i < c.selectedAfter.size() && i < mold->GetNumSelectedSections(); ++i) {
    EXPECT_EQ(mold->GetSelectedSection(i), c.selectedAfter[i]);
  }
  if (c.loaded) {
    EXPECT_EQ(HeardNames(), c.heard);
  }
}

// Each loaded case starts with section 3 selected. The press carries no shift, so 4 replaces 3;
// gaining focus leaves 3 as it is; losing focus empties the list and sends the same two names as
// ClearSelection on the mold.
INSTANTIATE_TEST_SUITE_P(
    Calls, MoldHandler,
    ::testing::Values(
        HandlerCase{"PressSelects", true, [](Mirevo::I3DEventHandler& h, Mirevo::ViewportEvent3D& e) { h.NotifyEvent(&e); },
                    {4}, {"_LINE_SELECT_"}},
        HandlerCase{"FocusChangesNothing", true,
                    [](Mirevo::I3DEventHandler& h, Mirevo::ViewportEvent3D&) { h.AcquireFocus(Mirevo::eFocusPlain); },
                    {3}, {}},
        HandlerCase{"LosingFocusClears", true, [](Mirevo::I3DEventHandler& h, Mirevo::ViewportEvent3D&) { h.LoseFocus(); },
                    {}, {"_LINE_SELECT_", "ClearSelection"}},
        HandlerCase{"BeforeALoadNothingHappens", false,
                    [](Mirevo::I3DEventHandler& h, Mirevo::ViewportEvent3D& e) {
                      // The three calls in turn on a mold with no collection: they must return
                      // quietly and leave nothing selected.
                      h.AcquireFocus(Mirevo::eFocusPlain);
                      h.NotifyEvent(&e);
                      h.LoseFocus();
                    },
                    {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoldSceneTest, AHandlerKeptAfterTheMoldIsGonePassesNothingOn) {
  LoadSmallTorso();
  AutoPtr<Mirevo::I3DEventHandler> handler = Handler();
  // Made while the mold is there, but it points only at the fixture's camera and press, so it can
  // still be passed on afterwards.
  Mirevo::ViewportEvent3D event = EventAt(onTheRings);
  // Drops the test's hold on the mold while the handler keeps its own count. The calls below must
  // come back without reaching for the mold.
  mold = nullptr;
  handler->AcquireFocus(Mirevo::eFocusPlain);
  handler->NotifyEvent(&event);
  handler->LoseFocus();
  // The handler still answers for itself: its name and ID do not depend on the mold.
  EXPECT_STREQ(dynamic_cast<CBaseObject*>(handler.Get())->GetName(), "CMold3DEventHandler");
  EXPECT_EQ(handler->GetImplID(), 0xFFFFFFFFu);
}

TEST_F(MoldSceneTest, TheMoldIsMadeByItsIdAndNameNamesItselfAndAnswersItsInterfaces) {
  AutoPtr<Mirevo::IMold> byName(kernel.CreateObject("Mirevo::CMold"));
  ASSERT_NE(byName.Get(), nullptr);
  EXPECT_EQ(byName->GetImplID(), 309723u);
  EXPECT_EQ(mold->GetImplID(), 309723u);
  EXPECT_STREQ(Concrete().GetName(), "CMold");
  // Walks through the IDs listed under "None" to make sure that the mold's is not among them.
  for (AutoPtr<Core::CKernel::CImplIDIterator> ids = kernel.GetObjectsInCategory("None"); !ids->End(); ids->Next()) {
    EXPECT_NE(ids->GetCurrentImplID(), 309723u);
  }
  // An ID the mold does not know gives null instead of some other interface.
  EXPECT_EQ(mold->GetInterface(999999), nullptr);
  for (Varnoth::Long iid : {Mirevo::IMold::iid, Varnoth::Long(52), Voxadel::IPhysicController::iid,
                            Mirevo::ISensitive::iid, Mirevo::IIntersectable::iid, Mirevo::INotifyGenerator::iid}) {
    EXPECT_NE(mold->GetInterface(iid), nullptr) << iid;
  }
}

}  // namespace
