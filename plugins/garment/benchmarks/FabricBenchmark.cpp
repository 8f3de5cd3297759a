// The fabric's mesh work beside CGAL doing the same on the same mesh. The mold is generated with
// 500 torso rings and 150 rings per arm, 63 points each: about 100,000 triangles; every tenth ring's
// edges are flagged on both sides, as a cut along the ring flags them.
// - Refine: the fabric's refinement with the limit at half the mean edge length and no split limit,
//   beside CGAL's split_long_edges with the same limit on a surface mesh of the same triangles.
//   The mesh is put back before each run, untimed.
// The ratios (Mirevo over CGAL) and the face counts are printed at the end. (`make bench`; not a test.)
#include <CGAL/Polygon_mesh_processing/remesh.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Mirevo/IMold.h"
#include "Mirevo/IMoldPipeline.h"
#include "Mirevo/IStrip.h"
#include "Mirevo/StripGeometry.h"
#include "MoldFiles.h"
#include "StartedGarmentKernel.h"
#include "Voxadel/IMeshBuffer.h"
#include "fabric/FabricRefinement.h"

namespace {

using namespace Varnoth;
using GarmentPrograms::CStartedGarmentKernel;
using Math::CPoint3f;

using Kernel = CGAL::Simple_cartesian<double>;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

constexpr ULong kPipelineClass = 74494;
constexpr ULong kMeshBufferClass = 704804;
constexpr const char* kPrefix = "Bench/Torso";
constexpr MoldFiles::TorsoScale kScale{500, 63, 150, 63};
constexpr int kCutEvery = 10;
constexpr ULong kReservedMemory = 2048u << 20;

// The strips' triangles welded by vertex code and texture code, as the fabric welds them (the first
// strip that lists a code gives its position), with their edge flags.
struct Soup {
  std::vector<CPoint3f> positions;
  std::vector<CPoint3f> texCoords;
  std::vector<std::array<ULong, 3>> triangles;
  std::vector<std::array<ULong, 3>> texTriangles;
  std::vector<std::array<bool, 3>> flags;
};

// Flags the edges that run along every tenth ring, on each triangle that has one.
void FlagRings(Mirevo::IMold& mold) {
  for (ULong k = 0; k < mold.GetNumStrips(); ++k) {
    Mirevo::IStrip* strip = mold.GetStrip(static_cast<std::uint16_t>(k));
    for (std::uint16_t t = 0; t < strip->GetNumTriangles(); ++t) {
      const Mirevo::StripTriangle triangle = strip->GetTriangle(t);
      const std::uint32_t codes[3] = {triangle.code0, triangle.code1, triangle.code2};
      for (std::uint16_t e = 0; e < 3; ++e) {
        const std::uint16_t section = Mirevo::CodeSection(codes[e]);
        if (section == Mirevo::CodeSection(codes[(e + 1) % 3]) && section % kCutEvery == 0) strip->SetEdgeFlag(t, e, 1);
      }
    }
  }
}

Soup Weld(Mirevo::IMold& mold) {
  Soup soup;
  std::map<std::uint32_t, ULong> vertexOf, texOf;
  for (ULong k = 0; k < mold.GetNumStrips(); ++k) {
    Mirevo::IStrip* strip = mold.GetStrip(static_cast<std::uint16_t>(k));
    if (!strip->IsVisible()) continue;
    for (std::uint16_t v = 0; v < strip->GetNumVertices(); ++v) {
      if (vertexOf.try_emplace(strip->GetVertexCode(v), ULong(soup.positions.size())).second)
        soup.positions.push_back(strip->GetVertexPosition(v));
    }
    for (std::uint16_t v = 0; v < strip->GetNumTextureVertices(); ++v) {
      if (texOf.try_emplace(strip->GetTextureVertexCode(v), ULong(soup.texCoords.size())).second)
        soup.texCoords.push_back(strip->GetTextureVertexPosition(v));
    }
    for (std::uint16_t t = 0; t < strip->GetNumTriangles(); ++t) {
      const Mirevo::StripTriangle triangle = strip->GetTriangle(t);
      const Mirevo::StripMapTriangle& tex = strip->GetTextureTriangle(t);
      soup.triangles.push_back({vertexOf[triangle.code0], vertexOf[triangle.code1], vertexOf[triangle.code2]});
      soup.texTriangles.push_back({texOf[tex.code0], texOf[tex.code1], texOf[tex.code2]});
      soup.flags.push_back({triangle.edgeFlags[0] != 0, triangle.edgeFlags[1] != 0, triangle.edgeFlags[2] != 0});
    }
  }
  return soup;
}

double Distance(const CPoint3f& a, const CPoint3f& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The mean length of the soup's edges, each counted once.
double MeanEdgeLength(const Soup& soup) {
  std::map<std::pair<ULong, ULong>, double> lengths;
  for (const std::array<ULong, 3>& t : soup.triangles) {
    for (int e = 0; e < 3; ++e) {
      const ULong a = t[e], b = t[(e + 1) % 3];
      lengths.try_emplace({std::min(a, b), std::max(a, b)}, Distance(soup.positions[a], soup.positions[b]));
    }
  }
  double sum = 0;
  for (const auto& entry : lengths) sum += entry.second;
  return lengths.empty() ? 0 : sum / double(lengths.size());
}

struct Scene {
  CStartedGarmentKernel* garment = nullptr;
  Soup soup;
  float limit = 0;
  std::vector<Kernel::Point_3> points;
  std::vector<std::vector<std::size_t>> polygons;
  SurfaceMesh surface;
  std::map<std::string, double> faces;  // per benchmark, the faces it left
};

Scene* g_scene = nullptr;

// ---- Refinement ----

void Fill(Voxadel::IMeshBuffer& mesh, const Soup& soup) {
  mesh.SetNumVertices(0, ULong(soup.positions.size()));
  mesh.SetNumFaces(ULong(soup.triangles.size()), 0);
  mesh.SetEdgeFlagMode(true);
  mesh.SetNumTexChannels(1);
  mesh.SetNumTexCoords(0, 0);
  for (const CPoint3f& p : soup.positions) mesh.AddVertex(p);
  for (const CPoint3f& t : soup.texCoords) mesh.AddTexCoord(0, t);
  for (ULong f = 0; f < soup.triangles.size(); ++f) {
    const std::array<ULong, 3>& t = soup.triangles[f];
    const std::array<ULong, 3>& tex = soup.texTriangles[f];
    mesh.SetFace(f, {{t[0], t[1], t[2]}, 0});
    mesh.SetTexFace(0, f, {{tex[0], tex[1], tex[2]}});
    for (ULong e = 0; e < 3; ++e) mesh.SetFaceEdgeFlag(f, e, soup.flags[f][e] ? 1 : 0);
  }
  mesh.Finalize(0);
}

void RefineMirevo(benchmark::State& state) {
  Scene& scene = *g_scene;
  AutoPtr<Voxadel::IMeshBuffer> mesh = scene.garment->Make<Voxadel::IMeshBuffer>(kMeshBufferClass);
  std::vector<ULong> origins;
  std::vector<float> values;
  for (auto _ : state) {
    state.PauseTiming();
    Fill(*mesh, scene.soup);
    origins.assign(scene.soup.triangles.size(), 0);
    values.assign(scene.soup.positions.size(), 0.0f);
    state.ResumeTiming();
    Mirevo::RefineFabricMesh(*mesh, origins, values, scene.limit, std::numeric_limits<ULong>::max());
  }
  scene.faces["Refine/Mirevo"] = mesh->GetNumFaces();
  state.counters["faces"] = mesh->GetNumFaces();
}

// A fresh copy each run (the last one dropped untimed), so that its arrays grow as the fabric's do.
void RefineCGAL(benchmark::State& state) {
  Scene& scene = *g_scene;
  std::unique_ptr<SurfaceMesh> mesh;
  for (auto _ : state) {
    state.PauseTiming();
    mesh = std::make_unique<SurfaceMesh>(scene.surface);
    state.ResumeTiming();
    PMP::split_long_edges(edges(*mesh), scene.limit, *mesh);
  }
  scene.faces["Refine/CGAL"] = mesh->number_of_faces();
  state.counters["faces"] = mesh->number_of_faces();
}

// Prints each Mirevo run's time over CGAL's, and the faces each left.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* pair : {"Refine"}) {
      const auto mirevo = m_times.find(std::string(pair) + "/Mirevo");
      const auto cgal = m_times.find(std::string(pair) + "/CGAL");
      if (mirevo == m_times.end() || cgal == m_times.end() || cgal->second <= 0) continue;
      std::printf("%s: Mirevo / CGAL = %.2f (faces: Mirevo %.0f, CGAL %.0f)\n", pair, mirevo->second / cgal->second,
                  g_scene->faces[std::string(pair) + "/Mirevo"], g_scene->faces[std::string(pair) + "/CGAL"]);
    }
  }

private:
  std::map<std::string, double> m_times;
};

bool BuildScene(CStartedGarmentKernel& garment, Scene& scene) {
  scene.garment = &garment;
  AutoPtr<Mirevo::IMoldPipeline> pipeline = garment.Make<Mirevo::IMoldPipeline>(kPipelineClass);
  if (!pipeline->SetMold(kPrefix)) return false;
  Mirevo::IMold& mold = *pipeline->GetMold();
  FlagRings(mold);
  scene.soup = Weld(mold);
  scene.limit = float(MeanEdgeLength(scene.soup) / 2);
  for (const CPoint3f& p : scene.soup.positions) scene.points.emplace_back(p.x, p.y, p.z);
  for (const std::array<ULong, 3>& t : scene.soup.triangles) scene.polygons.push_back({t[0], t[1], t[2]});
  if (!PMP::is_polygon_soup_a_polygon_mesh(scene.polygons)) {
    std::fprintf(stderr, "FabricBenchmark: the mold's triangles do not make a surface mesh\n");
    return false;
  }
  PMP::polygon_soup_to_polygon_mesh(scene.points, scene.polygons, scene.surface);
  std::printf("Mold: %zu triangles, %zu vertices; limit %.4f (half the mean edge length)\n", scene.soup.triangles.size(),
              scene.soup.positions.size(), double(scene.limit));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("fabric-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(work / "Bench");
  if (!MoldFiles::WriteMoldFolder((work / kPrefix).string(), MoldFiles::MakeTorsoMold(kScale))) {
    std::fprintf(stderr, "FabricBenchmark: the mold could not be written under %s\n", work.c_str());
    return 2;
  }
  int status = 0;
  {
    // The refined meshes of both sides live in the engine heap: room for them, as the program has.
    Core::CKernel::GetInstance().SetReservedMemory(kReservedMemory);
    CStartedGarmentKernel garment(ENGINE_DIR, VIEWPORT_LIBRARY, GARMENT_LIBRARY, RUN_DIR, work);
    Scene scene;
    if (!BuildScene(garment, scene)) {
      std::fprintf(stderr, "FabricBenchmark: the generated mold did not load\n");
      status = 2;
    } else {
      g_scene = &scene;
      benchmark::RegisterBenchmark("Refine/Mirevo", RefineMirevo)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("Refine/CGAL", RefineCGAL)->Unit(benchmark::kMillisecond);
      CRatioReporter reporter;
      benchmark::RunSpecifiedBenchmarks(&reporter);
      g_scene = nullptr;
    }
  }
  std::filesystem::remove_all(work);
  benchmark::Shutdown();
  return status;
}
