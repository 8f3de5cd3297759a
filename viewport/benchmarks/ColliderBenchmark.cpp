// The mesh collider beside bare Embree doing the same job: one scene over the same triangles, one
// intersection per ray with the same back-face filter. The rays go through every pixel of a
// 400 x 250 perspective view of a torus of 10,000, 100,000 and 1,000,000 triangles; one iteration
// runs all of them. Building the collider is measured apart. (`make bench`; not a test.)
#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "ColliderSources.h"
#include "Math/PointOps.h"
#include "SceneViews.h"
#include "Shapes.h"
#include "Kernel.h"
#include "colliders/HLCollider.h"

namespace {

using namespace Varnoth;
using Math::CPoint3f;
using Mirevo::TestMeshes::CTestMesh;

// One eye ray as the camera gives it; both benchmarks pass the direction on without normalising
// it.
struct CRay {
  CPoint3f origin;
  CPoint3f direction;
};

// 400 × 250 makes 100,000 rays an iteration, which is also the item count behind the reported
// rates.
constexpr int kWidth = 400;
constexpr int kHeight = 250;

// The view is aimed with the frame's own ratio, 400 / 250 = 1.6, and the rays are stored row by
// row with x running fastest.
std::vector<CRay> PixelRays() {
  Mirevo::CViewportCamera camera;
  Mirevo::SceneTesting::Aim(camera, {Mirevo::SceneTesting::Projection::Perspective, 1.0f,
                                     float(kWidth) / float(kHeight), Mirevo::SceneTesting::Pose::Above});
  const Mirevo::SceneTesting::CPixelRect frame{0, 0, kWidth, kHeight};
  std::vector<CRay> rays;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      CRay ray;
      camera.CalcPixelRay(Mirevo::SceneTesting::ScreenOfPixel(frame, float(x), float(y)), ray.origin, ray.direction);
      rays.push_back(ray);
    }
  return rays;
}

// Built on the first call and then kept, so that both ray benchmarks trace the same rays in the
// same order.
const std::vector<CRay>& Rays() {
  static const std::vector<CRay> rays = PixelRays();
  return rays;
}

// Each size is made once. A std::map leaves its elements in place when others are added, so
// references handed out earlier stay valid.
const CTestMesh& TorusOf(std::size_t faces) {
  static std::map<std::size_t, CTestMesh> meshes;
  auto found = meshes.find(faces);
  if (found == meshes.end())
    found = meshes.emplace(faces, Mirevo::TestMeshes::MakeTorus(Mirevo::TestMeshes::CTorusShape::WithAboutFaces(faces))).first;
  return found->second;
}

// ---------------------------------------------------------------------------------------------------
// Bare Embree: the same triangles stored as the collider stores them, the same culling filter.

struct CBareScene {
  RTCDevice device = nullptr;
  RTCScene scene = nullptr;
  // Both pointers lead into buffers that Embree owns; they hold as long as the scene keeps the
  // geometry.
  const float* vertices = nullptr;
  const std::uint32_t* triangles = nullptr;

  // The geometry keeps this object's address for the filter, so the object has to stay where it
  // was built for as long as rays are traced.
  explicit CBareScene(const CTestMesh& mesh) {
    device = rtcNewDevice("threads=1");
    scene = rtcNewScene(device);
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                          3 * sizeof(float), mesh.positions.size()));
    for (std::size_t i = 0; i < mesh.positions.size(); ++i)
      v[3 * i] = mesh.positions[i].x, v[3 * i + 1] = mesh.positions[i].y, v[3 * i + 2] = mesh.positions[i].z;
    auto* t = static_cast<std::uint32_t*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                                                  3 * sizeof(std::uint32_t), mesh.FaceCount()));
    // The corners go in backwards: a face (0, 1, 2) is stored as (2, 1, 0). That turns its winding
    // round, and with it the sign of the normal that BackFaceFilter computes.
    for (std::size_t f = 0; f < mesh.FaceCount(); ++f)
      t[3 * f] = mesh.indices[3 * f + 2], t[3 * f + 1] = mesh.indices[3 * f + 1], t[3 * f + 2] = mesh.indices[3 * f];
    rtcSetGeometryUserData(geometry, this);
    rtcSetGeometryIntersectFilterFunction(geometry, BackFaceFilter);
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene, geometry);
    // The attached scene holds a reference of its own, so this gives up only the local one and the
    // buffers live on.
    rtcReleaseGeometry(geometry);
    // The geometry has to be committed and attached before this builds the scene's search
    // structure; no ray may be traced earlier.
    rtcCommitScene(scene);
    // Setting these after the commit is early enough, since the filter reads them only while a ray
    // is traced.
    vertices = v;
    triangles = t;
  }
  ~CBareScene() {
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
  }

  // Both lookups step by three: corner 1 of face 2 is triangles[7], and if that names vertex 5,
  // its coordinates start at float 15.
  CPoint3f Corner(std::uint32_t face, int corner) const {
    const float* p = vertices + 3 * std::size_t(triangles[3 * std::size_t(face) + corner]);
    return {p[0], p[1], p[2]};
  }

  // Embree calls this for each hit it is about to accept. Clearing valid[0] rejects the hit and
  // the search goes on to other triangles; index 0 is enough because rtcIntersect1 passes one ray
  // at a time.
  static void BackFaceFilter(const RTCFilterFunctionNArguments* args) {
    const auto* bare = static_cast<const CBareScene*>(args->geometryUserPtr);
    const std::uint32_t face = RTCHitN_primID(args->hit, args->N, 0);
    const CPoint3f a = bare->Corner(face, 0);
    const CPoint3f normal = Math::Cross(bare->Corner(face, 1) - a, bare->Corner(face, 2) - a);
    const CPoint3f direction{RTCRayN_dir_x(args->ray, args->N, 0), RTCRayN_dir_y(args->ray, args->N, 0),
                             RTCRayN_dir_z(args->ray, args->N, 0)};
    // With a stored normal of (0, 0, 1), a ray along (0, 0, -1) gives -1 and keeps its hit, while
    // one along (0, 0, 1) gives 1 and loses it. Edge-on rays and triangles without area give 0 and
    // are dropped too.
    if (Math::Dot(direction, normal) >= 0.0f) args->valid[0] = 0;
  }
};

void BareEmbree(benchmark::State& state) {
  // Made before the loop, so that neither the torus nor the scene build counts in the time.
  const CBareScene bare(TorusOf(std::size_t(state.range(0))));
  std::int64_t contacts = 0;
  for (auto _ : state) {
    // Starts again in each iteration, so the counter shows the contacts of one pass however many
    // iterations run.
    contacts = 0;
    for (const CRay& ray : Rays()) {
      RTCIntersectContext context;
      rtcInitIntersectContext(&context);
      RTCRayHit hit{};
      hit.ray.org_x = ray.origin.x, hit.ray.org_y = ray.origin.y, hit.ray.org_z = ray.origin.z;
      hit.ray.dir_x = ray.direction.x, hit.ray.dir_y = ray.direction.y, hit.ray.dir_z = ray.direction.z;
      hit.ray.tnear = 0.0f;
      // Embree shortens tfar to the distance of the hit it finds, so each ray needs a fresh,
      // unlimited range.
      hit.ray.tfar = std::numeric_limits<float>::infinity();
      hit.ray.mask = ~0u;
      // A miss leaves this field alone. The zeroed structure would hold 0, a valid geometry id,
      // and each miss would then count as a contact.
      hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
      rtcIntersect1(bare.scene, &context, &hit);
      if (hit.hit.geomID != RTC_INVALID_GEOMETRY_ID) {
        benchmark::DoNotOptimize(hit.hit.primID);
        ++contacts;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(Rays().size()));
  state.counters["contacts"] = double(contacts);
}

// ---------------------------------------------------------------------------------------------------
// The collider: built once, then Collide and GetClosestFace per ray.

AutoPtr<Mirevo::CHLCollider> BuiltCollider(ICommon* mesh) {
  AutoPtr<Mirevo::CHLCollider> collider(new Mirevo::CHLCollider);
  collider->Release();  // the creation's own reference
  // The identity transform leaves the vertices where the Embree scene has them, so the same rays
  // fit both. The mesh must be added before Build.
  collider->AddMeshBuffer(mesh, Math::CTransformf::Identity());
  collider->Build(true, true);
  return collider;
}

// The scene-object library's mesh buffer holding the torus, made by a started kernel.
AutoPtr<ICommon> MeshBufferOf(std::size_t faces) {
  // Runs on the first call only, and its result is kept: if registering fails once, later calls
  // return null as well.
  static const bool started = [] {
    Core::CKernel& kernel = Core::CKernel::GetInstance();
    kernel.Init();
    return ColliderTesting::RegisterVoxadelClasses(kernel);
  }();
  if (!started) return nullptr;
  return ColliderTesting::MeshBufferOf(TorusOf(faces));
}

void Collider(benchmark::State& state) {
  AutoPtr<ICommon> mesh = MeshBufferOf(std::size_t(state.range(0)));
  // Ends this size before the timed loop with an error in the report.
  if (mesh == nullptr) return state.SkipWithError("no mesh buffer");
  AutoPtr<Mirevo::CHLCollider> collider = BuiltCollider(mesh);
  std::int64_t contacts = 0;
  for (auto _ : state) {
    contacts = 0;
    for (const CRay& ray : Rays()) {
      Mirevo::CollisionFace face;
      // Collide does the search and GetClosestFace fetches its result, so the order matters; a ray
      // counts only when both succeed.
      if (collider->Collide(ray.origin, ray.direction) && collider->GetClosestFace(face)) {
        benchmark::DoNotOptimize(face);
        ++contacts;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(Rays().size()));
  state.counters["contacts"] = double(contacts);
}

void ColliderBuild(benchmark::State& state) {
  AutoPtr<ICommon> mesh = MeshBufferOf(std::size_t(state.range(0)));
  if (mesh == nullptr) return state.SkipWithError("no mesh buffer");
  // The mesh is made outside the loop. The temporary pointer lets go of the collider at the end of
  // the statement, so giving it up is timed along with creating, filling and building it.
  for (auto _ : state) benchmark::DoNotOptimize(BuiltCollider(mesh).Get());
}

// The argument is the face count that the benchmarks read as state.range(0) and hand to TorusOf.
void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BareEmbree)->Apply(Sizes);
BENCHMARK(Collider)->Apply(Sizes);
BENCHMARK(ColliderBuild)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
