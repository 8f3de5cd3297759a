// The colliders, against the brute-force ray over the test meshes: the face, distance and (u, v) of
// every setting for both mesh sources placed by world transforms, several meshes, broken meshes, and
// the single-mesh collider over its caller's arrays and as a listener of viewport events.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "BruteForceRay.h"
#include "ColliderSources.h"
#include "Math/PointOps.h"
#include "Math/Rotation.h"
#include "Mirevo/IMeshCollider.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/ViewportEvent3D.h"
#include "Shapes.h"
#include "SimpleMeshesTestSupport.h"
#include "colliders/RayMeshCollider.h"

namespace {

using namespace ColliderTesting;
using namespace Mirevo::TestMeshes;
using Math::CPoint3f;
using Math::CTransformf;
using Mirevo::CollisionFace;
using ::testing::AllOf;
using ::testing::HasSubstr;

// ---------------------------------------------------------------------------------------------------
// The truth: every face a ray touches, by trying them all.

// A face touched, with (u, v) as the colliders give them: the hit is (1 - u - v) * corner 3k+2 +
// u * corner 3k+1 + v * corner 3k of the mesh.
struct CTouch {
  std::size_t face = 0;
  float distance = 0;
  float u = 0;
  float v = 0;
  float tolerance = 0;  // for u, v and relative distances: large where the ray grazes the face
};

// The smallest of a hit's three weights: near 0 the ray grazes an edge, where float and double
// arithmetic may disagree about which face, if any, it touched.
float EdgeWeight(float u, float v) { return std::min({1.0f - u - v, u, v}); }
constexpr float kGrazing = 1e-4f;

// The mesh as placed in the world, and its faces turned around (corners 3k+2, 3k+1, 3k), whose
// fronts are the mesh's backs.
struct CWorldMesh {
  CTestMesh front;
  CTestMesh back;

  explicit CWorldMesh(const CTestMesh& placed) : front(placed), back(placed) {
    for (std::size_t face = 0; face < back.FaceCount(); ++face) std::swap(back.indices[3 * face], back.indices[3 * face + 2]);
  }
};

// Float arithmetic loses about 1e-6 of the hit's weights and distance, more as the ray runs along the
// face: divided by the cosine between the ray and the face's normal.
float ToleranceFor(const CTestMesh& mesh, std::size_t face, const CPoint3f& direction) {
  const auto corners = mesh.Face(face);
  const CPoint3f normal = Math::Cross(corners[1] - corners[0], corners[2] - corners[0]);
  const float cosine = std::abs(Math::Dot(normal, direction)) / (Math::Length(normal) * Math::Length(direction));
  return 2e-5f / std::max(cosine, 1e-4f);
}

// Nearest first. A front hit's brute-force (u, v) weigh corners 3k+1 and 3k+2; a back hit's, found
// on the turned face, weigh 3k+1 and 3k.
std::vector<CTouch> Touches(const CWorldMesh& mesh, const CPoint3f& origin, const CPoint3f& direction, bool culling) {
  std::vector<CTouch> touches;
  for (const CRayHit& hit : FrontHits(mesh.front, origin, direction))
    touches.push_back({hit.face, hit.distance, hit.u, 1.0f - hit.u - hit.v, ToleranceFor(mesh.front, hit.face, direction)});
  if (!culling)
    for (const CRayHit& hit : FrontHits(mesh.back, origin, direction))
      touches.push_back({hit.face, hit.distance, hit.u, hit.v, ToleranceFor(mesh.front, hit.face, direction)});
  std::sort(touches.begin(), touches.end(), [](const CTouch& a, const CTouch& b) { return a.distance < b.distance; });
  return touches;
}

// The hit point rebuilt from the face and its (u, v) over the mesh's corners.
CPoint3f Rebuilt(const CTestMesh& mesh, const CollisionFace& face) {
  const auto corners = mesh.Face(face.faceIndex);
  return corners[2] * (1.0f - face.u - face.v) + corners[1] * face.u + corners[0] * face.v;
}

struct CTestRay {
  CPoint3f origin;
  CPoint3f direction;
};

// Rays from all around the mesh, and a few from inside its box, towards points inside its faces
// (most touch) or anywhere in its box (many miss); directions of random length, so that distances
// are in lengths of the direction given.
std::vector<CTestRay> RandomRays(const CTestMesh& mesh, unsigned seed, int count) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f), signedUnit(-1.0f, 1.0f);
  CPoint3f low = mesh.positions.front(), high = low;
  for (const CPoint3f& p : mesh.positions) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  const CPoint3f centre = (low + high) * 0.5f, half = (high - low) * 0.5f;
  const float reach = 3.0f * Math::Length(half);
  auto inBox = [&](float spread) {
    return centre + CPoint3f{half.x * signedUnit(random), half.y * signedUnit(random), half.z * signedUnit(random)} * spread;
  };
  std::vector<CTestRay> rays;
  for (int i = 0; i < count; ++i) {
    CPoint3f origin = inBox(0.3f);
    if (i % 10 != 0) {
      const CPoint3f away{signedUnit(random), signedUnit(random), signedUnit(random)};
      origin = centre + Math::Normalise(away) * reach;
    }
    CPoint3f target = inBox(1.2f);
    if (i % 2 == 0) {
      const auto corners = mesh.Face(random() % mesh.FaceCount());
      float a = unit(random), b = unit(random);
      if (a + b > 1.0f) a = 1.0f - a, b = 1.0f - b;
      target = corners[0] * (1.0f - a - b) + corners[1] * a + corners[2] * b;
    }
    rays.push_back({origin, (target - origin) * (0.5f + 1.5f * unit(random))});
  }
  return rays;
}

// What a collider answered for one ray, against the truth. Disagreements at an edge are counted
// in `grazes`; any other is a failure.
struct CAnswer {
  bool contact = false;
  CollisionFace face;
};

void ExpectAgrees(const CAnswer& answer, const std::vector<CTouch>& truth, bool nearestOnly, const CTestMesh& placed,
                  const CTestRay& ray, int& grazes) {
  if (!answer.contact) {
    if (truth.empty()) return;
    if (EdgeWeight(truth.front().u, truth.front().v) < kGrazing) return void(++grazes);
    ADD_FAILURE() << "missed face " << truth.front().face << " at " << truth.front().distance;
    return;
  }
  const CollisionFace& face = answer.face;
  const CPoint3f along = ray.origin + ray.direction * face.distance;
  EXPECT_LT(Math::Length(along - Rebuilt(placed, face)), 1e-3f) << "face " << face.faceIndex;
  const auto candidates = nearestOnly && !truth.empty() ? std::vector<CTouch>{truth.front()} : truth;
  auto match = std::find_if(candidates.begin(), candidates.end(),
                            [&](const CTouch& t) { return t.face == face.faceIndex; });
  if (match == candidates.end()) {
    const bool tie = !truth.empty() && std::abs(truth.front().distance - face.distance) < 1e-4f;
    if (EdgeWeight(face.u, face.v) < kGrazing || tie || (!truth.empty() && EdgeWeight(truth.front().u, truth.front().v) < kGrazing))
      return void(++grazes);
    ADD_FAILURE() << "face " << face.faceIndex << " at " << face.distance << " is not "
                  << (truth.empty() ? std::string("a miss") : "face " + std::to_string(truth.front().face));
    return;
  }
  EXPECT_NEAR(face.distance, match->distance, match->tolerance * (1.0f + match->distance));
  EXPECT_NEAR(face.u, match->u, match->tolerance);
  EXPECT_NEAR(face.v, match->v, match->tolerance);
}

// Rotated about a slanted axis, scaled unevenly and moved.
CTransformf Slanted() {
  CTransformf world;
  Math::CMatrix3f scale{};
  scale.m[0][0] = 1.4f, scale.m[1][1] = 0.8f, scale.m[2][2] = 1.1f;
  world.basis = scale * Math::RotationFromAxisAngle(CPoint3f{1.0f, 2.0f, 0.5f}, 0.7f);
  world.translation = {0.4f, -0.3f, 0.6f};
  return world;
}

CTransformf Moved(const CPoint3f& to) { return {Math::CMatrix3f::Identity(), to}; }

CTestMesh Torus() { return MakeTorus({.around = 32, .across = 16}); }
CTestMesh Sphere() { return MakeSphere({.slices = 24, .stacks = 12}); }

// ---------------------------------------------------------------------------------------------------

class ColliderTest : public SimpleMeshesTesting::SimpleMeshesTest {
protected:
  void SetUp() override {
    SimpleMeshesTest::SetUp();
    ASSERT_TRUE(RegisterVoxadelClasses(kernel));
  }
  AutoPtr<Mirevo::IMeshCollider> NewCollider() {
    AutoPtr<Mirevo::IMeshCollider> collider = AutoPtr<ICommon>(kernel.CreateObject(821534));
    EXPECT_NE(collider, nullptr);
    return collider;
  }
  AutoPtr<Mirevo::IRayMeshCollider> NewRayCollider() {
    AutoPtr<Mirevo::IRayMeshCollider> collider = AutoPtr<ICommon>(kernel.CreateObject(11111));
    EXPECT_NE(collider, nullptr);
    return collider;
  }
  static CAnswer Ask(Mirevo::IMeshCollider& collider, const CTestRay& ray) {
    CAnswer answer;
    answer.contact = collider.Collide(ray.origin, ray.direction);
    EXPECT_EQ(collider.GetClosestFace(answer.face), answer.contact);
    return answer;
  }
};

TEST_F(ColliderTest, AreMadeByTheirClassIDsAndNames) {
  struct Row {
    ULong id;
    const char* registered;
    const char* name;
    Long interfaceID;
  };
  for (const Row& row : {Row{821534, "Mirevo::CHLCollider", "CHLCollider", Mirevo::IMeshCollider::iid},
                         Row{11111, "Mirevo::CRayMeshCollider", "CRayMeshCollider", Mirevo::IRayMeshCollider::iid},
                         Row{11111, "Mirevo::CRayMeshCollider", "CRayMeshCollider", Mirevo::IViewportEventListener::iid}}) {
    AutoPtr<ICommon> object = kernel.CreateObject(row.id);
    ASSERT_NE(object, nullptr) << row.registered;
    EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(object.Get())->GetName(), row.name);
    EXPECT_EQ(object->GetImplID(), row.id);
    EXPECT_NE(object->GetInterface(row.interfaceID), nullptr) << row.registered;
    EXPECT_NE(kernel.CreateObject(row.registered), nullptr);
  }
}

// One table over every setting and both sources: closest hit on and off, culling on and off, the
// mesh as it is and placed by a rotation with uneven scale.
TEST_F(ColliderTest, AgreeWithTryingEveryFace) {
  enum class Source { Buffer, Holder };
  struct Row {
    Source source;
    bool closestHit;
    bool culling;
    bool slanted;
    bool torus;
  };
  std::vector<Row> rows;
  for (Source source : {Source::Buffer, Source::Holder})
    for (bool closestHit : {true, false})
      for (bool culling : {true, false})
        for (bool slanted : {false, true})
          for (bool torus : {true, false}) rows.push_back({source, closestHit, culling, slanted, torus});

  unsigned seed = 1;
  for (const Row& row : rows) {
    const std::string name = std::string(row.source == Source::Buffer ? "mesh buffer" : "mesh holder") +
                             (row.torus ? ", torus" : ", sphere") + (row.closestHit ? ", closest hit" : ", every face") +
                             (row.culling ? ", culling" : ", both sides") + (row.slanted ? ", slanted" : "");
    SCOPED_TRACE(name);
    const CTestMesh mesh = row.torus ? Torus() : Sphere();
    const CTransformf world = row.slanted ? Slanted() : CTransformf::Identity();
    const CWorldMesh placed(Placed(mesh, world));
    AutoPtr<ICommon> item = row.source == Source::Buffer ? MeshBufferOf(mesh) : MeshHolderOf(mesh);
    AutoPtr<Mirevo::IMeshCollider> collider = NewCollider();
    EXPECT_EQ(collider->AddMesh(item, world), 0);
    collider->Build(row.closestHit, row.culling);

    const int count = 1000;
    int grazes = 0, contacts = 0;
    for (const CTestRay& ray : RandomRays(placed.front, seed++, count)) {
      const CAnswer answer = Ask(*collider, ray);
      EXPECT_EQ(collider->GetHitItem(), answer.contact ? item.Get() : nullptr);
      ExpectAgrees(answer, Touches(placed, ray.origin, ray.direction, row.culling), row.closestHit, placed.front, ray,
                   grazes);
      contacts += answer.contact;
    }
    EXPECT_LE(grazes, count / 100);
    EXPECT_GT(contacts, count / 4);  // the rays do reach the mesh
    EXPECT_LT(contacts, count);      // and some miss
  }
}

// One triangle whose corners run counter-clockwise seen from -z: the hit weighs its third, second
// and first corners as (1 - u - v), u and v.
TEST_F(ColliderTest, HitAFaceOnlyFromItsFrontWhenCulling) {
  CTestMesh triangle;
  triangle.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  triangle.indices = {0, 1, 2};
  struct Row {
    CPoint3f origin;
    CPoint3f direction;
    bool culling;
    bool contact;
  };
  AutoPtr<ICommon> item = MeshHolderOf(triangle);
  for (const Row& row : {Row{{0.2f, 0.2f, -1}, {0, 0, 2}, true, true}, Row{{0.2f, 0.2f, 1}, {0, 0, -2}, true, false},
                         Row{{0.2f, 0.2f, -1}, {0, 0, 2}, false, true}, Row{{0.2f, 0.2f, 1}, {0, 0, -2}, false, true}}) {
    SCOPED_TRACE(std::string(row.origin.z < 0 ? "front" : "back") + (row.culling ? ", culling" : ""));
    AutoPtr<Mirevo::IMeshCollider> collider = NewCollider();
    collider->AddMesh(item, CTransformf::Identity());
    collider->Build(true, row.culling);
    const CAnswer answer = Ask(*collider, {row.origin, row.direction});
    ASSERT_EQ(answer.contact, row.contact);
    if (!row.contact) continue;
    EXPECT_EQ(answer.face.faceIndex, 0u);
    EXPECT_FLOAT_EQ(answer.face.distance, 0.5f);
    EXPECT_NEAR(answer.face.u, 0.2f, 1e-6f);  // corner 1, (1, 0, 0)
    EXPECT_NEAR(answer.face.v, 0.6f, 1e-6f);  // corner 0, the origin
  }
}

// Registered far one first: every mesh is tried and the nearest contact wins, with its item.
TEST_F(ColliderTest, KeepTheNearestContactOfSeveralMeshes) {
  const CTestMesh sphere = Sphere();
  AutoPtr<ICommon> far = MeshHolderOf(sphere), near = MeshBufferOf(sphere);
  struct Row {
    const char* name;
    bool closestHit;
    CPoint3f origin;
    CPoint3f direction;
    ICommon* item;
    std::optional<float> distance;
  };
  for (const Row& row : {
           Row{"through both", true, {0, 0, 0}, {0, 0, 1}, near, 4.0f},
           Row{"from between them", true, {0, 0, 7}, {0, 0, 1}, far, 2.0f},
           Row{"from beyond the far one", true, {0, 0, 20}, {0, 0, -1}, far, 9.0f},
           Row{"beside both", true, {3, 0, 0}, {0, 0, 1}, nullptr, std::nullopt},
           Row{"every face: the first mesh touched", false, {0, 0, 0}, {0, 0, 1}, far, std::nullopt},
           Row{"every face, from between them", false, {0, 0, 7}, {0, 0, 1}, far, std::nullopt},
           Row{"every face, only the near one ahead", false, {0, 0, 8}, {0, 0, -1}, near, std::nullopt},
       }) {
    SCOPED_TRACE(row.name);
    AutoPtr<Mirevo::IMeshCollider> collider = NewCollider();
    EXPECT_EQ(collider->AddMesh(far, Moved({0, 0, 10})), 0);
    EXPECT_EQ(collider->AddMeshBuffer(near, Moved({0, 0, 5})), 1);
    collider->Build(row.closestHit, true);
    const CAnswer answer = Ask(*collider, {row.origin, row.direction});
    EXPECT_EQ(answer.contact, row.item != nullptr);
    EXPECT_EQ(collider->GetHitItem(), row.item);
    if (row.distance) {
      EXPECT_NEAR(answer.face.distance, *row.distance, 0.02f);  // the sphere's facets
    }
  }
}

TEST_F(ColliderTest, CollideWithTheTransformsGivenLast) {
  AutoPtr<ICommon> item = MeshHolderOf(Sphere());
  const CTestRay ray{{0, 0, 0}, {0, 0, 1}};
  AutoPtr<Mirevo::IMeshCollider> collider = NewCollider();
  collider->AddMesh(item, Moved({0, 0, 5}));
  EXPECT_FALSE(Ask(*collider, ray).contact);  // not built yet
  EXPECT_EQ(collider->GetHitItem(), nullptr);
  collider->Build(true, true);
  EXPECT_NEAR(Ask(*collider, ray).face.distance, 4.0f, 0.02f);

  collider->Clear();
  EXPECT_EQ(collider->GetHitItem(), nullptr);
  EXPECT_FALSE(Ask(*collider, ray).contact);
  EXPECT_EQ(collider->AddMesh(item, Moved({0, 0, 8})), 0);
  collider->Build(true, true);
  EXPECT_NEAR(Ask(*collider, ray).face.distance, 7.0f, 0.02f);
  EXPECT_EQ(collider->GetHitItem(), item.Get());

  collider->SetTransform(0, Moved({0, 0, 12}));
  EXPECT_NEAR(Ask(*collider, ray).face.distance, 11.0f, 0.02f);
  collider->SetTransform(1, Moved({0, 0, 3}));  // no such item
  collider->SetTransform(-1, Moved({0, 0, 3}));
  EXPECT_NEAR(Ask(*collider, ray).face.distance, 11.0f, 0.02f);
}

// A broken mesh (a face naming a vertex that is not there) or an item that is no mesh is refused
// by Build with an error naming it; the collider is left with nothing to collide with.
TEST_F(ColliderTest, RefuseBrokenMeshesAtBuild) {
  CTestMesh broken;
  broken.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  broken.indices = {0, 1, 2, 1, 3, 7};
  const CTestMesh sphere = Sphere();
  struct Row {
    const char* name;
    AutoPtr<ICommon> second;
    std::vector<std::string> named;
  };
  const std::vector<Row> rows = {
      {"mesh buffer", MeshBufferOf(broken), {"CHLCollider::Build: item 1", "face 1", "vertex 7", "vertex count 4"}},
      {"mesh holder", MeshHolderOf(broken), {"CHLCollider::Build: item 1", "face 1", "vertex 7", "vertex count 4"}},
      {"no mesh", NoMesh(), {"item 1", "neither IMeshBuffer nor IMeshHolder"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AutoPtr<Mirevo::IMeshCollider> collider = NewCollider();
    AutoPtr<ICommon> good = MeshHolderOf(sphere);
    collider->AddMesh(good, Moved({0, 0, 5}));
    collider->AddMesh(row.second, CTransformf::Identity());
    const std::string error = SimpleMeshesTesting::ErrorOf([&] { collider->Build(true, true); });
    for (const std::string& part : row.named) EXPECT_THAT(error, HasSubstr(part));
    EXPECT_FALSE(Ask(*collider, {{0, 0, 0}, {0, 0, 1}}).contact);
    EXPECT_EQ(collider->GetHitItem(), nullptr);
  }
}

// A scene graph: each node's mesh content registered with the node's world transform.

TEST_F(ColliderTest, RegisterTheMeshesOfANodeAndItsDescendants) {
  const CTestMesh sphere = Sphere();
  AutoPtr<ICommon> holder = MeshHolderOf(sphere), buffer = MeshBufferOf(sphere), drawingOnly = NoMesh();
  auto node = [&](ICommon* content, const CPoint3f& at) {
    AutoPtr<Mirevo::ISceneGraphNode> made = kernel.CreateObject(692383);
    EXPECT_NE(made, nullptr);
    if (content != nullptr)
      made->SetContent(static_cast<Render::IRenderSystemClient*>(content->GetInterface(Render::IRenderSystemClient::iid)));
    made->SetTransform(Moved(at));
    return made;
  };
  // World places: the root's sphere at (0, 0, 5), the grandchild's at (3, 0, 5), the drawing at (-3, 0, 5).
  AutoPtr<Mirevo::ISceneGraphNode> root = node(holder, {0, 0, 5}), child = node(nullptr, {1, 0, 0}),
                                   grandchild = node(buffer, {2, 0, 0}), drawing = node(drawingOnly, {-3, 0, 0});
  root->AddChild(child);
  root->AddChild(drawing);
  child->AddChild(grandchild);

  AutoPtr<Mirevo::IMeshCollider> collider = NewCollider();
  EXPECT_EQ(collider->AddNode(nullptr), -1);
  EXPECT_EQ(collider->AddNode(root), 1);
  collider->Build(true, true);
  struct Row {
    CPoint3f origin;
    ICommon* item;
  };
  for (const Row& row : {Row{{0, 0, 0}, holder}, Row{{3, 0, 0}, buffer}, Row{{-3, 0, 0}, nullptr}, Row{{1.5f, 0, 0}, nullptr}}) {
    SCOPED_TRACE(row.origin.x);
    const CAnswer answer = Ask(*collider, {row.origin, {0, 0, 1}});
    EXPECT_EQ(collider->GetHitItem(), row.item);
    if (row.item != nullptr) {
      EXPECT_NEAR(answer.face.distance, 4.0f, 0.02f);
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// The single-mesh collider over arrays its caller keeps.

struct CMeshArraysOf {
  explicit CMeshArraysOf(const CTestMesh& mesh) : triangles(mesh.indices.begin(), mesh.indices.end()) {
    for (const CPoint3f& p : mesh.positions) positions.insert(positions.end(), {p.x, p.y, p.z});
  }
  std::vector<float> positions;
  std::vector<unsigned> triangles;
};

TEST_F(ColliderTest, RayMeshColliderTouchesWhatTheFrontFacesOfItsArraysMeet) {
  enum class Placement { None, KeptMatrix, PerRay };
  const CTestMesh torus = Torus();
  const CMeshArraysOf arrays(torus);
  unsigned seed = 100;
  for (Placement placement : {Placement::None, Placement::KeptMatrix, Placement::PerRay}) {
    SCOPED_TRACE(static_cast<int>(placement));
    AutoPtr<Mirevo::IRayMeshCollider> collider = NewRayCollider();
    EXPECT_FALSE(collider->Collide({0, 0, -5}, {0, 0, 1}, nullptr));  // no mesh yet
    collider->SetMesh(static_cast<unsigned>(torus.positions.size()), static_cast<unsigned>(torus.FaceCount()),
                      arrays.triangles.data(), arrays.positions.data());
    const CTransformf world = placement == Placement::None ? CTransformf::Identity() : Slanted();
    Math::CMatrix4f kept = Math::ToMatrix4(CTransformf::Identity());
    if (placement == Placement::KeptMatrix) collider->SetWorldMatrix(&kept);
    kept = Math::ToMatrix4(world);  // kept, not copied: the change counts
    const CWorldMesh placed(Placed(torus, world));

    int grazes = 0;
    for (const CTestRay& ray : RandomRays(placed.front, seed++, 500)) {
      const bool contact = collider->Collide(ray.origin, ray.direction, placement == Placement::PerRay ? &world : nullptr);
      const std::vector<CTouch> truth = Touches(placed, ray.origin, ray.direction, true);
      if (contact == !truth.empty()) continue;
      const bool grazing = std::any_of(truth.begin(), truth.end(), [](const CTouch& t) { return EdgeWeight(t.u, t.v) < kGrazing; });
      if (grazing || truth.empty()) {
        ++grazes;
        continue;
      }
      ADD_FAILURE() << (contact ? "touched nothing the truth has" : "missed every face");
    }
    EXPECT_LE(grazes, 5);
  }
}

TEST_F(ColliderTest, RayMeshColliderRefusesAFaceNamingAMissingVertex) {
  const std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const std::vector<unsigned> good = {0, 1, 2}, broken = {0, 1, 2, 2, 1, 3};
  AutoPtr<Mirevo::IRayMeshCollider> collider = NewRayCollider();
  collider->SetMesh(3, 1, good.data(), positions.data());
  EXPECT_TRUE(collider->Collide({0.2f, 0.2f, -1}, {0, 0, 1}, nullptr));
  EXPECT_THAT(SimpleMeshesTesting::ErrorOf([&] { collider->SetMesh(3, 2, broken.data(), positions.data()); }),
              AllOf(HasSubstr("CRayMeshCollider::SetMesh"), HasSubstr("face 1"), HasSubstr("vertex 3")));
  EXPECT_FALSE(collider->Collide({0.2f, 0.2f, -1}, {0, 0, 1}, nullptr));
}

// As a listener: every event answered true; moves collide only while a press is under way, in any
// collider of the class.
TEST_F(ColliderTest, RayMeshColliderCollidesOnMovesBetweenAPressAndItsRelease) {
  const std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const std::vector<unsigned> triangles = {0, 1, 2};
  AutoPtr<ICommon> first = kernel.CreateObject(11111), second = kernel.CreateObject(11111);
  for (ICommon* object : {first.Get(), second.Get()})
    AutoPtr<Mirevo::IRayMeshCollider>(AutoPtr<ICommon>(object))->SetMesh(3, 1, triangles.data(), positions.data());
  auto* a = dynamic_cast<Mirevo::CRayMeshCollider*>(first.Get());
  auto* b = dynamic_cast<Mirevo::CRayMeshCollider*>(second.Get());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);

  Tactor::LogicEvent logic;
  Mirevo::ViewportEvent3D event;
  event.event = &logic;
  auto send = [&](Mirevo::CRayMeshCollider* to, Long type, Tactor::EventState state, bool towardsTheFace) {
    event.type = type;
    logic.state = state;
    event.rayOrigin = {0.2f, 0.2f, -1};
    event.rayDirection = towardsTheFace ? CPoint3f{0, 0, 1} : CPoint3f{0, 1, 0};
    EXPECT_TRUE(to->ProcessEvent(&event));
  };
  using Tactor::eStateEndPress;
  using Tactor::eStateNone;
  using Tactor::eStateStartPress;
  struct Step {
    const char* name;
    Mirevo::CRayMeshCollider* to;
    Long type;
    Tactor::EventState state;
    bool towardsTheFace;
    bool contactAfter;  // of the collider the event went to
  };
  send(a, Mirevo::eEventFire, eStateEndPress, false);  // no press left from elsewhere
  for (const Step& step : {
           Step{"move before any press", a, Mirevo::eEventMouseXMove, eStateNone, true, false},
           Step{"press", a, Mirevo::eEventFire, eStateStartPress, true, false},
           Step{"move while pressed", a, Mirevo::eEventMouseYMove, eStateNone, true, true},
           Step{"move away while pressed", a, Mirevo::eEventMouseXMove, eStateNone, false, false},
           Step{"the other collider, while pressed", b, Mirevo::eEventMouseXMove, eStateNone, true, true},
           Step{"move back", a, Mirevo::eEventMouseYMove, eStateNone, true, true},
           Step{"release", a, Mirevo::eEventChange, eStateEndPress, false, true},
           Step{"move away after release", a, Mirevo::eEventMouseXMove, eStateNone, false, true},
           Step{"another event", a, Mirevo::eEventMiddle, eStateStartPress, false, true},
           Step{"move away still", a, Mirevo::eEventMouseXMove, eStateNone, false, true},
           Step{"press with the other button", a, Mirevo::eEventChange, eStateStartPress, false, true},
           Step{"move away while pressed again", a, Mirevo::eEventMouseYMove, eStateNone, false, false},
           Step{"release", a, Mirevo::eEventFire, eStateEndPress, true, false},
       }) {
    SCOPED_TRACE(step.name);
    send(step.to, step.type, step.state, step.towardsTheFace);
    EXPECT_EQ(step.to->GetContactStatus(), step.contactAfter);
  }
  EXPECT_TRUE(a->ProcessEvent(nullptr));
}

}  // namespace
