// Hostile rays through every way the ray kit is run: each setting, in world space and through a
// placement given either way. A ray the kit cannot take answers no contact and leaves no face of an
// earlier run behind; one it can take, however large its numbers, answers as any other ray.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <string>

#include "Colliders/CollisionModel.h"
#include "Colliders/RayCollider.h"
#include "HostileRays.h"

using namespace Varnoth;
using Colliders::CCollisionFace;
using Colliders::CCollisionModel;
using Colliders::CPlacement;
using Colliders::CRayCollider;
using HostileRays::CPoint3f;

namespace {

CCollisionModel Triangle() {
  return CCollisionModel({std::span<const float>(HostileRays::kTrianglePositions),
                          std::span<const std::uint32_t>(HostileRays::kTriangleFaces)});
}

// Twice the size about the origin: the face stays in the plane z = 0, and every distance along a
// ray stays what it is in world space.
Math::CMatrix4f Doubled() {
  Math::CMatrix4f world = Math::CMatrix4f::Identity();
  for (int axis = 0; axis < 3; ++axis) world.m[axis][axis] = 2.0f;
  return world;
}

struct CSetting {
  const char* name;
  std::function<void(CRayCollider&)> apply;
};

const CSetting kSettings[] = {
    {"nearest face", [](CRayCollider& c) { c.SetClosestHit(true); }},
    {"first contact", [](CRayCollider& c) { c.SetFirstContact(true); }},
    {"every face", [](CRayCollider& c) { c.SetClosestHit(false); }},
    {"nearest face, no culling", [](CRayCollider& c) { c.SetCulling(false); }},
};

// The ways a ray reaches the kit: in world space, or through a placement made by the kit or from a
// matrix on each run.
struct CEntry {
  const char* name;
  std::function<bool(CRayCollider&, const CPoint3f&, const CPoint3f&, const CCollisionModel&)> collide;
};

const Math::CMatrix4f kDoubled = Doubled();
const CEntry kEntries[] = {
    {"in world space", [](CRayCollider& c, const auto& o, const auto& d, const auto& m) { return c.Collide(o, d, m); }},
    {"no matrix", [](CRayCollider& c, const auto& o, const auto& d, const auto& m) { return c.Collide(o, d, m, nullptr); }},
    {"placed", [](CRayCollider& c, const auto& o, const auto& d, const auto& m) { return c.Collide(o, d, m, CPlacement(kDoubled)); }},
    {"a matrix", [](CRayCollider& c, const auto& o, const auto& d, const auto& m) { return c.Collide(o, d, m, &kDoubled); }},
};

}  // namespace

TEST(HostileRayTest, EachSettingAndEntryAnswersEachRayWithoutStopping) {
  const CCollisionModel model = Triangle();
  for (const CSetting& setting : kSettings)
    for (const CEntry& entry : kEntries)
      for (const HostileRays::CRay& ray : HostileRays::Table()) {
        SCOPED_TRACE(std::string(setting.name) + ", " + entry.name + ": " + ray.name);
        CRayCollider collider;
        setting.apply(collider);
        std::vector<CCollisionFace> faces;
        collider.SetDestination(&faces);
        // A contact first, so that a refused ray shows it leaves nothing of it.
        ASSERT_TRUE(entry.collide(collider, {0, 0, -5}, {0, 0, 1}, model));
        ASSERT_EQ(faces.size(), 1u);
        const bool contact = entry.collide(collider, ray.origin, ray.direction, model);
        EXPECT_EQ(contact, ray.distance.has_value());
        EXPECT_EQ(collider.GetContactStatus(), contact);
        ASSERT_EQ(faces.size(), contact ? 1u : 0u);
        if (!contact) continue;
        EXPECT_EQ(faces[0].index, 0u);
        EXPECT_NEAR(faces[0].distance, *ray.distance, *ray.distance * 1e-5f);
      }
}

// Finite world rays whose placement takes them beyond what a float holds, or a placement that is
// no number at all.
TEST(HostileRayTest, APlacementThatMakesTheRayNoNumberAnswersNoContact) {
  const CCollisionModel model = Triangle();
  Math::CMatrix4f farAway = Math::CMatrix4f::Identity();
  farAway.m[3][2] = FLT_MAX;
  Math::CMatrix4f tiny = Math::CMatrix4f::Identity();
  for (int axis = 0; axis < 3; ++axis) tiny.m[axis][axis] = 1e-30f;
  Math::CMatrix4f broken = Math::CMatrix4f::Identity();
  broken.m[1][1] = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Math::CMatrix4f world;
    CPoint3f origin;
  };
  const Case cases[] = {
      {"moved by the largest float, the ray from below it", farAway, {0, 0, -FLT_MAX}},
      {"shrunk by 1e-30, the ray from 1e10 away", tiny, {0, 0, -1e10f}},
      {"a NaN in the matrix", broken, {0, 0, -5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRayCollider collider;
    EXPECT_FALSE(collider.Collide(c.origin, {0, 0, 1}, model, &c.world));
    EXPECT_FALSE(collider.Collide(c.origin, {0, 0, 1}, model, CPlacement(c.world)));
  }
}
