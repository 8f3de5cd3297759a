// The render system draws the test meshes through a viewport camera's view and projection, off
// screen, and every checked pixel agrees with the camera: at a pixel well inside a face, the face
// that the camera's pick ray through the pixel's centre meets first (by brute force over every
// face) is the face whose colour was drawn there; where the ray meets nothing, the clear colour;
// and each vertex drawn as a sprite is centred where the camera projects it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FaceColours.h"
#include "Math/PointOps.h"
#include "PixelTruth.h"
#include "RenderTestSupport.h"
#include "SceneContents.h"
#include "SceneObjects.h"
#include "SceneViews.h"
#include "Shapes.h"
#include "frame/PngFile.h"

namespace {

using namespace Varnoth;
using namespace Mirevo::SceneTesting;
using namespace Mirevo::TestMeshes;
using Math::CPoint2f;
using Math::CPoint3f;

constexpr int kFrameWidth = 768;
constexpr int kFrameHeight = 480;

// A 4:3 viewport in the middle of the frame, and a 16:9 one across it.
CPixelRect ViewportOf(float aspect) {
  if (aspect < 1.5f) return {64, 0, 640, 480};
  return {0, 24, 768, 432};
}

std::vector<CSceneView> AllViews() {
  std::vector<CSceneView> views;
  for (Projection projection : {Projection::Orthographic, Projection::Perspective}) {
    for (float zoom : {1.0f, 2.5f}) {
      for (float aspect : {4.0f / 3.0f, 16.0f / 9.0f}) {
        for (Pose pose : {Pose::Above, Pose::Low, Pose::BelowRolled}) views.push_back({projection, zoom, aspect, pose});
      }
    }
  }
  return views;
}

std::string FileNameOf(const CSceneView& view) {
  std::string name = view.Name();
  std::replace(name.begin(), name.end(), ' ', '-');
  return name + ".png";
}

class ScenePixels : public RenderTesting::RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    for (const char* effect : {kVertexColourEffect, kSpriteEffect}) CopyData(effect);
    CopyFile(HALO_TEXTURE, kSpriteTexture);
    StartRenderSystem(kFrameWidth, kFrameHeight);
    vertexColour = LoadMaterial(kVertexColourEffect);
    ASSERT_NE(vertexColour, nullptr);
  }
  void TearDown() override {
    vertexColour = nullptr;
    RenderTest::TearDown();
  }

  void CopyFile(const char* from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    ASSERT_TRUE(in) << from;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    WriteFile(to, bytes.str());
  }

  AutoPtr<Render::IMaterialResource> SpriteMaterial() {
    AutoPtr<Render::IMaterialResource> material = LoadMaterial(kSpriteEffect);
    material->GetParameters()->SetParameterText("diffuseTexture", kSpriteTexture);
    return material;
  }

  // The clients drawn through the camera into the viewport, over the clear colour, read back and
  // kept as an artefact.
  CImage Draw(const Mirevo::CViewportCamera& camera, const CPixelRect& viewport,
              const std::vector<Render::IRenderSystemClient*>& clients, const std::string& artefact) {
    render->SetViewport(0, 0, kFrameWidth, kFrameHeight, 0, 1);
    const CRgb clear = RgbOf(kClearColour);
    ClearTo({clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 1});
    render->SetViewport(viewport.x, viewport.y, viewport.width, viewport.height, 0, 1);
    render->SetWorldTransform(Math::CTransformf::Identity());
    render->SetViewTransform(camera.GetViewMatrix());
    render->SetProjection(camera.GetProjectionMatrix());
    for (Render::IRenderSystemClient* client : clients) render->RenderClient(client, nullptr, 0);
    const Render::CFrameImage frame = Frame();
    std::string why;
    EXPECT_TRUE(Render::WritePng(std::string(ARTEFACT_DIR) + "/" + artefact, frame, why)) << why;
    return {frame.width, frame.height, frame.rgba};
  }

  AutoPtr<Render::IMaterialResource> vertexColour;
};

// What the samples of one drawing found, as lines naming each disagreement.
struct Verdict {
  int faces = 0;
  int background = 0;
  int nearOverFar = 0;  // face samples with more than one front face along the ray
  std::vector<std::string> disagreements;
};

Verdict Judge(const CImage& image, const std::vector<CFaceSample>& samples) {
  Verdict verdict;
  for (const CFaceSample& sample : samples) {
    std::ostringstream line;
    if (sample.face) {
      ++verdict.faces;
      if (sample.frontFaces > 1) ++verdict.nearOverFar;
      const std::optional<std::size_t> shown = FaceShown(image, sample.x, sample.y);
      if (shown == sample.face) continue;
      line << "(" << sample.x << ", " << sample.y << "): face " << *sample.face << " expected, "
           << image.At(sample.x, sample.y) << (shown ? " is face " + std::to_string(*shown) : " is no face");
    } else {
      ++verdict.background;
      if (image.At(sample.x, sample.y) == RgbOf(kClearColour)) continue;
      line << "(" << sample.x << ", " << sample.y << "): clear colour expected, " << image.At(sample.x, sample.y);
    }
    verdict.disagreements.push_back(line.str());
  }
  return verdict;
}

std::string FirstFew(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 8); ++i) text += "\n  " + lines[i];
  return text;
}

TEST_F(ScenePixels, ThePickRayThroughAPixelMeetsFirstTheFaceDrawnThere) {
  const CTestMesh torus = WithFaceColours(MakeTorus(SceneTorus()));
  AutoPtr<Voxadel::CSimpleMesh> drawn = MakeSimpleMesh(torus, vertexColour);
  for (const CSceneView& view : AllViews()) {
    SCOPED_TRACE(view.Name());
    Mirevo::CViewportCamera camera;
    Aim(camera, view);
    const CPixelRect viewport = ViewportOf(view.aspect);
    const CImage image = Draw(camera, viewport, {drawn}, "ScenePixels-" + FileNameOf(view));
    // Denser where the zoom makes the faces small.
    const int stride = view.zoom > 2 ? 4 : 8;
    const Verdict verdict = Judge(image, SampleFaces(camera, viewport, torus, stride));
    EXPECT_TRUE(verdict.disagreements.empty()) << verdict.disagreements.size() << " of " << verdict.faces + verdict.background
                                               << " samples disagree:" << FirstFew(verdict.disagreements);
    EXPECT_GE(verdict.faces, 12);
    EXPECT_GE(verdict.background, 1000);
    // From low at the side, the near part of the ring stands in front of the far part's inside,
    // which faces the eye too: only the depth test keeps the far faces hidden.
    if (view.pose == Pose::Low) {
      EXPECT_GE(verdict.nearOverFar, 5);
    }
  }
}

// The sphere's inner faces run clockwise for an eye inside it, so that they are culled as the
// colliders pass them by: the eye sees out through them.
TEST_F(ScenePixels, ASphereShowsItsFacesToAnEyeOutsideAndNothingToAnEyeInside) {
  const CTestMesh sphere = WithFaceColours(MakeSphere(CSphereShape::WithAboutFaces(800, 1.2f)));
  AutoPtr<Voxadel::CSimpleMesh> drawn = MakeSimpleMesh(sphere, vertexColour);
  struct Case {
    const char* name;
    Projection projection;
    CPoint3f eye;
    CPoint3f target;
    float zoom;  // an orthographic eye inside keeps its whole near rectangle inside too
    bool faces;
  };
  const Case cases[] = {
      {"perspective outside", Projection::Perspective, {2.5f, 1.5f, -3}, {0, 0, 0}, 1.0f, true},
      {"orthographic outside", Projection::Orthographic, {2.5f, 1.5f, -3}, {0, 0, 0}, 1.0f, true},
      {"perspective inside", Projection::Perspective, {0.2f, 0.1f, -0.3f}, {1, 0.3f, 0.5f}, 1.0f, false},
      {"orthographic inside", Projection::Orthographic, {0.1f, -0.2f, 0.2f}, {-1, 0.2f, 0.4f}, 0.2f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mirevo::CViewportCamera camera;
    Aim(camera, {c.projection, c.zoom, 4.0f / 3.0f, Pose::Above});
    camera.LookAt(c.eye, c.target, {0, 1, 0});
    const CPixelRect viewport = ViewportOf(4.0f / 3.0f);
    std::string artefact = std::string("SphereWinding-") + c.name + ".png";
    std::replace(artefact.begin(), artefact.end(), ' ', '-');
    const CImage image = Draw(camera, viewport, {drawn}, artefact);
    const Verdict verdict = Judge(image, SampleFaces(camera, viewport, sphere, 16));
    EXPECT_TRUE(verdict.disagreements.empty()) << verdict.disagreements.size() << " samples disagree:" << FirstFew(verdict.disagreements);
    if (c.faces) {
      EXPECT_GE(verdict.faces, 100);
    } else {
      EXPECT_EQ(verdict.faces, 0);
      EXPECT_EQ(verdict.background, (viewport.width / 16) * (viewport.height / 16));
    }
  }
}

// Vertices far enough apart on the screen for their sprites not to touch.
std::vector<CPoint3f> ApartOnScreen(const Mirevo::CViewportCamera& camera, const CPixelRect& viewport,
                                    const std::vector<CPoint3f>& vertices, float apart) {
  std::vector<CPoint3f> chosen;
  std::vector<CPoint2f> places;
  for (const CPoint3f& vertex : vertices) {
    CPoint2f screen;
    camera.GetProjectedPoint(vertex, screen);
    const CPoint2f pixel = PixelOfScreen(viewport, screen);
    if (pixel.x < viewport.x + apart || pixel.y < viewport.y + apart || pixel.x > viewport.x + viewport.width - apart ||
        pixel.y > viewport.y + viewport.height - apart) {
      continue;
    }
    if (std::any_of(places.begin(), places.end(), [&](const CPoint2f& p) { return Math::Distance(p, pixel) < apart; })) continue;
    chosen.push_back(vertex);
    places.push_back(pixel);
  }
  return chosen;
}

TEST_F(ScenePixels, EachVertexSpriteIsCentredWithinHalfAPixelOfItsProjectedPoint) {
  AutoPtr<Render::IMaterialResource> sprites = SpriteMaterial();
  const std::vector<CPoint3f> vertices = MakeTorus(SceneTorus()).positions;
  for (const CSceneView& view : AllViews()) {
    SCOPED_TRACE(view.Name());
    Mirevo::CViewportCamera camera;
    Aim(camera, view);
    const CPixelRect viewport = ViewportOf(view.aspect);
    const std::vector<CPoint3f> apart = ApartOnScreen(camera, viewport, vertices, 24);
    ASSERT_GE(apart.size(), 10u);
    AutoPtr<Voxadel::CPoint3Vector> drawn = MakeSprites(apart, 0xFFFFFFFF, sprites);
    const CImage image = Draw(camera, viewport, {drawn}, "Sprites-" + FileNameOf(view));
    for (const CPoint3f& vertex : apart) {
      CPoint2f screen;
      camera.GetProjectedPoint(vertex, screen);
      const CPoint2f projected = PixelOfScreen(viewport, screen);
      const std::optional<CPoint2f> drawnAt = SpotCentre(image, projected, 11, RgbOf(kClearColour));
      ASSERT_TRUE(drawnAt.has_value()) << "no sprite near (" << projected.x << ", " << projected.y << ")";
      EXPECT_LE(std::abs(drawnAt->x - projected.x), 0.5f) << "at (" << projected.x << ", " << projected.y << ")";
      EXPECT_LE(std::abs(drawnAt->y - projected.y), 0.5f) << "at (" << projected.x << ", " << projected.y << ")";
    }
  }
}

}  // namespace
