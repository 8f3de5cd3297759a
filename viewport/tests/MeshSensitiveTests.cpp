// The mesh sensitivity driven as the running program drives it: a mesh buffer in a node under a
// viewport's scene root, made pickable by class id, and mouse records on the window layer's
// "MouseMsg" slot. The camera is the viewport's own (orthographic, 4 by 3 units in an 800 by 600
// window, its eye at z = -200 looking along +z), so a pixel (px, py) sees the world point
// (px / 200 - 2, 1.5 - py / 200), and a cursor move of one pixel is 1 / 200 in normalised units.
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Math/PointOps.h"
#include "Math/Rotation.h"
#include "Math/TransformOps.h"
#include "Mirevo/BoxDisplayObject.h"
#include "Mirevo/IMesh2Sensitive.h"
#include "Mirevo/ViewportEvent3D.h"
#include "curves/points/PointsCollection.h"
#include "grob/MouseViewportFixture.h"
#include "grob/NotificationLog.h"
#include "scenegraph/SceneGraphNode.h"
#include "tools/InterfaceOf.h"
#include "Voxadel/IMeshBuffer.h"

namespace {

using namespace ViewportTesting;
using Math::CPoint2f;
using Math::CPoint3f;
using Math::CTransformf;
using Mirevo::As;
using Mirevo::CViewport;
using Voxadel::MeshFace;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr ULong kMeshBufferClass = 704804;

Pixel PixelOf(float x, float y) {
  return {static_cast<Long>(std::lround((x + 2.0f) * 200.0f)), static_cast<Long>(std::lround((1.5f - y) * 200.0f))};
}
// The world movement of a cursor move in pixels, on the view plane.
CPoint3f WorldShift(Long dx, Long dy) { return {dx / 200.0f, -dy / 200.0f, 0.0f}; }

CTransformf Turned(const CPoint3f& axis, float turns) {
  return {Math::RotationFromAxisAngle(axis, turns * 2 * std::numbers::pi_v<float>), {}};
}
CTransformf Placed(const CPoint3f& translation) { return {CTransformf::Identity().basis, translation}; }

void ExpectNear(const CPoint3f& actual, const CPoint3f& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The log also writes down how many objects the viewport had selected when each "SelectFace" came.
class CFaceLog : public CNotificationLog {
public:
  explicit CFaceLog(CViewport* viewport) : m_viewport(viewport) {}
  void GetNotification(const char* name, Mirevo::CNotificationParameters* params) override {
    if (std::string(name) == "SelectFace") selectedAtSelectFace.push_back(m_viewport->GetSelection()->size());
    CNotificationLog::GetNotification(name, params);
  }
  std::vector<size_t> selectedAtSelectFace;

private:
  CViewport* m_viewport;
};

// A triangle facing the camera at depth z, covering the view's middle.
std::vector<CPoint3f> BigTriangleAt(float z) { return {{-1.5f, -1.2f, z}, {0.0f, 1.2f, z}, {1.5f, -1.2f, z}}; }

// The square x, y in [-1, 1] at z = 0 of two faces; its corners 0 (-1, -1), 1 (-1, 1), 2 (1, 1), 3 (1, -1).
const std::vector<CPoint3f> kSquare = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
const std::vector<MeshFace> kSquareFaces = {{{0, 1, 2}, 0}, {{0, 2, 3}, 0}};

class MeshSensitiveTest : public MouseViewportFixture {
protected:
  void SetUp() override {
    MouseViewportFixture::SetUp();
    viewport = Listening(MakeViewport());
    viewport->SetViewportMode(Mirevo::eModeMove);
    log = recording::Made<CFaceLog>(viewport);
  }
  void ReleaseTestObjects() override {
    sensitive = nullptr;
    node = nullptr;
    mesh = nullptr;
  }

  AutoPtr<Voxadel::IMeshBuffer> MakeMesh(const std::vector<CPoint3f>& vertices, const std::vector<MeshFace>& faces) {
    AutoPtr<Voxadel::IMeshBuffer> made(kernel.CreateObject(kMeshBufferClass));
    EXPECT_NE(made.Get(), nullptr);
    for (const CPoint3f& v : vertices) made->AddVertex(v);
    for (const MeshFace& f : faces) made->AddFace(f);
    made->ComputeBoundingBox();
    return made;
  }
  AutoPtr<Mirevo::IMesh2Sensitive> MakeSensitive() {
    AutoPtr<Mirevo::IMesh2Sensitive> made(kernel.CreateObject(ULong(18616)));
    EXPECT_NE(made.Get(), nullptr);
    return made;
  }
  // The mesh as the content of a node placed under the scene root, made pickable, with the log
  // listening.
  void Hang(const std::vector<CPoint3f>& vertices, const std::vector<MeshFace>& faces,
            const CTransformf& place = CTransformf::Identity()) {
    mesh = MakeMesh(vertices, faces);
    node = recording::Made<Mirevo::CSceneGraphNode>();
    node->SetContent(As<Render::IRenderSystemClient>(mesh.Get()));
    node->SetTransform(place);
    viewport->GetSceneRoot()->AddChild(node);
    sensitive = MakeSensitive();
    sensitive->SetNode(node);
    sensitive->SetMesh(mesh.Get());
    Notifier()->ConnectObject(log);
  }
  Mirevo::INotifyGenerator* Notifier() { return As<Mirevo::INotifyGenerator>(sensitive.Get()); }
  Mirevo::IEditionMode* Modes() { return As<Mirevo::IEditionMode>(sensitive.Get()); }
  Render::IRenderSystemClient* Client() { return As<Render::IRenderSystemClient>(sensitive.Get()); }
  Render::IRenderSystemClient* SubObject(ULong index) {
    Render::IRenderSystemClient* client = nullptr;
    CTransformf transform = CTransformf::Identity();
    Client()->GetSubObject(index, client, transform);
    EXPECT_EQ(transform, CTransformf::Identity()) << "the sub-objects are placed by the object alone";
    return client;
  }
  // The "_HIT_FACE_" of the viewport's selected hit; -1 without one.
  Long SelectedFace() {
    const auto& selection = *viewport->GetSelection();
    if (selection.empty()) return -1;
    const Mirevo::CNotificationParameter* face = selection.front().parameters.Find("_HIT_FACE_");
    return face != nullptr ? face->GetLong() : -1;
  }
  void DragMode(Long direction, Long coordRef = 1, const CTransformf& reference = CTransformf::Identity()) {
    Modes()->SetEditionMode(Mirevo::EditionModeType{2});
    Modes()->SetCoordRefMode(Mirevo::EditionModeCoordRef{coordRef}, reference);
    Modes()->SetDirectionMode(Mirevo::EditionModeDirection{direction});
  }

  CViewport* viewport = nullptr;
  AutoPtr<CFaceLog> log;
  AutoPtr<Voxadel::IMeshBuffer> mesh;
  AutoPtr<Mirevo::ISceneGraphNode> node;
  AutoPtr<Mirevo::IMesh2Sensitive> sensitive;
};

TEST_F(MeshSensitiveTest, IsMadeByItsClassIDAndNameInWholeObjectModeAndEditionModeOne) {
  sensitive = MakeSensitive();
  ASSERT_NE(sensitive.Get(), nullptr);
  EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(static_cast<ICommon*>(sensitive.Get()))->GetName(), "CMesh2Sensitive");
  EXPECT_EQ(sensitive->GetImplID(), 18616u);
  EXPECT_NE(kernel.CreateObject("Mirevo::CMesh2Sensitive"), nullptr);
  EXPECT_EQ(sensitive->GetVertexMode(), 0);
  EXPECT_EQ(std::int32_t{Modes()->GetEditionMode()}, 1);
  EXPECT_NE(As<Mirevo::ISensitive>(sensitive.Get()), nullptr);
  EXPECT_NE(Client(), nullptr);
}

// ------------------------------------------------------------------------------------------------
// Face picks

// Two triangles, one behind the other as the camera sees them; the click lands where both lie.
struct OverlapCase {
  const char* name;
  float depth0, depth1;
  Long face;
};
void PrintTo(const OverlapCase& c, std::ostream* out) { *out << c.name; }

class OverlappingFaces : public MeshSensitiveTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlappingFaces, AClickSendsSelectFaceBeforeTheHitJoinsTheSelection) {
  const OverlapCase& c = GetParam();
  std::vector<CPoint3f> vertices = BigTriangleAt(c.depth0);
  for (const CPoint3f& v : BigTriangleAt(c.depth1)) vertices.push_back(v);
  Hang(vertices, {{{0, 1, 2}, 0}, {{3, 4, 5}, 0}});

  Click(PixelOf(0.1f, 0.0f));

  EXPECT_THAT(log->lines, ElementsAre("SelectFace FaceSelected=" + std::to_string(c.face)));
  EXPECT_THAT(log->selectedAtSelectFace, ElementsAre(0u)) << "sent before the viewport selects the object";
  EXPECT_EQ(SelectedFace(), c.face);
}

// The eye's near plane lies at z = -199: a face at z = -250 is behind the ray's origin.
INSTANTIATE_TEST_SUITE_P(Faces, OverlappingFaces,
                         ::testing::Values(OverlapCase{"TheNearerWins", 3.0f, 0.5f, 1},
                                           OverlapCase{"TheNearerWinsWhateverItsIndex", 0.5f, 3.0f, 0},
                                           OverlapCase{"EqualDistancesTakeTheLowerIndex", 1.0f, 1.0f, 0},
                                           OverlapCase{"AFaceBehindTheOriginNeverWins", -250.0f, 2.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeshSensitiveTest, OnlyAPressSendsSelectFace) {
  Hang(kSquare, kSquareFaces);
  Move(PixelOf(0.5f, -0.5f));
  Move(PixelOf(-0.5f, 0.5f));
  EXPECT_THAT(log->lines, IsEmpty()) << "the pointer passing over the mesh picks it without a press";

  Click(PixelOf(0.5f, -0.5f));
  EXPECT_THAT(log->lines, ElementsAre("SelectFace FaceSelected=1"));
  EXPECT_EQ(SelectedFace(), 1);
}

// Face 0 names a vertex the mesh lacks and lies in front of face 1: it is never picked nor counted
// among the faces a drag's press crosses.
TEST_F(MeshSensitiveTest, AFaceNamingAMissingVertexIsNeverHit) {
  std::vector<CPoint3f> vertices = BigTriangleAt(0.5f);
  for (const CPoint3f& v : BigTriangleAt(3.0f)) vertices.push_back(v);
  Hang(vertices, {{{0, 1, 99}, 0}, {{3, 4, 5}, 0}, {{0, 99, 2}, 0}});
  DragMode(7);

  Click(PixelOf(0.1f, 0.0f));

  EXPECT_THAT(log->lines, ElementsAre("SelectFace FaceSelected=1", "BeginDrag 0=1", "EndDrag"));
  EXPECT_EQ(SelectedFace(), 1);
}

// Without its mesh or its node the object answers no pick and no event.
TEST_F(MeshSensitiveTest, WithoutAMeshOrANodePicksAndDragsDoNothing) {
  AutoPtr<Voxadel::IMeshBuffer> square = MakeMesh(kSquare, kSquareFaces);
  AutoPtr<Mirevo::ISceneGraphNode> holder = recording::Made<Mirevo::CSceneGraphNode>();
  struct {
    const char* name;
    bool withMesh, withNode;
  } const cases[] = {{"no mesh", false, true}, {"no node", true, false}};
  for (const auto& c : cases) {
    sensitive = MakeSensitive();
    if (c.withNode) sensitive->SetNode(holder);
    if (c.withMesh) sensitive->SetMesh(square.Get());
    Notifier()->ConnectObject(log);
    Modes()->SetEditionMode(Mirevo::EditionModeType{2});
    Tactor::LogicEvent press;
    press.state = Tactor::eStateStartPress;
    Mirevo::ViewportEvent3D event;
    event.type = Mirevo::eEventFire;
    event.event = &press;
    event.camera = viewport->GetCamera();
    event.rayOrigin = {0.1f, 0.1f, -10.0f};
    event.rayDirection = {0, 0, 1};
    Mirevo::HitList hits;

    EXPECT_FALSE(As<Mirevo::IIntersectable>(sensitive.Get())->IntersectRay(hits, event.rayOrigin, event.rayDirection,
                                                                          {}, &event)) << c.name;
    As<Mirevo::I3DEventHandler>(sensitive.Get())->NotifyEvent(&event);
    EXPECT_THAT(hits, IsEmpty()) << c.name;
    EXPECT_THAT(log->lines, IsEmpty()) << c.name;
  }
}

// ------------------------------------------------------------------------------------------------
// Sub-objects: the mesh client first; the box only while focused and not yet counted.

TEST_F(MeshSensitiveTest, TheBoxIsSizedButCountingClearsTheFocus) {
  Hang(kSquare, kSquareFaces);
  Render::IRenderSystemClient* meshClient = As<Render::IRenderSystemClient>(mesh.Get());
  Render::IRenderSystemClient* points = SubObject(2);
  ASSERT_NE(dynamic_cast<Mirevo::CPointsCollection*>(points), nullptr);

  struct {
    Long vertexMode;
    ULong count;
  } const modes[] = {{0, 1}, {1, 2}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.vertexMode);
    sensitive->SetVertexMode(mode.vertexMode);
    As<Mirevo::I3DEventHandler>(sensitive.Get())->AcquireFocus(0);
    EXPECT_NE(dynamic_cast<Mirevo::CBoxDisplayObject*>(SubObject(1)), nullptr) << "focused and not yet counted";
    EXPECT_EQ(Client()->GetNumSubObjects(nullptr), mode.count);
    EXPECT_EQ(SubObject(0), meshClient);
    EXPECT_EQ(SubObject(1), points) << "counting cleared the focus";
    EXPECT_EQ(SubObject(2), points);
    EXPECT_EQ(SubObject(3), nullptr);
  }

  // A click selects it (the viewport gives it the focus); the next frame draws the mesh alone.
  sensitive->SetVertexMode(0);
  Click(PixelOf(0.5f, -0.5f));
  ASSERT_EQ(SelectedFace(), 1);
  EXPECT_EQ(Client()->GetNumSubObjects(nullptr), 1u);
  EXPECT_EQ(SubObject(1), points);

  AutoPtr<Mirevo::IMesh2Sensitive> bare = MakeSensitive();
  EXPECT_EQ(As<Render::IRenderSystemClient>(bare.Get())->GetNumSubObjects(nullptr), 0u) << "no mesh client";
}

// ------------------------------------------------------------------------------------------------
// Whole-object drags. The square hangs in a node moved off the origin; the press lands on its face 0
// at the world point (0, 0, 0) and the release where the path ends.

constexpr CPoint3f kNodePlace{0.25f, -0.25f, 0.0f};

struct ObjectDragCase {
  const char* name;
  Long directionMode;
  Long coordRefMode;
  CTransformf reference;
  CPoint3f shift;  // of the node for the move of (+30, +10) pixels
};
void PrintTo(const ObjectDragCase& c, std::ostream* out) { *out << c.name; }

class ObjectDrags : public MeshSensitiveTest, public ::testing::WithParamInterface<ObjectDragCase> {};

// A quarter turn about z as the reference: its first axis is the world's y, its second -x. The
// move is dx = 0.15 and dy = -0.05 in normalised units, s = dx + dy = 0.1.
TEST_P(ObjectDrags, MoveTheNodeByTheModes) {
  const ObjectDragCase& c = GetParam();
  Hang(kSquare, kSquareFaces, Placed(kNodePlace));
  DragMode(c.directionMode, c.coordRefMode, c.reference);
  const Pixel grab = PixelOf(0, 0);

  Press(grab);
  Move({grab.x + 12, grab.y - 7});
  Move({grab.x + 30, grab.y + 10});
  Release({grab.x + 30, grab.y + 10});

  ExpectNear(node->GetTransform().translation, kNodePlace + c.shift, c.name);
  EXPECT_THAT(log->lines, ElementsAre("SelectFace FaceSelected=0", "BeginDrag 0=0", "ContinueDrag", "ContinueDrag",
                                      "EndDrag"));
}

const CTransformf kQuarterAboutZ = Turned({0, 0, 1}, 0.25f);

INSTANTIATE_TEST_SUITE_P(
    Modes, ObjectDrags,
    ::testing::Values(ObjectDragCase{"AlongTheFirstAxis", 1, 0, kQuarterAboutZ, {0, 0.1f, 0}},
                      ObjectDragCase{"AlongTheSecondAxis", 2, 0, kQuarterAboutZ, {-0.1f, 0, 0}},
                      ObjectDragCase{"AlongTheThirdAxis", 3, 0, kQuarterAboutZ, {0, 0, 0.1f}},
                      // dx along the first axis plus dy along the second.
                      ObjectDragCase{"FreeInTheFirstPlane", 0, 0, kQuarterAboutZ, {0.05f, 0.15f, 0}},
                      ObjectDragCase{"ModeNineAndAboveAsModeZero", 9, 1, kQuarterAboutZ, {0.05f, 0.15f, 0}},
                      ObjectDragCase{"InTheViewPlaneWithTheCursor", 8, 1, kQuarterAboutZ, WorldShift(30, 10)},
                      ObjectDragCase{"ModeSevenMovesNothing", 7, 1, CTransformf::Identity(), {0, 0, 0}},
                      ObjectDragCase{"OnThePlaneOfTheThirdAxis", 4, 1, CTransformf::Identity(), WorldShift(30, 10)}),
    [](const auto& info) { return std::string(info.param.name); });

// In coordinate-reference mode 2 a press makes the direction mode 4: the node slides in the plane
// through the press normal to the reference's third axis, here tilted, so that the cursor's
// movement on the view plane carries it in depth too.
TEST_F(MeshSensitiveTest, ReferenceModeTwoSlidesInThePlaneOfTheReferencesThirdAxis) {
  Hang(kSquare, kSquareFaces, Placed(kNodePlace));
  const CTransformf tilted = Turned({0, 1, 0}, 0.1f);
  DragMode(1, 2, tilted);
  const Pixel grab = PixelOf(0, 0);

  Press(grab);
  EXPECT_EQ(std::int32_t{Modes()->GetDirectionMode()}, 4);
  Move({grab.x + 40, grab.y - 20});
  Move({grab.x + 30, grab.y + 10});
  Release({grab.x + 30, grab.y + 10});

  const CPoint3f shift = node->GetTransform().translation - kNodePlace;
  const CPoint3f thirdAxis{tilted.basis.m[2][0], tilted.basis.m[2][1], tilted.basis.m[2][2]};
  EXPECT_NEAR(shift.x, 30 / 200.0f, 1e-4f) << "under the cursor";
  EXPECT_NEAR(shift.y, -10 / 200.0f, 1e-4f) << "under the cursor";
  EXPECT_NEAR(Math::Dot(shift, thirdAxis), 0.0f, 1e-4f) << "in the plane";
  EXPECT_GT(std::abs(shift.z), 0.01f) << "the tilted plane takes it in depth";
}

// The node turned inside a turned and moved parent: its translation lives in the parent's frame,
// yet on the plane and in the view plane it follows the cursor in the world.
TEST_F(MeshSensitiveTest, UnderATurnedParentTheNodeFollowsTheCursorInTheWorld) {
  for (Long direction : {4, 8}) {
    SCOPED_TRACE(direction);
    AutoPtr<Mirevo::ISceneGraphNode> parentNode = recording::Made<Mirevo::CSceneGraphNode>();
    parentNode->SetTransform({Turned({0, 0, 1}, 0.15f).basis, {0.2f, 0.1f, 0.0f}});
    viewport->GetSceneRoot()->AddChild(parentNode);
    Hang(kSquare, kSquareFaces, {Turned({0, 0, 1}, -0.05f).basis, {0.1f, -0.2f, 0.0f}});
    parentNode->AddChild(node);
    DragMode(direction);
    const CPoint3f start = node->GetWorldTransform()->translation;
    const CPoint3f onFace0 = Math::TransformPoint(*node->GetWorldTransform(), CPoint3f{-0.4f, 0.4f, 0.0f});
    const Pixel grab = PixelOf(onFace0.x, onFace0.y);

    LeftDrag(grab, {{grab.x + 15, grab.y + 5}, {grab.x + 30, grab.y - 20}});

    ExpectNear(node->GetWorldTransform()->translation, start + WorldShift(30, -20), "the node's world place");
    EXPECT_THAT(log->Of("BeginDrag"), ElementsAre("BeginDrag 0=0"));
    viewport->GetSceneRoot()->RemoveAllChildren();
    viewport->ClearSelection();
    log->lines.clear();
  }
}

TEST_F(MeshSensitiveTest, ModeSevenNamesTheCrossedFacesAndMovesNothing) {
  std::vector<CPoint3f> vertices = BigTriangleAt(2.0f);
  for (const CPoint3f& v : BigTriangleAt(0.5f)) vertices.push_back(v);
  Hang(vertices, {{{0, 1, 2}, 0}, {{3, 4, 5}, 0}}, Placed(kNodePlace));
  DragMode(7);
  const Pixel grab = PixelOf(0, 0);

  LeftDrag(grab, {{grab.x + 20, grab.y}, {grab.x + 40, grab.y + 30}});

  EXPECT_THAT(log->lines, ElementsAre("SelectFace FaceSelected=1", "BeginDrag 0=0 1=1", "ContinueDrag", "ContinueDrag",
                                      "EndDrag"));
  ExpectNear(node->GetTransform().translation, kNodePlace, "the node stays");
}

TEST_F(MeshSensitiveTest, OutsideEditionModeTwoNoEventMovesAnything) {
  Hang(kSquare, kSquareFaces, Placed(kNodePlace));
  Modes()->SetDirectionMode(Mirevo::EditionModeDirection{8});
  const Pixel grab = PixelOf(0, 0);

  LeftDrag(grab, {{grab.x + 20, grab.y}, {grab.x + 40, grab.y + 30}});

  EXPECT_THAT(log->lines, ElementsAre("SelectFace FaceSelected=0"));
  ExpectNear(node->GetTransform().translation, kNodePlace, "the node stays");
}

// The plane across the first axis holds the view's direction: every pick ray runs along it.
TEST_F(MeshSensitiveTest, ARayParallelToTheDragPlaneMovesNothing) {
  Hang(kSquare, kSquareFaces, Placed(kNodePlace));
  DragMode(6);
  const Pixel grab = PixelOf(0, 0);

  LeftDrag(grab, {{grab.x + 20, grab.y + 5}, {grab.x + 60, grab.y + 15}});

  ExpectNear(node->GetTransform().translation, kNodePlace, "the node stays");
  EXPECT_THAT(log->Of("EndDrag"), ElementsAre("EndDrag"));
}

// ------------------------------------------------------------------------------------------------
// Vertex mode

// Along its normal by s = dx + dy in normalised units; a move whose x and y changes cancel
// leaves the vertex where it was.
struct NormalDragCase {
  const char* name;
  Long dx, dy;  // pixels
  float s;
};
void PrintTo(const NormalDragCase& c, std::ostream* out) { *out << c.name; }

class NormalDrags : public MeshSensitiveTest, public ::testing::WithParamInterface<NormalDragCase> {};

TEST_P(NormalDrags, MoveTheSelectedVerticesAndTheMeshFollows) {
  const NormalDragCase& c = GetParam();
  Hang(kSquare, kSquareFaces);
  sensitive->SetVertexMode(1);
  DragMode(9);
  const CPoint3f normal = mesh->GetVertexNormal(2);
  ASSERT_NEAR(std::abs(normal.z), 1.0f, 1e-5f) << "the square's normal";
  const Pixel grab = PixelOf(1, 1);

  Press(grab);
  Move({grab.x + 50, grab.y});
  Move({grab.x + c.dx, grab.y + c.dy});
  Release({grab.x + c.dx, grab.y + c.dy});

  EXPECT_EQ(SelectedFace(), 2) << "the vertex stands for the face";
  EXPECT_THAT(log->lines, ElementsAre("SelectPoint 2=2", "BeginDrag 0=2", "ContinueDrag", "ContinueDrag", "EndDrag 0=2"));
  ExpectNear(mesh->GetVertex(2), kSquare[2] + c.s * normal, "the mesh's vertex");
  ExpectNear(mesh->GetVertex(1), kSquare[1], "a vertex not selected");
  auto* points = As<Mirevo::IPointsCollection>(SubObject(2));
  ASSERT_NE(points, nullptr);
  ExpectNear(*points->GetPoint(2), mesh->GetVertex(2), "the point shows it");
}

INSTANTIATE_TEST_SUITE_P(Moves, NormalDrags,
                         ::testing::Values(NormalDragCase{"RightAndUp", 30, -10, 0.2f},
                                           NormalDragCase{"LeftAndDown", -20, 10, -0.15f},
                                           NormalDragCase{"ChangesThatCancelLeaveIt", 20, 20, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A rectangle in Selection mode selects the vertices inside; a drag in Move mode from one of them
// carries them all.
TEST_F(MeshSensitiveTest, ARectangleSelectsVerticesThatThenMoveTogether) {
  Hang(kSquare, kSquareFaces);
  sensitive->SetVertexMode(1);
  DragMode(9);
  viewport->SetViewportMode(Mirevo::eModeSelection);

  LeftDrag(PixelOf(0.5f, 1.3f), {PixelOf(1.3f, 0.0f), PixelOf(1.3f, -1.3f)});
  ASSERT_EQ(viewport->GetSelection()->size(), 1u);
  EXPECT_THAT(log->Of("SelectPoint"), ElementsAre("SelectPoint 2=2 3=3"));

  viewport->SetViewportMode(Mirevo::eModeMove);
  const CPoint3f normal2 = mesh->GetVertexNormal(2), normal3 = mesh->GetVertexNormal(3);
  const Pixel grab = PixelOf(1, -1);
  LeftDrag(grab, {{grab.x + 20, grab.y}});

  const float s = 0.1f;
  ExpectNear(mesh->GetVertex(2), kSquare[2] + s * normal2, "vertex 2");
  ExpectNear(mesh->GetVertex(3), kSquare[3] + s * normal3, "vertex 3");
  ExpectNear(mesh->GetVertex(0), kSquare[0], "vertex 0 stays");
}

// With another direction mode the collection drags its points itself; its notifications copy
// them into the mesh and reach this object's listeners.
TEST_F(MeshSensitiveTest, OtherDirectionModesLeaveTheDragToThePoints) {
  Hang(kSquare, kSquareFaces);
  sensitive->SetVertexMode(1);
  DragMode(4, 1);
  const Pixel grab = PixelOf(-1, 1);

  Press(grab);
  Move({grab.x + 10, grab.y});
  Move({grab.x + 40, grab.y + 30});
  Release({grab.x + 40, grab.y + 30});

  ExpectNear(mesh->GetVertex(1), kSquare[1] + WorldShift(40, 30), "the vertex under the cursor");
  EXPECT_THAT(log->Of("ContinueDrag"), ElementsAre("ContinueDrag 1=1"));
  EXPECT_THAT(log->Of("EndDrag"), ElementsAre("EndDrag 0=1"));
}

// A selected point the mesh no longer has is left out when the points are copied.
TEST_F(MeshSensitiveTest, PointsPastTheMeshsVerticesAreNotCopied) {
  Hang(kSquare, kSquareFaces);
  sensitive->SetVertexMode(1);
  Click(PixelOf(1, -1));
  ASSERT_THAT(log->Of("SelectPoint"), ElementsAre("SelectPoint 3=3"));
  mesh->SetNumVertices(3);

  Notifier()->GetNotification("Refresh", nullptr);

  EXPECT_EQ(mesh->GetNumVertices(), 3u);
  EXPECT_THAT(log->Of("Refresh"), ElementsAre("Refresh")) << "passed on all the same";
}

// ------------------------------------------------------------------------------------------------
// The node's content and the viewports' selections

TEST_F(MeshSensitiveTest, DetachGivesTheNodeItsMeshBackAndLeavesEveryViewportsSelection) {
  CViewport* second = MakeViewport();
  CViewport* gone = MakeViewport(nullptr, false);
  CViewport* third = MakeViewport();
  Drop(gone);  // its key is removed: a gap among the published numbers
  Hang(kSquare, kSquareFaces);
  Render::IRenderSystemClient* meshClient = As<Render::IRenderSystemClient>(mesh.Get());
  EXPECT_EQ(node->GetContent(), Client());
  EXPECT_EQ(SubObject(0), meshClient);
  Mirevo::CHitTestInfo hit(0.0f, As<Mirevo::ISensitive>(sensitive.Get()));
  for (CViewport* each : {viewport, second, third}) each->AddToSelection(hit, 0);

  sensitive->Detach();

  EXPECT_EQ(node->GetContent(), meshClient);
  for (CViewport* each : {viewport, second, third}) EXPECT_THAT(*each->GetSelection(), IsEmpty());
}

TEST_F(MeshSensitiveTest, DetachWithoutAMeshClientEmptiesTheNode) {
  AutoPtr<Mirevo::ISceneGraphNode> empty = recording::Made<Mirevo::CSceneGraphNode>();
  sensitive = MakeSensitive();
  sensitive->SetNode(empty);
  EXPECT_EQ(empty->GetContent(), Client());
  sensitive->SetNode(empty);
  EXPECT_EQ(Client()->GetNumSubObjects(nullptr), 0u) << "set twice, it is not its own mesh client";

  sensitive->Detach();

  EXPECT_EQ(empty->GetContent(), nullptr);
}

}  // namespace
