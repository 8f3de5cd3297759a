// The picking scene in the real program: a stand-in root in a run tree of the test's own builds a
// scene graph (a ring in a mesh buffer, crossed lines, a box around the ring and a pickable cube
// under nodes turned about different axes), draws its root through a camera, and answers the
// pixels the test names with the collider's face and the root's ray query. The frame is saved at a
// named frame of the stepped clock; the test works out from the same camera and transforms what
// each pixel must show and what each pick must find.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BruteForceRay.h"
#include "DesktopRun.h"
#include "FaceColours.h"
#include "Math/PointOps.h"
#include "Math/TransformOps.h"
#include "PickReport.h"
#include "PickingLayout.h"
#include "PixelTruth.h"
#include "RunTree.h"
#include "ScreenshotImage.h"
#include "SceneViews.h"

namespace {

using namespace LauncherTesting;
using namespace Mirevo::PickingTesting;
using Mirevo::SceneTesting::CFaceSample;
using Mirevo::SceneTesting::CImage;
using Mirevo::SceneTesting::CPixelRect;
using Mirevo::SceneTesting::CRgb;
using Mirevo::SceneTesting::FaceShown;
using Mirevo::SceneTesting::ImageOf;
using Mirevo::SceneTesting::RgbOf;
using Varnoth::Math::CPoint2f;
using Varnoth::Math::CPoint3f;
using ::testing::Contains;

constexpr int kShotFrame = 12;
// The render system's frame when nothing sets its size.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

int Round(float value) { return static_cast<int>(std::lround(value)); }

float DistanceToSegment(const CPoint2f& p, const CPoint2f& a, const CPoint2f& b) {
  const CPoint2f ab{b.x - a.x, b.y - a.y}, ap{p.x - a.x, p.y - a.y};
  const float length = ab.x * ab.x + ab.y * ab.y;
  const float t = length > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / length, 0.0f, 1.0f) : 0.0f;
  return std::hypot(ap.x - t * ab.x, ap.y - t * ab.y);
}

// Where the scene lands in the frame, and what a pixel's ray meets, from the camera alone.
class PickingTruth {
public:
  PickingTruth() : m_ring(WorldRing()), m_cube(WorldCube()) {
    AimCamera(m_camera, static_cast<float>(kWidth) / static_cast<float>(kHeight));
    for (const auto& [a, b] : WorldBoxEdges()) m_lines.emplace_back(PixelOf(a), PixelOf(b));
    const Varnoth::Math::CTransformf star = WorldTransform(Part::Star);
    for (const auto& [a, b] : StarLines()) {
      m_lines.emplace_back(PixelOf(Varnoth::Math::TransformPoint(star, a)), PixelOf(Varnoth::Math::TransformPoint(star, b)));
    }
  }

  const Mirevo::CViewportCamera& Camera() const { return m_camera; }
  const CPixelRect& Frame() const { return m_frame; }
  const Mirevo::TestMeshes::CTestMesh& Ring() const { return m_ring; }
  const Mirevo::TestMeshes::CTestMesh& Cube() const { return m_cube; }

  CPoint2f PixelOf(const CPoint3f& world) const {
    CPoint2f screen;
    m_camera.GetProjectedPoint(world, screen);
    return Mirevo::SceneTesting::PixelOfScreen(m_frame, screen);
  }

  std::optional<Mirevo::TestMeshes::CRayHit> FirstHit(const Mirevo::TestMeshes::CTestMesh& mesh, const CPixel& pixel) const {
    CPoint3f origin, direction;
    m_camera.CalcPixelRay(Mirevo::SceneTesting::ScreenOfPixel(m_frame, static_cast<float>(pixel.x), static_cast<float>(pixel.y)),
                          origin, direction);
    return Mirevo::TestMeshes::FirstHit(mesh, origin, direction);
  }

  // Within `margin` of a drawn line: the box's edges or the star.
  bool NearLine(const CPoint2f& pixel, float margin) const {
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](const auto& line) { return DistanceToSegment(pixel, line.first, line.second) < margin; });
  }

  // Nothing of the ring or the cube nearer to the eye than the point.
  bool InSight(const CPoint3f& world) const {
    const CPoint2f pixel = PixelOf(world);
    CPoint2f screen;
    m_camera.GetProjectedPoint(world, screen);
    CPoint3f origin, direction;
    m_camera.CalcPixelRay(screen, origin, direction);
    const float along = Varnoth::Math::Dot(world - origin, direction) / Varnoth::Math::Dot(direction, direction);
    for (const auto* mesh : {&m_ring, &m_cube}) {
      const auto hit = Mirevo::TestMeshes::FirstHit(*mesh, origin, direction);
      if (hit && hit->distance < along * 0.999f) return false;
    }
    return pixel.x >= 2 && pixel.y >= 2 && pixel.x < kWidth - 2 && pixel.y < kHeight - 2;
  }

private:
  CPixelRect m_frame{0, 0, kWidth, kHeight};
  Mirevo::CViewportCamera m_camera;
  Mirevo::TestMeshes::CTestMesh m_ring;
  Mirevo::TestMeshes::CTestMesh m_cube;
  std::vector<std::pair<CPoint2f, CPoint2f>> m_lines;
};

// The pixels asked about: inside the ring away from the lines, over the cube, and over nothing.
struct PixelChoice {
  std::vector<CFaceSample> ring;
  std::vector<CPixel> cube;
  std::vector<CPixel> nothing;

  std::vector<CPixel> All() const {
    std::vector<CPixel> all;
    for (const CFaceSample& s : ring) all.push_back({s.x, s.y});
    all.insert(all.end(), cube.begin(), cube.end());
    all.insert(all.end(), nothing.begin(), nothing.end());
    return all;
  }
};

PixelChoice ChoosePixels(const PickingTruth& truth) {
  PixelChoice choice;
  const auto awayFromLines = [&](int x, int y) { return !truth.NearLine({static_cast<float>(x), static_cast<float>(y)}, 3); };
  for (const CFaceSample& sample : SampleFaces(truth.Camera(), truth.Frame(), truth.Ring(), 9, awayFromLines)) {
    if (sample.face) choice.ring.push_back(sample);
  }
  for (const CFaceSample& sample : SampleFaces(truth.Camera(), truth.Frame(), truth.Cube(), 7, awayFromLines)) {
    if (sample.face) choice.cube.push_back({sample.x, sample.y});
  }
  choice.nothing = {{20, 20}, {kWidth - 20, 20}, {20, kHeight - 20}, {kWidth - 20, kHeight - 20}, {kWidth / 2, kHeight - 40}};
  return choice;
}

struct PickingRun {
  LauncherRun run;
  CImage image;
  std::map<std::pair<int, int>, CPickReport> picks;
};

PickingRun RunPicking(const std::vector<CPixel>& pixels, bool headless, const std::string& artefact) {
  CRunTree tree({});
  tree.AddStandIns(VIEWPORT_STANDIN_DIR, {"PickingSceneRoot"});
  tree.AddProductPlugins({"Viewport"});
  tree.CopyFromBuiltRunTree("Dat/Shaders");
  tree.WriteFile(kPixelsFile, PixelsText(pixels));
  const std::filesystem::path shot = std::filesystem::path(ARTEFACT_DIR) / artefact;
  std::filesystem::remove(shot);
  std::map<std::string, std::string> environment = {{"VARNOTH_FRAME_MS", "20"},
                                                    {"VARNOTH_SCREENSHOT", std::to_string(kShotFrame) + ":" + shot.string()},
                                                    {"VARNOTH_EXIT_AFTER_FRAMES", std::to_string(kShotFrame + 3)}};
  if (headless) environment.merge(std::map<std::string, std::string>{{"VARNOTH_VIDEO", "null"}, {"VARNOTH_RENDER", "egl"}});
  PickingRun result;
  result.run = tree.Start(environment);
  if (std::filesystem::exists(shot)) result.image = ImageOf(shot);
  for (const std::string& line : result.run.log) {
    if (const std::optional<CPickReport> report = CPickReport::FromLine(line)) {
      result.picks[{report->pixel.x, report->pixel.y}] = *report;
    }
  }
  return result;
}

bool AroundHolds(const CImage& image, const CPoint2f& place, const CRgb& colour) {
  for (int y = Round(place.y) - 1; y <= Round(place.y) + 1; ++y) {
    for (int x = Round(place.x) - 1; x <= Round(place.x) + 1; ++x) {
      if (image.At(x, y) == colour) return true;
    }
  }
  return false;
}

std::string At(const CPixel& p) { return "at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// Each part's colour where GetProjectedPoint puts its world centre. The box is a wire frame: its
// edges show its colour where nothing hides them, at their middles.
void CheckPartCentres(const PickingTruth& truth, const CImage& image) {
  const CPoint2f ringCentre = truth.PixelOf(WorldCentre(Part::Ring));
  const CPixel ringPixel{Round(ringCentre.x), Round(ringCentre.y)};
  const auto ringFace = truth.FirstHit(truth.Ring(), ringPixel);
  ASSERT_TRUE(ringFace.has_value()) << "the ring's centre shows no face " << At(ringPixel);
  EXPECT_EQ(FaceShown(image, ringPixel.x, ringPixel.y), ringFace->face) << "ring centre " << At(ringPixel);

  EXPECT_TRUE(AroundHolds(image, truth.PixelOf(WorldCentre(Part::Star)), RgbOf(kStarColour))) << "star centre";

  const CPoint2f cubeCentre = truth.PixelOf(WorldCentre(Part::Cube));
  EXPECT_EQ(image.At(Round(cubeCentre.x), Round(cubeCentre.y)), RgbOf(kCubeColour)) << "cube centre";

  int edges = 0;
  for (const auto& [a, b] : WorldBoxEdges()) {
    const CPoint3f middle = (a + b) * 0.5f;
    if (!truth.InSight(middle)) continue;
    ++edges;
    EXPECT_TRUE(AroundHolds(image, truth.PixelOf(middle), RgbOf(kBoxColour)))
        << "box edge middle at " << truth.PixelOf(middle).x << ", " << truth.PixelOf(middle).y;
  }
  EXPECT_GE(edges, 4);
}

// Inside the ring: the face drawn is the face the brute-force ray meets, the collider's face, and
// the root's ray query appends the ring with its node.
void CheckRingPicks(const PixelChoice& choice, const PickingRun& run) {
  ASSERT_GE(choice.ring.size(), 50u);
  for (const CFaceSample& sample : choice.ring) {
    const CPixel pixel{sample.x, sample.y};
    EXPECT_EQ(FaceShown(run.image, pixel.x, pixel.y), sample.face) << "drawn " << At(pixel);
    const auto pick = run.picks.find({pixel.x, pixel.y});
    ASSERT_NE(pick, run.picks.end()) << "no pick " << At(pixel);
    EXPECT_EQ(pick->second.face, sample.face) << "collider " << At(pixel);
    EXPECT_THAT(pick->second.hits, Contains("ring@ring")) << At(pixel);
  }
}

// Over the cube: its colour, the cube with its node picked; over nothing: the clear colour, no
// face and no hit.
void CheckCubeAndEmptyPicks(const PixelChoice& choice, const PickingRun& run) {
  ASSERT_FALSE(choice.cube.empty());
  for (const CPixel& pixel : choice.cube) {
    EXPECT_EQ(run.image.At(pixel.x, pixel.y), RgbOf(kCubeColour)) << At(pixel);
    const auto pick = run.picks.find({pixel.x, pixel.y});
    ASSERT_NE(pick, run.picks.end()) << "no pick " << At(pixel);
    EXPECT_THAT(pick->second.hits, Contains("cube@cube")) << At(pixel);
    EXPECT_EQ(pick->second.face, std::nullopt) << At(pixel);
  }
  for (const CPixel& pixel : choice.nothing) {
    EXPECT_EQ(run.image.At(pixel.x, pixel.y), RgbOf(kClearColour)) << At(pixel);
    const auto pick = run.picks.find({pixel.x, pixel.y});
    ASSERT_NE(pick, run.picks.end()) << "no pick " << At(pixel);
    EXPECT_TRUE(pick->second.hits.empty()) << At(pixel);
    EXPECT_EQ(pick->second.face, std::nullopt) << At(pixel);
  }
}

void RunAndCheck(bool headless, const std::string& artefact) {
  const PickingTruth truth;
  const PixelChoice choice = ChoosePixels(truth);
  const PickingRun run = RunPicking(choice.All(), headless, artefact);
  EXPECT_EQ(run.run.exitCode, 0) << run.run.errorOutput;
  EXPECT_THAT(run.run.log, Contains("frames run"));
  ASSERT_EQ(run.image.width, kWidth) << "no screenshot of the expected size";
  ASSERT_EQ(run.image.height, kHeight);
  {
    SCOPED_TRACE("part centres");
    CheckPartCentres(truth, run.image);
  }
  {
    SCOPED_TRACE("ring");
    CheckRingPicks(choice, run);
  }
  {
    SCOPED_TRACE("cube and nothing");
    CheckCubeAndEmptyPicks(choice, run);
  }
}

TEST(PickingRun, TheProgramDrawsTheSceneGraphOffScreenAndPicksWhatIsDrawnUnderAPixel) {
  RunAndCheck(true, "PickingRun.png");
}

using PickingDesktop = CDesktopTest;

TEST_F(PickingDesktop, TheProgramDrawsTheSceneGraphInItsWindowAndPicksWhatIsDrawnUnderAPixel) {
  RunAndCheck(false, "PickingDesktop.png");
}

}  // namespace
