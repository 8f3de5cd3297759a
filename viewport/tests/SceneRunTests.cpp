// The 3D scene in the real program: a stand-in root in a run tree of the test's own, with the
// built viewport library as a product plug-in, draws every frame the face-coloured ring, its
// vertices as sprites, three axes, a box around the ring and the screen grid, through a viewport
// camera; once orthographic and once perspective, off screen (EGL) and on a virtual X server. The
// frame is saved at a named frame of the stepped clock, and its pixels are checked at points the
// test works out from the same camera: faces where the pick rays meet them, the clear colour where
// they meet nothing, the axes beside and behind the ring, the box's edges, the grid, a sprite.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BruteForceRay.h"
#include "DesktopRun.h"
#include "FaceColours.h"
#include "Math/PointOps.h"
#include "PixelTruth.h"
#include "RunTree.h"
#include "ScreenshotImage.h"
#include "SceneContents.h"
#include "SceneLayout.h"
#include "SceneViews.h"

namespace {

using namespace LauncherTesting;
using namespace Mirevo::SceneTesting;
using Varnoth::Math::CPoint2f;
using Varnoth::Math::CPoint3f;
using ::testing::Contains;

constexpr int kShotFrame = 12;

struct SceneCase {
  const char* name;
  Projection projection;
  Pose pose;
};

const SceneCase kCases[] = {
    {"orthographic", Projection::Orthographic, Pose::Above},
    {"perspective", Projection::Perspective, Pose::Low},
};

// The program's frame as saved, as an image the checks read.
// Runs the scene until a little after its frame kShotFrame, saved as `artefact`; `headless` draws
// off screen, otherwise into a window of the display.
CImage RunScene(const SceneCase& scene, bool headless, const std::string& artefact, LauncherRun& run) {
  CRunTree tree({});
  tree.AddStandIns(VIEWPORT_STANDIN_DIR, {"ViewportSceneRoot"});
  tree.AddProductPlugins({"Viewport"});
  tree.CopyFromBuiltRunTree("Dat/Shaders");
  tree.CopyFromBuiltRunTree(kSpriteTexture);
  const std::filesystem::path shot = std::filesystem::path(ARTEFACT_DIR) / artefact;
  std::filesystem::remove(shot);
  std::map<std::string, std::string> environment = {
      {"VIEWPORT_SCENE_PROJECTION", scene.projection == Projection::Orthographic ? "orthographic" : "perspective"},
      {"VIEWPORT_SCENE_POSE", std::to_string(static_cast<int>(scene.pose))},
      {"VARNOTH_FRAME_MS", "20"},
      {"VARNOTH_SCREENSHOT", std::to_string(kShotFrame) + ":" + shot.string()},
      {"VARNOTH_EXIT_AFTER_FRAMES", std::to_string(kShotFrame + 3)}};
  if (headless) environment.merge(std::map<std::string, std::string>{{"VARNOTH_VIDEO", "null"}, {"VARNOTH_RENDER", "egl"}});
  run = tree.Start(environment);
  return ImageOf(shot);
}

CSceneView ViewOf(const SceneCase& scene, const CImage& image) {
  return {scene.projection, 1.0f, static_cast<float>(image.width) / static_cast<float>(image.height), scene.pose};
}

CPoint2f AsPixel(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

int Round(float value) { return static_cast<int>(std::lround(value)); }

// Whether the pixels within one of `place` hold `colour`.
bool AroundHolds(const CImage& image, const CPoint2f& place, const CRgb& colour) {
  for (int y = Round(place.y) - 1; y <= Round(place.y) + 1; ++y) {
    for (int x = Round(place.x) - 1; x <= Round(place.x) + 1; ++x) {
      if (image.At(x, y) == colour) return true;
    }
  }
  return false;
}

// Points every `step` along a-b, ends left out.
std::vector<CPoint3f> Along(const CPoint3f& a, const CPoint3f& b, int steps) {
  std::vector<CPoint3f> points;
  for (int i = 1; i < steps; ++i) points.push_back(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
  return points;
}

// The checks of one saved frame, each on the pixels it finds where one part shows alone.
class SceneChecks {
public:
  SceneChecks(const CImage& image, const CSceneView& view) : m_image(image) {
    Aim(m_camera, view);
    m_layout.emplace(m_camera, CPixelRect{0, 0, image.width, image.height});
  }

  // Where no other part covers the ring, the ray's first face; where the ray meets nothing and
  // nothing else is drawn, the clear colour.
  void FacesAndClearColour() const {
    const auto alone = [&](int x, int y) { return !m_layout->NearAnyOverlay(AsPixel(x, y), 2); };
    int faces = 0, clear = 0;
    for (const CFaceSample& sample : SampleFaces(m_camera, m_layout->Frame(), m_layout->Torus(), 8, alone)) {
      if (sample.face) {
        ++faces;
        EXPECT_EQ(FaceShown(m_image, sample.x, sample.y), sample.face)
            << "at (" << sample.x << ", " << sample.y << ") " << m_image.At(sample.x, sample.y);
      } else {
        ++clear;
        EXPECT_EQ(m_image.At(sample.x, sample.y), RgbOf(kClearColour)) << "at (" << sample.x << ", " << sample.y << ")";
      }
    }
    EXPECT_GE(faces, 10);
    EXPECT_GE(clear, 100);
  }

  // The x and z axes run inside the ring's tube between its radii: there the ring shows, never the
  // axis. Beyond the ring, where nothing hides them, each axis shows its colour.
  void AxesBehindAndBesideTheRing() const {
    int behind = 0, beside = 0;
    for (int axis : {0, 2}) {
      for (const CPoint3f& point : Along(kAxes[axis].end * 0.35f, kAxes[axis].end * 0.65f, 60)) {
        const CPoint2f pixel = m_layout->PixelOf(point);
        if (!InFrame(pixel, 2) || m_layout->NearSprite(pixel, 1) || m_layout->NearGridLine(pixel, 2)) continue;
        ++behind;
        EXPECT_FALSE(AroundHolds(m_image, pixel, RgbOf(kAxes[axis].colour))) << "axis " << axis << " at " << pixel.x << ", " << pixel.y;
        EXPECT_TRUE(FaceShown(m_image, Round(pixel.x), Round(pixel.y)).has_value()) << "axis " << axis << " at " << pixel.x << ", " << pixel.y;
      }
    }
    for (const CAxis& axis : kAxes) {
      for (const CPoint3f& point : Along(axis.end * 0.8f, axis.end, 8)) {
        const CPoint2f pixel = m_layout->PixelOf(point);
        if (!InFrame(pixel, 2) || !m_layout->InSight(point) || m_layout->NearSprite(pixel, 2) ||
            m_layout->NearGridLine(pixel, 2)) {
          continue;
        }
        ++beside;
        EXPECT_TRUE(AroundHolds(m_image, pixel, RgbOf(axis.colour))) << "at " << pixel.x << ", " << pixel.y;
      }
    }
    EXPECT_GE(behind, 3);
    EXPECT_GE(beside, 3);
  }

  // 0xFF0000FF wherever an edge of the box is in sight and alone.
  void BoxEdges() const {
    int edges = 0;
    for (const auto& [a, b] : Mirevo::SceneTesting::BoxEdges()) {
      for (const CPoint3f& point : Along(a, b, 10)) {
        const CPoint2f pixel = m_layout->PixelOf(point);
        if (!InFrame(pixel, 2) || !m_layout->InSight(point) ||
            m_layout->NearSprite(pixel, 2) || m_layout->NearGridLine(pixel, 2) || m_layout->NearAxis(pixel, 3)) {
          continue;
        }
        ++edges;
        EXPECT_TRUE(AroundHolds(m_image, pixel, RgbOf(kBoxColour))) << "at " << pixel.x << ", " << pixel.y;
      }
    }
    EXPECT_GE(edges, 8);
  }

  // Away from the rest of the scene: the vertical lines' red, opaque, and between the lines the
  // clear colour.
  void GridLinesAndCells() const {
    int lines = 0, cells = 0;
    const std::vector<float>& columns = m_layout->GridColumns();
    const std::vector<float>& rows = m_layout->GridRows();
    for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
      for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
        const CPoint2f onLine{columns[i], (rows[j] + rows[j + 1]) / 2};
        const CPoint2f inCell{(columns[i] + columns[i + 1]) / 2, onLine.y};
        if (Empty(onLine)) {
          ++lines;
          EXPECT_TRUE(AroundHolds(m_image, onLine, {255, 0, 0})) << "line at " << onLine.x << ", " << onLine.y;
        }
        if (Empty(inCell)) {
          ++cells;
          EXPECT_EQ(m_image.At(Round(inCell.x), Round(inCell.y)), RgbOf(kClearColour)) << "cell at " << inCell.x << ", " << inCell.y;
        }
      }
    }
    EXPECT_GE(lines, 20);
    EXPECT_GE(cells, 20);
  }

  // A sprite alone: its centre pixel in its colour; a pixel near its rim between its colour and
  // that of what lies behind it (a face or the clear colour), as the halo's alpha blends them.
  void ASprite() const {
    int checked = 0;
    const CRgb sprite = RgbOf(kSpriteColour);
    for (const CPoint3f& vertex : Mirevo::TestMeshes::MakeTorus(SceneTorus()).positions) {
      const CPoint2f centre = m_layout->PixelOf(vertex);
      if (!InFrame(centre, 10) || m_layout->NearLine(centre, 12) || m_layout->NearGridLine(centre, 1.5f) ||
          !InSightOnSurface(vertex) || !ShowsOver(vertex, centre)) {
        continue;
      }
      for (const CPoint2f& rim : {CPoint2f{centre.x + 5.5f, centre.y}, CPoint2f{centre.x - 5.5f, centre.y},
                                  CPoint2f{centre.x, centre.y + 5.5f}, CPoint2f{centre.x, centre.y - 5.5f}}) {
        if (m_layout->NearGridLine(rim, 1.5f) || !ShowsOver(vertex, rim) || OtherSpriteOver(vertex, {centre, rim})) continue;
        ++checked;
        EXPECT_EQ(m_image.At(Round(centre.x), Round(centre.y)), sprite) << "at " << centre.x << ", " << centre.y;
        const CRgb shown = m_image.At(Round(rim.x), Round(rim.y));
        const CRgb behind = Behind(rim);
        EXPECT_TRUE(Between(shown, sprite, behind))
            << shown << " at " << rim.x << ", " << rim.y << " between " << sprite << " and " << behind;
        break;
      }
      if (checked == 10) break;
    }
    EXPECT_GE(checked, 1);
  }

private:
  // The pixels within `margin` of the place all lie in the frame.
  bool InFrame(const CPoint2f& place, int margin) const {
    const CPixelRect& frame = m_layout->Frame();
    return frame.Contains(Round(place.x) - margin, Round(place.y) - margin) &&
           frame.Contains(Round(place.x) + margin, Round(place.y) + margin);
  }

  std::optional<std::size_t> FirstFace(const CPoint2f& pixel) const {
    CPoint3f origin, direction;
    m_camera.CalcPixelRay(ScreenOfPixel(m_layout->Frame(), pixel.x, pixel.y), origin, direction);
    const auto hit = Mirevo::TestMeshes::FirstHit(m_layout->Torus(), origin, direction);
    return hit ? std::optional<std::size_t>(hit->face) : std::nullopt;
  }

  // Nothing drawn within a few pixels: no sprite, line, grid line the other way, or ring.
  bool Empty(const CPoint2f& pixel) const {
    if (!InFrame(pixel, 3)) return false;
    if (m_layout->NearSprite(pixel, 3) || m_layout->NearLine(pixel, 3) || m_layout->NearHorizontalGridLine(pixel, 3)) return false;
    for (float dx : {-3.0f, 0.0f, 3.0f}) {
      for (float dy : {-3.0f, 0.0f, 3.0f}) {
        if (FirstFace({pixel.x + dx, pixel.y + dy})) return false;
      }
    }
    return true;
  }

  // Another sprite's square over one of the pixels.
  bool OtherSpriteOver(const CPoint3f& vertex, std::initializer_list<CPoint2f> pixels) const {
    for (const CPoint3f& other : Mirevo::TestMeshes::MakeTorus(SceneTorus()).positions) {
      if (other == vertex) continue;
      const CPoint2f place = m_layout->PixelOf(other);
      for (const CPoint2f& pixel : pixels) {
        if (std::abs(place.x - pixel.x) < kSpriteHalfSize + 1 && std::abs(place.y - pixel.y) < kSpriteHalfSize + 1) return true;
      }
    }
    return false;
  }

  // A vertex lies on the ring: it is in sight when the ray towards it meets the ring no nearer.
  bool InSightOnSurface(const CPoint3f& vertex) const {
    CPoint3f origin, direction;
    CPoint2f screen;
    m_camera.GetProjectedPoint(vertex, screen);
    m_camera.CalcPixelRay(screen, origin, direction);
    const auto hit = Mirevo::TestMeshes::FirstHit(m_layout->Torus(), origin, direction);
    const float along = Varnoth::Math::Dot(vertex - origin, direction) / Varnoth::Math::Dot(direction, direction);
    return !hit || hit->distance > along * 0.999f;
  }

  // The sprite, tested against the ring's depth and not written, shows at the pixel holding the
  // place when the ring lies deeper at its centre, or not at all.
  bool ShowsOver(const CPoint3f& vertex, const CPoint2f& place) const {
    const std::optional<CPoint3f> face = FacePoint({static_cast<float>(Round(place.x)), static_cast<float>(Round(place.y))});
    if (!face) return true;
    CPoint3f spriteDepth, faceDepth;
    m_camera.TransformWorldToCam(vertex, spriteDepth);
    m_camera.TransformWorldToCam(*face, faceDepth);
    return faceDepth.z > spriteDepth.z + 0.01f;
  }

  std::optional<CPoint3f> FacePoint(const CPoint2f& pixel) const {
    CPoint3f origin, direction;
    m_camera.CalcPixelRay(ScreenOfPixel(m_layout->Frame(), pixel.x, pixel.y), origin, direction);
    const auto hit = Mirevo::TestMeshes::FirstHit(m_layout->Torus(), origin, direction);
    if (!hit) return std::nullopt;
    return origin + direction * hit->distance;
  }

  // What the ring or the clear colour shows at the pixel holding the place.
  CRgb Behind(const CPoint2f& place) const {
    const std::optional<std::size_t> face = FirstFace({static_cast<float>(Round(place.x)), static_cast<float>(Round(place.y))});
    return face ? RgbOf(Mirevo::TestMeshes::FaceColour(*face)) : RgbOf(kClearColour);
  }

  // Blended: every channel within the two colours' range, and far from both somewhere.
  static bool Between(const CRgb& shown, const CRgb& a, const CRgb& b) {
    const int s[] = {shown.r, shown.g, shown.b}, x[] = {a.r, a.g, a.b}, y[] = {b.r, b.g, b.b};
    bool farFromA = false, farFromB = false;
    for (int k = 0; k < 3; ++k) {
      if (s[k] < std::min(x[k], y[k]) - 2 || s[k] > std::max(x[k], y[k]) + 2) return false;
      farFromA = farFromA || std::abs(s[k] - x[k]) > 12;
      farFromB = farFromB || std::abs(s[k] - y[k]) > 12;
    }
    return farFromA && farFromB;
  }

  const CImage& m_image;
  Mirevo::CViewportCamera m_camera;
  std::optional<CSceneLayout> m_layout;
};

void CheckScene(const CImage& image, const CSceneView& view) {
  SceneChecks checks(image, view);
  {
    SCOPED_TRACE("faces and clear colour");
    checks.FacesAndClearColour();
  }
  {
    SCOPED_TRACE("axes");
    checks.AxesBehindAndBesideTheRing();
  }
  {
    SCOPED_TRACE("box");
    checks.BoxEdges();
  }
  {
    SCOPED_TRACE("grid");
    checks.GridLinesAndCells();
  }
  {
    SCOPED_TRACE("sprite");
    checks.ASprite();
  }
}

TEST(SceneRun, TheProgramDrawsTheSceneOffScreenWhereTheCameraSaysOrthographicAndPerspective) {
  for (const SceneCase& scene : kCases) {
    SCOPED_TRACE(scene.name);
    LauncherRun run;
    const CImage image = RunScene(scene, true, std::string("SceneRun-") + scene.name + ".png", run);
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_THAT(run.log, Contains("frames run"));
    ASSERT_GT(image.width, 0) << "no screenshot";
    CheckScene(image, ViewOf(scene, image));
  }
}

using SceneDesktop = CDesktopTest;

TEST_F(SceneDesktop, TheProgramDrawsTheSceneInItsWindowWhereTheCameraSaysOrthographicAndPerspective) {
  for (const SceneCase& scene : kCases) {
    SCOPED_TRACE(scene.name);
    LauncherRun run;
    const CImage image = RunScene(scene, false, std::string("SceneDesktop-") + scene.name + ".png", run);
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_GT(image.width, 0) << "no screenshot";
    CheckScene(image, ViewOf(scene, image));
  }
}

}  // namespace
