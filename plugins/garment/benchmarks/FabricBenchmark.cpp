// The fabric's mesh work beside CGAL doing the same on the same mesh. The mold is generated with
// 500 torso rings and 150 rings per arm, 63 points each: about 100,000 triangles; every tenth ring's
// edges are flagged on both sides, as a cut along the ring flags them. A fabric is built over the
// mold's strips; CGAL gets the triangles of its render mesh, indexed by the same (code-welded)
// vertices, with the same flags.
// - Refine: the fabric's RefineMesh with the limit at half the mean edge length and no split limit,
//   beside CGAL's split_long_edges with the same limit on a surface mesh of the same triangles.
//   Both start from the unrefined mesh, put back untimed before each run.
// - Pieces: the fabric's UpdateMesh then FindPieces, beside CGAL building a surface mesh from the
//   triangles (polygon_soup_to_polygon_mesh) and labelling connected_components with an
//   edge_is_constrained_map from the same flags. Both must find the same number of pieces.
// Both sides allocate through the engine heap (the process's operator new). Fresh pages cost much
// on some machines; the runs after the first reuse what earlier runs left committed, as far as each
// side's way of growing lets them.
// The ratios (Mirevo over CGAL), the face counts and the piece counts are printed at the end.
// (`make bench`; not a test.)
#include <CGAL/Polygon_mesh_processing/connected_components.h>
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

#include "Mirevo/IFabric.h"
#include "Mirevo/IMold.h"
#include "Mirevo/IMoldPipeline.h"
#include "Mirevo/IStrip.h"
#include "Mirevo/StripGeometry.h"
#include "MoldFiles.h"
#include "StartedGarmentKernel.h"
#include "Voxadel/IMeshBuffer.h"
#include "TimesReporter.h"

namespace {

using namespace Varnoth;
using GarmentPrograms::CStartedGarmentKernel;
using Math::CPoint3f;

using Kernel = CGAL::Simple_cartesian<double>;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

constexpr ULong kPipelineClass = 74494;
constexpr ULong kFabricClass = 657319;
constexpr const char* kPrefix = "Bench/Torso";
constexpr MoldFiles::TorsoScale kScale{500, 63, 150, 63};
constexpr int kCutEvery = 10;
constexpr ULong kReservedMemory = 2048u << 20;

// The fabric's render mesh as plain triangles: its positions, its faces' corners and their flags.
struct Soup {
  std::vector<CPoint3f> positions;
  std::vector<std::array<ULong, 3>> triangles;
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

Soup SoupOf(Voxadel::IMeshBuffer& mesh) {
  Soup soup;
  for (ULong v = 0; v < mesh.GetNumVertices(); ++v) soup.positions.push_back(mesh.GetVertex(v));
  for (ULong f = 0; f < mesh.GetNumFaces(); ++f) {
    const Voxadel::MeshFace face = mesh.GetFace(f);
    soup.triangles.push_back({face.v[0], face.v[1], face.v[2]});
    soup.flags.push_back({mesh.GetFaceEdgeFlag(f, 0), mesh.GetFaceEdgeFlag(f, 1), mesh.GetFaceEdgeFlag(f, 2)});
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
  AutoPtr<Mirevo::IMoldPipeline> pipeline;  // holds the mold and its strips
  AutoPtr<Mirevo::IFabric> fabric;
  Soup soup;
  float limit = 0;
  std::vector<Kernel::Point_3> points;
  std::vector<std::vector<std::size_t>> polygons;
  SurfaceMesh surface;
  std::map<std::string, double> faces;   // per benchmark, the faces it left
  std::map<std::string, double> pieces;  // per benchmark, the pieces it found
};

Scene* g_scene = nullptr;

// ---- Refinement ----

void RefineMirevo(benchmark::State& state) {
  Scene& scene = *g_scene;
  for (auto _ : state) {
    state.PauseTiming();
    scene.fabric->UpdateMesh();
    state.ResumeTiming();
    scene.fabric->RefineMesh(scene.limit, std::numeric_limits<ULong>::max());
  }
  scene.faces["Refine/Mirevo"] = scene.fabric->GetMesh()->GetNumFaces();
  state.counters["faces"] = scene.faces["Refine/Mirevo"];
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
  state.counters["faces"] = scene.faces["Refine/CGAL"];
}

// ---- Pieces ----

void PiecesMirevo(benchmark::State& state) {
  Scene& scene = *g_scene;
  for (auto _ : state) {
    scene.fabric->UpdateMesh();
    scene.fabric->FindPieces();
  }
  scene.faces["Pieces/Mirevo"] = scene.fabric->GetMesh()->GetNumFaces();
  scene.pieces["Pieces/Mirevo"] = scene.fabric->GetNumPieces();
  state.counters["faces"] = scene.faces["Pieces/Mirevo"];
  state.counters["pieces"] = scene.pieces["Pieces/Mirevo"];
}

// Polygon i becomes face i and point i vertex i; an edge is constrained when a face flags it.
void PiecesCGAL(benchmark::State& state) {
  Scene& scene = *g_scene;
  std::unique_ptr<SurfaceMesh> mesh;
  std::size_t pieces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    mesh = std::make_unique<SurfaceMesh>();
    state.ResumeTiming();
    PMP::polygon_soup_to_polygon_mesh(scene.points, scene.polygons, *mesh);
    auto constrained = mesh->add_property_map<SurfaceMesh::Edge_index, bool>("e:constrained", false).first;
    for (SurfaceMesh::Face_index f : mesh->faces()) {
      const std::vector<std::size_t>& polygon = scene.polygons[f];
      const std::array<bool, 3>& flags = scene.soup.flags[f];
      for (SurfaceMesh::Halfedge_index h : halfedges_around_face(mesh->halfedge(f), *mesh)) {
        const std::size_t from = mesh->source(h);
        const int corner = polygon[0] == from ? 0 : polygon[1] == from ? 1 : 2;
        if (flags[corner]) constrained[mesh->edge(h)] = true;
      }
    }
    auto component = mesh->add_property_map<SurfaceMesh::Face_index, std::size_t>("f:component", 0).first;
    pieces = PMP::connected_components(*mesh, component, PMP::parameters::edge_is_constrained_map(constrained));
  }
  scene.faces["Pieces/CGAL"] = mesh->number_of_faces();
  scene.pieces["Pieces/CGAL"] = double(pieces);
  state.counters["faces"] = scene.faces["Pieces/CGAL"];
  state.counters["pieces"] = scene.pieces["Pieces/CGAL"];
}

// Prints each Mirevo run's time over CGAL's, and the faces each left.
class CRatioReporter : public GarmentBenchmarks::CTimesReporter {
public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* pair : {"Refine", "Pieces"}) {
      const std::string mirevoName = std::string(pair) + "/Mirevo", cgalName = std::string(pair) + "/CGAL";
      double ratio = 0;
      if (!Ratio(mirevoName, cgalName, ratio)) continue;
      std::printf("%s: Mirevo / CGAL = %.2f (faces: Mirevo %.0f, CGAL %.0f)", pair, ratio, g_scene->faces[mirevoName],
                  g_scene->faces[cgalName]);
      if (g_scene->pieces.count(mirevoName) != 0) {
        const double mine = g_scene->pieces[mirevoName], theirs = g_scene->pieces[cgalName];
        std::printf(" (pieces: Mirevo %.0f, CGAL %.0f%s)", mine, theirs, mine == theirs ? "" : ", DIFFERENT");
        if (mine != theirs) m_differ = true;
      }
      std::printf("\n");
    }
  }

  bool Differ() const { return m_differ; }

private:
  bool m_differ = false;
};

bool BuildScene(CStartedGarmentKernel& garment, Scene& scene) {
  scene.pipeline = garment.Make<Mirevo::IMoldPipeline>(kPipelineClass);
  if (!scene.pipeline->SetMold(kPrefix)) return false;
  Mirevo::IMold& mold = *scene.pipeline->GetMold();
  FlagRings(mold);
  scene.fabric = garment.Make<Mirevo::IFabric>(kFabricClass);
  scene.fabric->SetNumElements(static_cast<std::uint16_t>(mold.GetNumStrips()));
  for (std::uint16_t k = 0; k < mold.GetNumStrips(); ++k) scene.fabric->SetElement(k, mold.GetStrip(k));
  scene.fabric->UpdateMesh();
  scene.soup = SoupOf(*scene.fabric->GetMesh());
  scene.limit = float(MeanEdgeLength(scene.soup) / 2);
  for (const CPoint3f& p : scene.soup.positions) scene.points.emplace_back(p.x, p.y, p.z);
  for (const std::array<ULong, 3>& t : scene.soup.triangles) scene.polygons.push_back({t[0], t[1], t[2]});
  if (!PMP::is_polygon_soup_a_polygon_mesh(scene.polygons)) {
    std::fprintf(stderr, "FabricBenchmark: the fabric's triangles do not make a surface mesh\n");
    return false;
  }
  PMP::polygon_soup_to_polygon_mesh(scene.points, scene.polygons, scene.surface);
  std::printf("Fabric: %zu triangles, %zu vertices; limit %.4f (half the mean edge length)\n",
              scene.soup.triangles.size(), scene.soup.positions.size(), double(scene.limit));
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
    // The refined meshes of both sides live in the engine heap: room for them and their copies.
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
      benchmark::RegisterBenchmark("Pieces/Mirevo", PiecesMirevo)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("Pieces/CGAL", PiecesCGAL)->Unit(benchmark::kMillisecond);
      CRatioReporter reporter;
      benchmark::RunSpecifiedBenchmarks(&reporter);
      if (reporter.Differ()) status = 1;
      g_scene = nullptr;
    }
  }
  std::filesystem::remove_all(work);
  benchmark::Shutdown();
  return status;
}
