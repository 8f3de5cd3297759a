// The mold pipeline's evaluation beside a bare loop doing the same writes. The mold is generated
// with 64 torso rings of 63 points (and the two arms); the pipeline lists the shift and the
// delete-section modifiers, the shift modifier is active with two torso sections selected.
// - SliderStep: one slider step of the shift modifier, timed from the working mold's "UpdateMesh"
//   to the pipeline's notification (the changed sections restored and applied, the strips rebuilt);
//   the bare loop writes the two sections' moved points into the strip vertices coded on them.
// - FullEvaluation: every section restored and applied and the strips rebuilt; the bare loop writes
//   every section point into every strip vertex coded on it.
// The ratios of each pair are printed at the end. (`make bench`; not a test.)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Mirevo/IDeleteSectionModifier.h"
#include "Mirevo/IMoldPipeline.h"
#include "Mirevo/IShiftModifier.h"
#include "Mirevo/IStrip.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "Mirevo/StripGeometry.h"
#include "MoldFiles.h"
#include "ModifierDriving.h"
#include "StartedGarmentKernel.h"
#include "TimesReporter.h"

namespace {

using namespace Varnoth;
using GarmentPrograms::CStartedGarmentKernel;
using Math::CPoint3f;

constexpr ULong kPipelineClass = 74494;
constexpr ULong kShiftClass = 160676;
constexpr ULong kDeleteSectionClass = 880433;
constexpr const char* kPrefix = "Bench/Torso";
constexpr std::uint16_t kSelected[] = {31, 32};
constexpr float kUnitsPerAmount = 20.0f;
constexpr float kStep = 0.01f;  // a slider step of 0.005 doubles into this amount

// Counts what the pipeline tells.
class CToldCounter : public CObject<CBaseObject, Mirevo::INotifyGenerator> {
public:
  const char* GetName() override { return "ToldCounter"; }
  void ConnectObject(INotifyGenerator*) override {}
  void DisconnectObject(INotifyGenerator*) override {}
  void SendNotification(const char*, Mirevo::CNotificationParameters*) override {}
  void GetNotification(const char*, Mirevo::CNotificationParameters*) override { ++told; }
  long told = 0;
};

// One strip vertex and the section point its code names.
struct CodedVertex {
  Mirevo::IStrip* strip;
  std::uint16_t vertex;
  std::uint16_t section;
  std::uint16_t point;
};

struct Scene {
  AutoPtr<Mirevo::IMoldPipeline> pipeline;
  AutoPtr<Mirevo::IShiftModifier> shift;
  AutoPtr<Mirevo::IDeleteSectionModifier> remove;
  AutoPtr<CToldCounter> told;
  Mirevo::IMold* working = nullptr;
  std::vector<std::vector<CPoint3f>> loaded;  // every section's points as loaded
  std::vector<CodedVertex> selectedVertices;  // the strip vertices on the selected sections
  std::vector<CodedVertex> allVertices;
};

Scene* g_scene = nullptr;

std::vector<CPoint3f> PointsOf(Mirevo::IMold& mold, std::uint16_t section) {
  AutoPtr<Mirevo::ISection> s = mold.GetSection(section);
  std::vector<CPoint3f> points(s->GetNumPoints());
  for (std::uint16_t j = 0; j < points.size(); ++j) s->GetPoint(points[j], j);
  return points;
}

bool IsSelected(std::uint16_t section) {
  for (std::uint16_t s : kSelected)
    if (s == section) return true;
  return false;
}

void ListCodedVertices(Scene& scene) {
  Mirevo::IMold& mold = *scene.working;
  for (ULong k = 0; k < mold.GetNumStrips(); ++k) {
    Mirevo::IStrip* strip = mold.GetStrip(static_cast<std::uint16_t>(k));
    for (std::uint16_t j = 0; j < strip->GetNumVertices(); ++j) {
      const std::uint32_t code = strip->GetVertexCode(j);
      const CodedVertex vertex{strip, j, Mirevo::CodeSection(code), Mirevo::CodePoint(code)};
      scene.allVertices.push_back(vertex);
      if (IsSelected(vertex.section)) scene.selectedVertices.push_back(vertex);
    }
  }
}

bool BuildScene(CStartedGarmentKernel& garment, Scene& scene) {
  scene.pipeline = garment.Make<Mirevo::IMoldPipeline>(kPipelineClass);
  if (!scene.pipeline->SetMold(kPrefix)) return false;
  scene.working = scene.pipeline->GetMold();
  scene.shift = garment.Make<Mirevo::IShiftModifier>(kShiftClass);
  scene.remove = garment.Make<Mirevo::IDeleteSectionModifier>(kDeleteSectionClass);
  scene.pipeline->AddModifier(scene.shift);
  scene.pipeline->AddModifier(scene.remove);
  scene.pipeline->SetActiveModifier(scene.shift);
  GarmentPrograms::SelectSections(*scene.working, {kSelected[0], kSelected[1]});
  // The slider's drag starts: the selected sections are the ones it changes.
  if (!GarmentPrograms::RunPanelMessage(static_cast<Mirevo::CShiftModifier&>(*scene.shift), "StartMoveMsg")) return false;
  scene.told = new CToldCounter;
  scene.told->Release();
  static_cast<Mirevo::INotifyGenerator*>(scene.pipeline->GetInterface(Mirevo::INotifyGenerator::iid))
      ->ConnectObject(scene.told);
  for (std::uint16_t s = 0; s < scene.working->GetNumSections(); ++s) scene.loaded.push_back(PointsOf(*scene.working, s));
  ListCodedVertices(scene);
  return true;
}

void TellUpdateMesh(Mirevo::IMold& mold) {
  static_cast<Mirevo::INotifyGenerator*>(mold.GetInterface(Mirevo::INotifyGenerator::iid))
      ->SendNotification("UpdateMesh", nullptr);
}

// ---- One slider step ----

// The shift itself is the panel's work before the mold announces its new mesh; only what follows
// the announcement is timed. Steps go back and forth, so the amounts stay inside the slider's range.
void SliderStepPipeline(benchmark::State& state) {
  Scene& scene = *g_scene;
  float direction = 1.0f;
  const long toldBefore = scene.told->told;
  for (auto _ : state) {
    state.PauseTiming();
    scene.shift->ShiftSelected(direction * kStep);
    direction = -direction;
    state.ResumeTiming();
    TellUpdateMesh(*scene.working);
  }
  state.counters["told"] = double(scene.told->told - toldBefore) / double(state.iterations());
}

// The same moved points written into the same strip vertices, with the pause of the pipeline's run.
void SliderStepBareLoop(benchmark::State& state) {
  Scene& scene = *g_scene;
  std::map<std::uint16_t, CPoint3f> normals;
  for (std::uint16_t s : kSelected) normals[s] = scene.working->GetSection(s)->GetNormal();
  float amount = 0.0f;
  float direction = 1.0f;
  for (auto _ : state) {
    state.PauseTiming();
    amount += direction * kStep;
    direction = -direction;
    state.ResumeTiming();
    const float units = amount * kUnitsPerAmount;
    for (const CodedVertex& v : scene.selectedVertices) {
      const CPoint3f& p = scene.loaded[v.section][v.point];
      const CPoint3f& n = normals[v.section];
      v.strip->SetVertexPosition(v.vertex, {p.x + n.x * units, p.y + n.y * units, p.z + n.z * units});
    }
  }
}

// ---- The full evaluation ----

void FullEvaluationPipeline(benchmark::State& state) {
  Scene& scene = *g_scene;
  for (auto _ : state) {
    scene.pipeline->SetAutoUpdate(false);
    scene.pipeline->SetAutoUpdate(true);
  }
}

void FullEvaluationBareLoop(benchmark::State& state) {
  Scene& scene = *g_scene;
  for (auto _ : state) {
    for (const CodedVertex& v : scene.allVertices) {
      if (v.section < scene.loaded.size() && v.point < scene.loaded[v.section].size())
        v.strip->SetVertexPosition(v.vertex, scene.loaded[v.section][v.point]);
    }
  }
}

// Prints each pipeline run's time over its bare loop's.
class CRatioReporter : public GarmentBenchmarks::CTimesReporter {
public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* pair : {"SliderStep", "FullEvaluation"}) {
      double ratio = 0;
      if (Ratio(std::string(pair) + "/Pipeline", std::string(pair) + "/BareLoop", ratio)) {
        std::printf("%s: pipeline / bare loop = %.2f\n", pair, ratio);
      }
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("mold-pipeline-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(work / "Bench");
  // 63 points: a ring of 64 would give its texture seam a 65th texture vertex, past what a code holds.
  if (!MoldFiles::WriteMoldFolder((work / kPrefix).string(), MoldFiles::MakeTorsoMold({64, 63, 8, 16}))) {
    std::fprintf(stderr, "MoldPipelineBenchmark: the mold could not be written under %s\n", work.c_str());
    return 2;
  }
  int status = 0;
  {
    CStartedGarmentKernel garment(ENGINE_DIR, VIEWPORT_LIBRARY, GARMENT_LIBRARY, RUN_DIR, work);
    Scene scene;
    if (!BuildScene(garment, scene)) {
      std::fprintf(stderr, "MoldPipelineBenchmark: the generated mold did not load\n");
      status = 2;
    } else {
      g_scene = &scene;
      benchmark::RegisterBenchmark("SliderStep/Pipeline", SliderStepPipeline);
      benchmark::RegisterBenchmark("SliderStep/BareLoop", SliderStepBareLoop);
      benchmark::RegisterBenchmark("FullEvaluation/Pipeline", FullEvaluationPipeline);
      benchmark::RegisterBenchmark("FullEvaluation/BareLoop", FullEvaluationBareLoop);
      CRatioReporter reporter;
      benchmark::RunSpecifiedBenchmarks(&reporter);
      g_scene = nullptr;
    }
  }
  std::filesystem::remove_all(work);
  benchmark::Shutdown();
  return status;
}
