// Hostile rays through the colliders plug-ins make by class id: the collider of registered meshes
// for each setting and source, and the single-mesh collider called directly, placed either way and
// as a listener of pointer moves. Each ray is answered without stopping the program, as the ray
// kit answers it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ColliderSources.h"
#include "HostileRays.h"
#include "Mirevo/IMeshCollider.h"
#include "Mirevo/ViewportEvent3D.h"
#include "SimpleMeshesTestSupport.h"
#include "colliders/RayMeshCollider.h"

namespace {

using namespace ColliderTesting;
using HostileRays::CPoint3f;
using Math::CTransformf;

CTestMesh Triangle() {
  CTestMesh mesh;
  const std::vector<float>& p = HostileRays::kTrianglePositions;
  for (std::size_t i = 0; i < p.size(); i += 3) mesh.positions.push_back({p[i], p[i + 1], p[i + 2]});
  mesh.indices.assign(HostileRays::kTriangleFaces.begin(), HostileRays::kTriangleFaces.end());
  return mesh;
}

// Twice the size about the origin: distances along a ray stay what they are in world space.
CTransformf Doubled() {
  CTransformf world = CTransformf::Identity();
  for (int axis = 0; axis < 3; ++axis) world.basis.m[axis][axis] = 2.0f;
  return world;
}

class HostileRayColliderTest : public SimpleMeshesTesting::SimpleMeshesTest {
protected:
  void SetUp() override {
    SimpleMeshesTest::SetUp();
    ASSERT_TRUE(RegisterVoxadelClasses(kernel));
  }
  // Asks `collide` the table's rays, each after an ordinary ray that touches the face.
  static void ExpectTheTable(const std::function<bool(const CPoint3f&, const CPoint3f&)>& collide,
                             const std::function<void(bool contact, const HostileRays::CRay&)>& check) {
    for (const HostileRays::CRay& ray : HostileRays::Table()) {
      SCOPED_TRACE(ray.name);
      ASSERT_TRUE(collide({0, 0, -5}, {0, 0, 1}));
      const bool contact = collide(ray.origin, ray.direction);
      EXPECT_EQ(contact, ray.distance.has_value());
      check(contact, ray);
    }
  }
};

TEST_F(HostileRayColliderTest, TheColliderOfRegisteredMeshesAnswersEachRay) {
  for (bool closestHit : {true, false})
    for (bool buffer : {true, false}) {
      SCOPED_TRACE(std::string(closestHit ? "closest hit" : "any hit") + (buffer ? ", a mesh buffer" : ", a mesh holder"));
      AutoPtr<Mirevo::IMeshCollider> collider = AutoPtr<ICommon>(kernel.CreateObject(821534));
      ASSERT_NE(collider, nullptr);
      AutoPtr<ICommon> item = buffer ? MeshBufferOf(Triangle()) : MeshHolderOf(Triangle());
      collider->AddMesh(item.Get(), CTransformf::Identity());
      collider->AddMesh(item.Get(), Doubled());
      collider->Build(closestHit, true);
      ExpectTheTable([&](const CPoint3f& o, const CPoint3f& d) { return collider->Collide(o, d); },
                     [&](bool contact, const HostileRays::CRay& ray) {
                       Mirevo::CollisionFace face;
                       EXPECT_EQ(collider->GetClosestFace(face), contact);
                       EXPECT_EQ(collider->GetHitItem(), contact ? item.Get() : nullptr);
                       if (contact) EXPECT_NEAR(face.distance, *ray.distance, *ray.distance * 1e-5f);
                     });
    }
}

TEST_F(HostileRayColliderTest, TheSingleMeshColliderAnswersEachRayHoweverItIsPlaced) {
  AutoPtr<ICommon> object = kernel.CreateObject(11111);
  AutoPtr<Mirevo::IRayMeshCollider> collider = AutoPtr<ICommon>(object.Get());
  auto* listener = dynamic_cast<Mirevo::CRayMeshCollider*>(object.Get());
  ASSERT_NE(listener, nullptr);
  const std::vector<unsigned>& faces = HostileRays::kTriangleFaces;
  collider->SetMesh(3, 1, faces.data(), HostileRays::kTrianglePositions.data());
  const CTransformf doubled = Doubled();
  const Math::CMatrix4f doubledMatrix = Math::ToMatrix4(doubled);
  auto contactStatus = [&](bool contact, const HostileRays::CRay&) { EXPECT_EQ(listener->GetContactStatus(), contact); };
  for (const Math::CMatrix4f* kept : {static_cast<const Math::CMatrix4f*>(nullptr), &doubledMatrix}) {
    SCOPED_TRACE(kept != nullptr ? "a world matrix kept" : "no world matrix kept");
    collider->SetWorldMatrix(kept);
    ExpectTheTable([&](const CPoint3f& o, const CPoint3f& d) { return collider->Collide(o, d, nullptr); }, contactStatus);
    ExpectTheTable([&](const CPoint3f& o, const CPoint3f& d) { return collider->Collide(o, d, &doubled); }, contactStatus);
    // Pointer moves while a press is under way collide with the event's ray.
    Tactor::LogicEvent logic;
    Mirevo::ViewportEvent3D event;
    event.event = &logic;
    auto send = [&](Long type, Tactor::EventState state, const CPoint3f& origin, const CPoint3f& direction) {
      event.type = type;
      logic.state = state;
      event.rayOrigin = origin;
      event.rayDirection = direction;
      EXPECT_TRUE(listener->ProcessEvent(&event));
      return listener->GetContactStatus();
    };
    send(Mirevo::eEventFire, Tactor::eStateStartPress, {}, {});
    ExpectTheTable([&](const CPoint3f& o, const CPoint3f& d) { return send(Mirevo::eEventMouseXMove, Tactor::eStateNone, o, d); },
                   contactStatus);
    send(Mirevo::eEventFire, Tactor::eStateEndPress, {}, {});
  }
}

}  // namespace
