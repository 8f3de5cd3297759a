// The scene graph: nodes made by the kernel, a tree of them placing their contents, bounding them,
// finding their viewport through the root, drawing their children and contents, and letting go of
// the children they no longer hold.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MathTestSupport.h"
#include "Math/Inverse.h"
#include "Math/PointOps.h"
#include "Math/Rotation.h"
#include "Math/TransformOps.h"
#include "Mirevo/I3DEventHandler.h"
#include "Mirevo/ViewportCamera.h"
#include "Mirevo/ViewportEvent3D.h"
#include "SceneGraphFixtures.h"
#include "SceneViews.h"
#include "SimpleMeshesTestSupport.h"

namespace {

using namespace SceneGraphTesting;
using Math::CTransformf;
using Math::Testing::ExpectNear;
using Math::Testing::Rows3;
using Mirevo::ISceneGraphNode;

constexpr ULong kSceneGraphNode = 692383;

class SceneGraphTest : public ::testing::Test {
protected:
  void SetUp() override {
    kernel.Init();
    SimpleMeshesTesting::RegisterViewportClasses(kernel);
  }
  void TearDown() override { kernel.Shutdown(); }

  AutoPtr<ISceneGraphNode> NewNode() {
    AutoPtr<ISceneGraphNode> node = kernel.CreateObject(kSceneGraphNode);
    EXPECT_NE(node, nullptr);
    return node;
  }
  AutoPtr<ISceneGraphNode> NewChildOf(ISceneGraphNode* parent, const CTransformf& local = CTransformf::Identity()) {
    AutoPtr<ISceneGraphNode> child = NewNode();
    child->SetTransform(local);
    parent->AddChild(child);
    return child;
  }

  Core::CKernel& kernel = Core::CKernel::GetInstance();
};

TEST_F(SceneGraphTest, IsMadeByItsClassIdAndNameAndAnswersItsFourInterfaces) {
  AutoPtr<ICommon> node = kernel.CreateObject("Mirevo::CSceneGraphNode");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetImplID(), kSceneGraphNode);
  EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(node.Get())->GetName(), "CSceneGraphNode");
  for (Long iid : {ISceneGraphNode::iid, Render::IRenderSystemClient::iid, Mirevo::ISensitive::iid,
                   Mirevo::IIntersectable::iid})
    EXPECT_NE(node->GetInterface(iid), nullptr) << iid;
}

TEST_F(SceneGraphTest, GivesItsOwnHandlerUnlessLocked) {
  AutoPtr<Mirevo::ISensitive> node = NewNode();
  AutoPtr<Mirevo::I3DEventHandler> handler = node->GetHandler();
  ASSERT_NE(handler, nullptr);
  EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(handler.Get())->GetName(), "CSceneGraphEventHandler");
  EXPECT_EQ(handler->GetImplID(), static_cast<ULong>(-1));

  node->LockSensitive();
  EXPECT_EQ(node->GetHandler(), nullptr);
  node->UnLockSensitive();
  EXPECT_EQ(node->GetHandler(), handler);
}

// Root, child and grandchild: points of the grandchild go through its transform, then its parent's,
// then the root's.
TEST_F(SceneGraphTest, WorldTransformTwoLevelsDeepIsTheLocalOneThenEachParentsInTurn) {
  AutoPtr<ISceneGraphNode> root = NewNode();
  root->SetTransform({Math::CMatrix3f::Identity(), {10, 0, 0}});
  // A quarter turn about z: (x, y, z) goes to (-y, x, z).
  AutoPtr<ISceneGraphNode> child = NewChildOf(root, {Rows3({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}), {1, 2, 3}});
  // A quarter turn about x with a scale of 2.
  AutoPtr<ISceneGraphNode> grandchild = NewChildOf(child, {Rows3({2, 0, 0}, {0, 0, 2}, {0, -2, 0}), {4, 5, 6}});

  // R = L.R x W.R; t = (4, 5, 6) x W.R + W.t = (-5, 4, 6) + (11, 2, 3).
  const CTransformf expected{Rows3({0, 2, 0}, {0, 0, 2}, {2, 0, 0}), {6, 6, 9}};
  ExpectNear(*grandchild->GetWorldTransform(), expected, 1e-6f);
  ExpectNear(*child->GetWorldTransform(), CTransformf{Rows3({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}), {11, 2, 3}}, 1e-6f);
  // (1, 0, 0) walked up by hand: (6, 5, 6) in the child, (-4, 8, 9) in the root, (6, 8, 9) in the world.
  ExpectNear(Math::TransformPoint(expected, CPoint3f{1, 0, 0}), CPoint3f{6, 8, 9}, 1e-6f);

  // Recomputed on every call: a parent moved since moves the child.
  root->SetTransform(CTransformf::Identity());
  EXPECT_EQ(grandchild->GetWorldTransform()->translation, (CPoint3f{-4, 6, 9}));
}

TEST_F(SceneGraphTest, BoundingBoxIsTheHullBoxPlacedByTheNodeWithTheChildrensBoxesMerged) {
  AutoPtr<ISceneGraphNode> node = NewNode();
  CAABBox box;
  node->GetBoundingBox(box);
  EXPECT_FALSE(box.IsValid());
  EXPECT_EQ(box, CAABBox());  // empty: +3.4028235e38 and -3.4028235e38

  AutoPtr<CHullContent> content = Made<CHullContent>();
  content->hull->box = CAABBox({-1, -2, -3}, {1, 2, 3});
  node->SetTransform({Rows3({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}), {10, 0, 0}});
  node->SetContent(content);
  node->GetBoundingBox(box);
  EXPECT_EQ(box, CAABBox({8, -1, -3}, {12, 1, 3}));

  // Children's boxes come as the children give them, in the frame their own transform reaches.
  AutoPtr<ISceneGraphNode> child = NewChildOf(node, {Math::CMatrix3f::Identity(), {0, 5, 0}});
  AutoPtr<CHullContent> childContent = Made<CHullContent>();
  childContent->hull->box = CAABBox({0, 0, 0}, {1, 1, 20});
  child->SetContent(childContent);
  NewChildOf(node);  // empty: adds nothing
  node->GetBoundingBox(box);
  EXPECT_EQ(box, CAABBox({0, -1, -3}, {12, 6, 20}));

  // The hull is read again each time: its owner may have moved it.
  content->hull->box = CAABBox({0, 0, 0}, {0, 0, 0});
  childContent->hull = nullptr;  // a content without a box hull keeps the box it had
  node->GetBoundingBox(box);
  EXPECT_EQ(box, CAABBox({0, 0, 0}, {10, 6, 20}));
}

TEST_F(SceneGraphTest, SetContentTellsTheContentItsNodeAndStartsFromTheNewContentsBox) {
  AutoPtr<ISceneGraphNode> node = NewNode();
  AutoPtr<COwnedContent> owned = Made<COwnedContent>();
  node->SetContent(owned);
  EXPECT_EQ(owned->owner, node.Get());
  EXPECT_EQ(node->GetContent(), static_cast<Render::IRenderSystemClient*>(owned.Get()));

  AutoPtr<CHullContent> hulled = Made<CHullContent>();
  hulled->hull->box = CAABBox({1, 1, 1}, {2, 2, 2});
  node->SetContent(hulled);
  CAABBox box;
  node->GetBoundingBox(box);
  EXPECT_EQ(box, CAABBox({1, 1, 1}, {2, 2, 2}));

  // A content without a hull leaves no box of the one before.
  node->SetContent(Made<CPlainContent>().Get());
  node->GetBoundingBox(box);
  EXPECT_FALSE(box.IsValid());
  node->SetContent(nullptr);
  EXPECT_EQ(node->GetContent(), nullptr);
}

TEST_F(SceneGraphTest, DeepNodesFindTheRootsViewportAndRemovalsClearItsSelection) {
  AutoPtr<CRecordingViewport> viewport = Made<CRecordingViewport>();
  AutoPtr<ISceneGraphNode> root = NewNode();
  AutoPtr<ISceneGraphNode> child = NewChildOf(root);
  AutoPtr<ISceneGraphNode> grandchild = NewChildOf(child);
  EXPECT_EQ(grandchild->GetViewport(), nullptr);
  root->SetViewport(viewport);
  EXPECT_EQ(grandchild->GetViewport(), viewport.Get());

  AutoPtr<ISceneGraphNode> stranger = NewNode();
  EXPECT_FALSE(child->RemoveChild(stranger));
  EXPECT_FALSE(root->RemoveChild(grandchild));  // not its own child
  EXPECT_EQ(viewport->clears, 0);

  EXPECT_TRUE(child->RemoveChild(grandchild));
  EXPECT_EQ(viewport->clears, 1);
  EXPECT_EQ(child->GetNumChildren(), 0u);

  NewChildOf(child);
  NewChildOf(child);
  child->RemoveAllChildren();
  EXPECT_EQ(viewport->clears, 2);
  EXPECT_EQ(child->GetNumChildren(), 0u);

  // Without a viewport nothing is cleared, and nothing breaks.
  AutoPtr<ISceneGraphNode> loose = NewNode();
  AutoPtr<ISceneGraphNode> leaf = NewChildOf(loose);
  EXPECT_TRUE(loose->RemoveChild(leaf));
  loose->RemoveAllChildren();
  EXPECT_EQ(viewport->clears, 2);
}

// A child held elsewhere must not keep pointing at a parent that let it go or no longer exists.
TEST_F(SceneGraphTest, ChildrenLetGoLoseTheirParent) {
  AutoPtr<CRecordingViewport> viewport = Made<CRecordingViewport>();
  const CTransformf moved{Math::CMatrix3f::Identity(), {0, 7, 0}};
  const CTransformf childLocal{Math::CMatrix3f::Identity(), {1, 0, 0}};

  struct Case {
    const char* name;
    void (*letGo)(AutoPtr<ISceneGraphNode>& parent, ISceneGraphNode* child);
  };
  const Case cases[] = {
      {"RemoveChild", [](AutoPtr<ISceneGraphNode>& parent, ISceneGraphNode* child) { parent->RemoveChild(child); }},
      {"RemoveAllChildren", [](AutoPtr<ISceneGraphNode>& parent, ISceneGraphNode*) { parent->RemoveAllChildren(); }},
      {"SetChild over it", [](AutoPtr<ISceneGraphNode>& parent, ISceneGraphNode*) {
         AutoPtr<ISceneGraphNode> other = Core::CreateObjectByImplID(kSceneGraphNode);
         parent->SetChild(0, other);
       }},
      {"the parent's end", [](AutoPtr<ISceneGraphNode>& parent, ISceneGraphNode*) { parent = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoPtr<ISceneGraphNode> parent = NewNode();
    parent->SetTransform(moved);
    parent->SetViewport(viewport);
    AutoPtr<ISceneGraphNode> child = NewChildOf(parent, childLocal);
    ASSERT_EQ(child->GetParent(), parent.Get());

    c.letGo(parent, child);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(child->GetViewport(), nullptr);
    EXPECT_EQ(*child->GetWorldTransform(), childLocal);
  }
}

TEST_F(SceneGraphTest, AChildThatMovedOnKeepsItsNewParent) {
  AutoPtr<ISceneGraphNode> first = NewNode();
  AutoPtr<ISceneGraphNode> second = NewNode();
  AutoPtr<ISceneGraphNode> child = NewChildOf(first);
  second->AddChild(child);
  EXPECT_TRUE(first->RemoveChild(child));
  EXPECT_EQ(child->GetParent(), second.Get());
  first = nullptr;
  EXPECT_EQ(child->GetParent(), second.Get());

  // Added twice, removed once: still a child.
  second->AddChild(child);
  EXPECT_TRUE(second->RemoveChild(child));
  EXPECT_EQ(second->GetNumChildren(), 1u);
  EXPECT_EQ(child->GetParent(), second.Get());
}

TEST_F(SceneGraphTest, IndexesOutOfRangeGiveNothingAndChangeNothing) {
  AutoPtr<ISceneGraphNode> parent = NewNode();
  AutoPtr<ISceneGraphNode> first = NewChildOf(parent);
  AutoPtr<ISceneGraphNode> second = NewChildOf(parent);
  AutoPtr<ISceneGraphNode> other = NewNode();

  for (ULong index : {2u, 3u, 1000000u, static_cast<ULong>(-1)}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(parent->GetChild(index), nullptr);
    parent->SetChild(index, other);
    EXPECT_EQ(parent->GetNumChildren(), 2u);
    EXPECT_EQ(other->GetParent(), nullptr);
  }
  EXPECT_EQ(parent->GetChild(0), first.Get());
  EXPECT_EQ(parent->GetChild(1), second.Get());

  // In range, the new child takes the place and the parent.
  parent->SetChild(1, other);
  EXPECT_EQ(parent->GetChild(1), other.Get());
  EXPECT_EQ(other->GetParent(), parent.Get());
  EXPECT_EQ(second->GetParent(), nullptr);

  // A null child is no child.
  parent->AddChild(nullptr);
  parent->SetChild(0, nullptr);
  EXPECT_EQ(parent->GetNumChildren(), 2u);
  EXPECT_EQ(parent->GetChild(0), first.Get());
}

// Drawn, a node's sub-objects are its children then its content, all placed by its local transform.
TEST_F(SceneGraphTest, DrawsItsChildrenThenItsContentUnderItsLocalTransform) {
  const CTransformf local{Rows3({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}), {1, 2, 3}};
  AutoPtr<Render::IRenderSystemClient> node = NewNode();
  AutoPtr<ISceneGraphNode> asNode = node;
  asNode->SetTransform(local);
  EXPECT_EQ(node->GetNumSubObjects(nullptr), 0u);
  EXPECT_EQ(node->GetMaterial(), nullptr);
  EXPECT_EQ(node->GetLocalMatrix(), nullptr);

  AutoPtr<Render::IRenderSystemClient> first = NewChildOf(asNode);
  AutoPtr<Render::IRenderSystemClient> second = NewChildOf(asNode);
  EXPECT_EQ(node->GetNumSubObjects(nullptr), 2u);
  Render::IRenderSystemClient* sentinel = first;
  Render::IRenderSystemClient* client = sentinel;
  CTransformf transform = CTransformf::Identity();
  node->GetSubObject(2, client, transform);  // no content: the client is left alone
  EXPECT_EQ(client, sentinel);

  AutoPtr<CPlainContent> content = Made<CPlainContent>();
  asNode->SetContent(content);
  ASSERT_EQ(node->GetNumSubObjects(nullptr), 3u);
  Render::IRenderSystemClient* expected[] = {first, second, content};
  for (ULong i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    client = nullptr;
    transform = CTransformf::Identity();
    node->GetSubObject(i, client, transform);
    EXPECT_EQ(client, expected[i]);
    EXPECT_EQ(transform, local);
  }
}

// ---------------------------------------------------------------------------------------------------
// Picks through the tree: the camera ray of a pixel, given to the root, comes back with the objects
// drawn under that pixel and their nodes.

class ScenePickTest : public SceneGraphTest {
protected:
  struct Placed {
    AutoPtr<ISceneGraphNode> node;
    AutoPtr<CPickableBox> object;
  };

  // A perspective view of 400 by 300 pixels; a root turned and raised; under it a box behind the
  // first one as the camera sees it, the first one turned about z, and one turned about x and
  // scaled with a grandchild of its own. Each box lies off its node's origin.
  void SetUp() override {
    SceneGraphTest::SetUp();
    camera.SetProjectionType(Math::Conic);
    camera.SetProjection(60.0f, 4.0f / 3.0f, 0.5f, 50.0f);
    camera.LookAt({1, 2, -9}, {0, 0, 0}, {0, 1, 0});
    root = NewNode();
    root->SetTransform({Math::RotationFromAxisAngle(CPoint3f{0, 1, 0}, 0.35f), {0, 0.5f, 0}});
    behind = Hang(root, CTransformf::Identity());
    first = Hang(root, {Math::RotationFromAxisAngle(CPoint3f{0, 0, 1}, 0.7f), {-2, 0, 0}});
    second = Hang(root, {Math::RotationFromAxisAngle(CPoint3f{1, 0, 0}, 1.2f) * Rows3({1.5f, 0, 0}, {0, 1.5f, 0}, {0, 0, 1.5f}), {2, 0, 1}});
    deep = Hang(second.node, {Math::RotationFromAxisAngle(CPoint3f{0, 1, 0}, 1.57f), {0, 0, -1.2f}});
    PlaceOnSightLineBehind(behind, first, 4.0f);
  }
  void TearDown() override {
    for (Placed* placed : {&behind, &first, &second, &deep}) *placed = {};
    root = nullptr;
    SceneGraphTest::TearDown();
  }

  Placed Hang(ISceneGraphNode* parent, const CTransformf& local) {
    Placed placed{NewChildOf(parent, local), Made<CPickableBox>(CAABBox({0.4f, -0.25f, -0.25f}, {0.9f, 0.25f, 0.25f}))};
    placed.node->SetContent(placed.object);
    return placed;
  }
  static CPoint3f WorldCentre(const Placed& placed) {
    return Math::TransformPoint(*placed.node->GetWorldTransform(), placed.object->Box().GetCenter());
  }
  // Moves `hidden`, a child of the root without a turn, so that its box centre lies `depth` further
  // from the eye than the box centre of `front`.
  void PlaceOnSightLineBehind(Placed& hidden, const Placed& front, float depth) {
    CPoint2f screen;
    camera.GetProjectedPoint(WorldCentre(front), screen);
    CPoint3f eye, direction;
    camera.CalcPixelRay(screen, eye, direction);
    const CPoint3f target = WorldCentre(front) + Math::Normalise(direction) * depth;
    const CPoint3f inRoot = Math::TransformPoint(Math::Inverse(*root->GetWorldTransform()), target);
    hidden.node->SetTransform({Math::CMatrix3f::Identity(), inRoot - hidden.object->Box().GetCenter()});
  }
  // The screen position of the centre of the pixel the point falls in.
  CPoint2f PixelOver(const CPoint3f& world) const {
    CPoint2f screen;
    camera.GetProjectedPoint(world, screen);
    const CPoint2f pixel = Mirevo::SceneTesting::PixelOfScreen(kView, screen);
    return Mirevo::SceneTesting::ScreenOfPixel(kView, std::round(pixel.x), std::round(pixel.y));
  }
  // The root's pick along the camera ray of the screen position, after one earlier hit it must keep.
  Mirevo::HitList Pick(const CPoint2f& screen, bool& result) {
    Mirevo::HitList hits(1);
    CPoint3f origin, direction;
    camera.CalcPixelRay(screen, origin, direction);
    Mirevo::ViewportEvent3D event;
    result = AutoPtr<Mirevo::IIntersectable>(root)->IntersectRay(hits, origin, direction, screen, &event);
    EXPECT_EQ(hits.front().object, nullptr) << "the earlier hit was touched";
    hits.erase(hits.begin());
    return hits;
  }

  static constexpr Mirevo::SceneTesting::CPixelRect kView{0, 0, 400, 300};
  Mirevo::CViewportCamera camera;
  AutoPtr<ISceneGraphNode> root;
  Placed behind, first, second, deep;
};

TEST_F(ScenePickTest, APixelOverEachObjectGivesItWithItsNodeAndWhatLiesBehindItInTreeOrder) {
  struct Case {
    const char* name;
    const Placed* over;
    std::vector<const Placed*> hits;  // in the order the tree gives them, not by distance
  };
  const Case cases[] = {
      {"first, with the box behind it", &first, {&behind, &first}},
      {"second", &second, {&second}},
      {"grandchild", &deep, {&deep}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool result = false;
    const Mirevo::HitList hits = Pick(PixelOver(WorldCentre(*c.over)), result);
    EXPECT_TRUE(result);
    ASSERT_EQ(hits.size(), c.hits.size());
    for (size_t i = 0; i < hits.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(hits[i].object, static_cast<Mirevo::ISensitive*>(c.hits[i]->object.Get()));
      EXPECT_EQ(hits[i].node, c.hits[i]->node.Get());
    }
  }
}

TEST_F(ScenePickTest, PixelsOverNothingGiveNoHit) {
  for (CPoint2f screen : {CPoint2f{0.95f, 0.95f}, CPoint2f{-0.95f, -0.95f}, CPoint2f{0, -0.9f}, CPoint2f{0, 0}}) {
    SCOPED_TRACE(testing::Message() << screen.x << ", " << screen.y);
    bool result = true;
    EXPECT_TRUE(Pick(screen, result).empty());
    EXPECT_FALSE(result);
  }
}

// The grandchild's object gets the world ray in its own frame: under a turned and scaled parent,
// from the same origin along the same line, with a unit direction.
TEST_F(ScenePickTest, AnObjectGetsTheRayInItsOwnFrame) {
  AutoPtr<CRecordingIntersector> intersector = Made<CRecordingIntersector>(deep.object);
  deep.object->SetIntersector(intersector);
  const CPoint2f screen = PixelOver(WorldCentre(deep));
  CPoint3f origin, direction;
  camera.CalcPixelRay(screen, origin, direction);
  bool result = false;
  Pick(screen, result);
  ASSERT_EQ(intersector->rays.size(), 1u);
  const auto& ray = intersector->rays[0];
  const CTransformf& world = *deep.node->GetWorldTransform();
  ExpectNear(Math::TransformPoint(world, ray.origin), origin, 1e-4f);
  EXPECT_NEAR(Math::Length(ray.direction), 1.0f, 1e-6f);
  ExpectNear(Math::Normalise(Math::TransformDirection(world, ray.direction)), Math::Normalise(direction), 1e-5f);
}

TEST_F(ScenePickTest, ARectanglePickReachesAnObjectsIntersectorDeepInTheTree) {
  Mirevo::ViewportEvent3D event;
  AutoPtr<Mirevo::IIntersectable> pickRoot = root;
  Mirevo::HitList hits;
  EXPECT_FALSE(pickRoot->IntersectRectangle(hits, {-0.5f, 0.5f}, {0.5f, -0.5f}, &event));  // no intersector yet
  EXPECT_TRUE(hits.empty());

  AutoPtr<CRecordingIntersector> intersector = Made<CRecordingIntersector>(deep.object);
  deep.object->SetIntersector(intersector);
  EXPECT_TRUE(pickRoot->IntersectRectangle(hits, {-0.5f, 0.5f}, {0.5f, -0.5f}, &event));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].object, static_cast<Mirevo::ISensitive*>(deep.object.Get()));
  EXPECT_EQ(hits[0].node, deep.node.Get());
  ASSERT_EQ(intersector->rectangles.size(), 1u);
  EXPECT_EQ(intersector->rectangles[0].corner1, (CPoint2f{-0.5f, 0.5f}));
  EXPECT_EQ(intersector->rectangles[0].corner2, (CPoint2f{0.5f, -0.5f}));

  // A query without an event picks the same.
  hits.clear();
  EXPECT_TRUE(pickRoot->IntersectRectangle(hits, {-0.5f, 0.5f}, {0.5f, -0.5f}, nullptr));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].node, deep.node.Get());
}

}  // namespace
