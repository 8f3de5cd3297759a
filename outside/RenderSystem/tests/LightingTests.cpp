// Lighting: the three fixed lights on untransformed vertices that carry normals, checked against the
// equation EffectFiles.md gives; the material sources; normals through world and view; every draw
// that is not lit keeps exactly its vertex colour; both sides of a face drawn without culling; and
// the shipped "Dat/Shaders/Blinn_3L_NoCull.fx" through a camera. On the frame read back from an
// off-screen render system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Math/Camera.h"
#include "Math/Projection.h"
#include "MeshClient.h"
#include "RenderTestSupport.h"

using namespace RenderTesting;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
const Math::CPoint4f kBlack{0, 0, 0, 1};
const Rgb kClear{0, 0, 0};
const char kShipped[] = "Dat/Shaders/Blinn_3L_NoCull.fx";

struct Vec {
  float x, y, z;
};
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Unit(Vec v) {
  const float size = std::sqrt(Dot(v, v));
  return size > 0 ? Vec{v.x / size, v.y / size, v.z / size} : Vec{0, 0, 0};
}
Vec ColourOf(std::uint32_t argb) {
  return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f};
}
Rgb RgbOf(std::uint32_t argb) {
  return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF)};
}

const Vec kWhite{1, 1, 1};
const Vec kNone{0, 0, 0};
// Towards the key light, and away from it.
const Vec kToKey{-1, 1, -2};
const Vec kFromKey{1, -1, 2};

// The lit colour as EffectFiles.md writes it out, for a normal in view space, the material's diffuse
// and ambient colours, its fixed specular colour and no emissive light.
Rgb Documented(Vec normal, Vec diffuse, Vec ambient) {
  struct Light {
    Vec towards;
    float colour;
  };
  const Light lights[] = {{Unit({-1, 1, -2}), 0.7f}, {Unit({2, -1, -2}), 0.3f}, {Unit({0, 1, 2}), 0.4f}};
  const Vec n = Unit(normal);
  float colour[3] = {0.2f * ambient.x, 0.2f * ambient.y, 0.2f * ambient.z};
  const float diffuseParts[3] = {diffuse.x, diffuse.y, diffuse.z};
  for (const Light& light : lights) {
    const float facing = Dot(n, light.towards);
    if (facing <= 0) continue;
    const Vec halfway = Unit({light.towards.x, light.towards.y, light.towards.z - 1});
    const float highlight = light.colour * std::pow(std::max(Dot(n, halfway), 0.0f), 24.0f) * 0.2f;
    for (int c = 0; c < 3; ++c) colour[c] += light.colour * facing * diffuseParts[c] + highlight;
  }
  auto byte = [](float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); };
  return {byte(colour[0]), byte(colour[1]), byte(colour[2])};
}

// GPU arithmetic and the 8-bit frame: a few steps either way.
void ExpectNear(const Rgb& actual, const Rgb& expected, int steps = 2) {
  EXPECT_NEAR(actual.r, expected.r, steps) << actual << " against " << expected;
  EXPECT_NEAR(actual.g, expected.g, steps) << actual << " against " << expected;
  EXPECT_NEAR(actual.b, expected.b, steps) << actual << " against " << expected;
}

// 32 bytes: a position, a normal and two colours, of which a layout may leave out the second
// colour.
struct LitVertex {
  float x, y, z;
  float nx, ny, nz;
  std::uint32_t argb0, argb1;
};
const Render::CRenderBufferLayout kWithNormals{
    32, {{Render::eUsagePosition, 0, Render::eFormatFloat3}, {Render::eUsageNormal, 0, Render::eFormatFloat3},
         {Render::eUsageColor, 0, Render::eFormatColor}}};
const Render::CRenderBufferLayout kWithSecondColour{
    32, {{Render::eUsagePosition, 0, Render::eFormatFloat3}, {Render::eUsageNormal, 0, Render::eFormatFloat3},
         {Render::eUsageColor, 0, Render::eFormatColor}, {Render::eUsageColor, 1, Render::eFormatColor}}};

// A square of half size `half` in the plane z = 0 around the origin, counter-clockwise on the screen
// through the pixel camera, every corner with the same normal and colours.
std::vector<LitVertex> Square(float half, Vec normal, std::uint32_t argb0, std::uint32_t argb1 = 0xFF000000) {
  std::vector<LitVertex> square;
  for (auto [x, y] : {std::pair{-half, -half}, {half, -half}, {half, half}, {-half, half}})
    square.push_back({x, y, 0, normal.x, normal.y, normal.z, argb0, argb1});
  return square;
}
const std::vector<std::uint16_t> kSquareIndices = {0, 1, 2, 0, 2, 3};

Math::CMatrix3f TurnXY() { return {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}; }

class LightingTest : public RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    StartRenderSystem(kWidth, kHeight);
    CopyData(kShipped);
    UsePixelCamera();
  }
  AutoPtr<Render::IMaterialResource> Effect(const std::string& passStates) {
    const std::string file = "Effect" + std::to_string(m_effects++) + ".fx";
    WriteFile(file, "bool lit = false;\ntechnique T { pass p { " + passStates + " } }");
    AutoPtr<Render::IMaterialResource> material = LoadMaterial(file.c_str());
    EXPECT_NE(material, nullptr) << passStates;
    return material;
  }
  AutoPtr<CMeshClient> Mesh(const std::vector<LitVertex>& vertices, const Render::CRenderBufferLayout& layout,
                            std::vector<std::uint16_t> indices = kSquareIndices) {
    AutoPtr<CMeshClient> client(new CMeshClient(*render, Render::eTriangleList, layout, vertices.data(),
                                                static_cast<ULong>(vertices.size()), std::move(indices)));
    client->Release();
    return client;
  }
  // One world unit a pixel, x right, y up and z into the screen, the origin on the frame's middle.
  void UsePixelCamera(const Math::CMatrix3f& view = Math::CMatrix3f::Identity()) {
    render->SetViewTransform({view, {0, 0, 0}});
    render->SetProjection(Math::OrthographicMatrix({-32, 32, -24, 24, -50, 50}));
  }
  Rgb DrawnCentre(Render::IRenderSystemClient* client, Render::IMaterialResource* material) {
    if (auto* mesh = dynamic_cast<CMeshClient*>(client)) mesh->SetMaterial(material);
    ClearTo(kBlack);
    render->RenderClient(client, nullptr, 1);
    return At(Frame(), 32, 24);
  }

private:
  int m_effects = 0;
};

}  // namespace

// The shipped effect takes the diffuse and the ambient colour from the vertex colour.
TEST_F(LightingTest, TheThreeLightsLightTheVertexColourByTheDocumentedEquation) {
  auto shipped = LoadMaterial(kShipped);
  struct Case {
    const char* what;
    Vec normal;
    std::uint32_t argb;
  };
  const Case cases[] = {
      {"turned to the viewer, white", {0, 0, -1}, 0xFFFFFFFF},
      {"turned to the viewer, orange", {0, 0, -1}, 0xFFFF8000},
      {"turned to the viewer, a normal of length 5", {0, 0, -5}, 0xFFFF8000},
      {"turned to the key light, white", kToKey, 0xFFFFFFFF},
      {"turned to the key light, orange", kToKey, 0xFFFF8000},
      {"turned away from the key light, white", kFromKey, 0xFFFFFFFF},
      {"turned away from the key light, orange", kFromKey, 0xFFFF8000},
      {"turned to the fill light, teal", {2, -1, -2}, 0xFF208080},
      {"turned up, white", {0, 1, 0}, 0xFFFFFFFF},
      {"turned away from the viewer, teal", {0, 0, 1}, 0xFF208080},
  };
  std::vector<Rgb> drawn;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drawn.push_back(DrawnCentre(Mesh(Square(8, c.normal, c.argb), kWithNormals), shipped));
    ExpectNear(drawn.back(), Documented(c.normal, ColourOf(c.argb), ColourOf(c.argb)));
  }
  // Whatever the equation: a face turned to the key light is far brighter than one turned away, and
  // a channel the vertex colour lacks stays dark but for the faint white highlight.
  EXPECT_GT(drawn[3].g, drawn[5].g + 100);
  EXPECT_GT(drawn[4].r, drawn[6].r + 100);
  EXPECT_LT(drawn[4].b, 16);
  EXPECT_NEAR(drawn[4].g * 2, drawn[4].r, 16);
}

TEST_F(LightingTest, TheMaterialSourcesPickTheColoursTheyName) {
  const std::uint32_t first = 0xFFFF8000, second = 0xFF2040C0;
  const Vec normal{-1, 1, -3};
  struct Case {
    const char* what;
    std::string states;
    const Render::CRenderBufferLayout* layout;
    Vec diffuse, ambient;
  };
  const Case cases[] = {
      {"unnamed: diffuse from the colour, ambient the material's", "Lighting = true;", &kWithNormals, ColourOf(first), kWhite},
      {"both from the material", "Lighting = true; DiffuseMaterialSource = Material; AmbientMaterialSource = Material;",
       &kWithNormals, kWhite, kWhite},
      {"both from the second colour", "Lighting = true; DiffuseMaterialSource = Color2; AmbientMaterialSource = Color2;",
       &kWithSecondColour, ColourOf(second), ColourOf(second)},
      {"the second colour of a vertex without one",
       "Lighting = true; DiffuseMaterialSource = Color2; AmbientMaterialSource = Color2;", &kWithNormals, kNone, kNone},
      {"vertex colours switched off", "Lighting = true; ColorVertex = false; AmbientMaterialSource = Color1;",
       &kWithSecondColour, kWhite, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto material = Effect(c.states + " CullMode = None; ColorOp[0] = SelectArg1; ColorArg1[0] = Diffuse;");
    ExpectNear(DrawnCentre(Mesh(Square(8, normal, first, second), *c.layout), material), Documented(normal, c.diffuse, c.ambient));
  }
}

// Each normal below comes out in view space towards the key light; taken through the transforms'
// basis itself, the unevenly scaled one would come out far from it.
TEST_F(LightingTest, NormalsTurnWithTheWorldAndTheViewAndStaySquareToAnUnevenlyScaledSurface) {
  auto shipped = LoadMaterial(kShipped);
  const Vec key = Unit(kToKey);
  struct Case {
    const char* what;
    Math::CMatrix3f world, view;
    Vec normal;  // in the mesh's own space
  };
  const Math::CMatrix3f identity = Math::CMatrix3f::Identity();
  const Case cases[] = {
      {"as it is", identity, identity, key},
      {"a world turned from x to y", TurnXY(), identity, {key.y, -key.x, key.z}},
      {"a view turned from x to y", identity, TurnXY(), {key.y, -key.x, key.z}},
      {"both turned", TurnXY(), TurnXY(), {-key.x, -key.y, key.z}},
      {"a world four times as wide", {{{4, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, identity, {4 * key.x, key.y, key.z}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UsePixelCamera(c.view);
    render->SetWorldTransform({c.world, {0, 0, 0}});
    ExpectNear(DrawnCentre(Mesh(Square(4, c.normal, 0xFFFFFFFF), kWithNormals), shipped), Documented(kToKey, kWhite, kWhite));
  }
  render->SetWorldTransform(Math::CTransformf::Identity());
}

TEST_F(LightingTest, DrawsThatAreNotLitKeepExactlyTheirVertexColour) {
  const std::uint32_t colour = 0xFF336699;
  AutoPtr<CMeshClient> withNormals = Mesh(Square(8, kToKey, colour), kWithNormals);
  AutoPtr<CMeshClient> withoutNormals(
      new CMeshClient(*render, Render::eTriangleList, {{-8, -8, 0, colour}, {8, -8, 0, colour}, {8, 8, 0, colour}, {-8, 8, 0, colour}},
                      kSquareIndices));
  withoutNormals->Release();
  AutoPtr<CQuadClient> preTransformed(new CQuadClient(*render, 20));
  preTransformed->Release();
  preTransformed->AddColourQuad(20, 14, 44, 34, colour);
  CopyData("Dat/Shaders/VertexColor_Alpha_NoCull.fx");
  const std::string stages = " CullMode = None; ColorOp[0] = SelectArg1; ColorArg1[0] = Diffuse;";
  struct Case {
    const char* what;
    AutoPtr<Render::IMaterialResource> material;
    Render::IRenderSystemClient* client;
  };
  const Case cases[] = {
      {"an effect that does not name Lighting", Effect(stages), withNormals},
      {"Lighting = false", Effect("Lighting = false;" + stages), withNormals},
      {"Lighting by a bool parameter that reads false", Effect("Lighting = <lit>;" + stages), withNormals},
      {"a shipped unlit effect", LoadMaterial("Dat/Shaders/VertexColor_Alpha_NoCull.fx"), withNormals},
      {"lit, on vertices without normals", Effect("Lighting = true;" + stages), withoutNormals},
      {"the shipped lit effect, on vertices without normals", LoadMaterial(kShipped), withoutNormals},
      {"lit, on pre-transformed vertices", Effect("Lighting = true;" + stages), preTransformed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    preTransformed->SetMaterial(c.material);
    EXPECT_EQ(DrawnCentre(c.client, c.material), RgbOf(colour));
  }
  // The parameter read at each draw: true lights the same vertices.
  const Case& byParameter = cases[2];
  byParameter.material->GetParameters()->SetParameterBool("lit", true);
  ExpectNear(DrawnCentre(withNormals, byParameter.material), Documented(kToKey, ColourOf(colour), kWhite));
}

// Through the pixel camera left bottom, top, right bottom runs clockwise on the screen: that face is
// seen from behind, its normal pointing away from the viewer.
TEST_F(LightingTest, WithoutCullingTheBackOfAFaceIsDrawnLitByItsOwnNormal) {
  const std::uint32_t colour = 0xFF20A040;
  auto shipped = LoadMaterial(kShipped);
  auto culling = Effect("Lighting = true; AmbientMaterialSource = Color1; CullMode = CW; ColorOp[0] = SelectArg1; ColorArg1[0] = Diffuse;");
  auto triangle = [&](bool seenFromBehind) {
    const Vec normal = seenFromBehind ? Vec{0, 0, 1} : Vec{0, 0, -1};
    std::vector<LitVertex> corners;
    for (auto [x, y] : {std::pair{-10.0f, -8.0f}, {0.0f, 10.0f}, {10.0f, -8.0f}})
      corners.push_back({x, y, 0, normal.x, normal.y, normal.z, colour, 0});
    return Mesh(corners, kWithNormals, seenFromBehind ? std::vector<std::uint16_t>{0, 1, 2} : std::vector<std::uint16_t>{0, 2, 1});
  };
  const Vec lit = ColourOf(colour);
  struct Case {
    const char* what;
    Render::IMaterialResource* material;
    bool seenFromBehind;
    std::optional<Rgb> centre;  // none: culled
  };
  const Case cases[] = {
      {"the shipped effect, from behind", shipped, true, Documented({0, 0, 1}, lit, lit)},
      {"the shipped effect, from the front", shipped, false, Documented({0, 0, -1}, lit, lit)},
      {"culling clockwise faces, from behind", culling, true, std::nullopt},
      {"culling clockwise faces, from the front", culling, false, Documented({0, 0, -1}, lit, lit)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Rgb centre = DrawnCentre(triangle(c.seenFromBehind), c.material);
    if (c.centre)
      ExpectNear(centre, *c.centre);
    else
      EXPECT_EQ(centre, kClear);
  }
}

// A coloured triangle through a perspective camera, from in front and from behind: lit, in the hue
// of its colour.
TEST_F(LightingTest, TheShippedLitEffectDrawsATriangleInItsVertexColoursHue) {
  auto shipped = LoadMaterial(kShipped);
  const std::uint32_t colour = 0xFF2080E0;
  // Counter-clockwise as seen from z < 0, its front, which its normal points out of.
  std::vector<LitVertex> corners;
  for (auto [x, y] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {0.0f, 1.0f}}) corners.push_back({x, y, 0, 0, 0, -1, colour, 0});
  auto triangle = Mesh(corners, kWithNormals, {0, 1, 2});
  struct Case {
    const char* what;
    float eyeZ;
    float least, most;  // of the vertex colour, channel by channel
  };
  const Case cases[] = {{"from in front", -4, 0.9f, 1.1f}, {"from behind", 4, 0.2f, 0.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Math::CCamera camera;
    camera.SetProjection(90.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 100.0f);
    camera.LookAt({0, 0, c.eyeZ}, {0, 0, 0}, {0, 1, 0});
    render->SetViewTransform(camera.GetViewMatrix());
    render->SetProjection(camera.GetProjectionMatrix());
    const Rgb centre = DrawnCentre(triangle, shipped);
    EXPECT_NE(centre, kClear);
    EXPECT_LT(centre.r, centre.g);
    EXPECT_LT(centre.g, centre.b);
    const Rgb vertex = RgbOf(colour);
    EXPECT_GE(centre.b, vertex.b * c.least);
    EXPECT_LE(centre.b, vertex.b * c.most + 16);  // the highlight adds a little white
    EXPECT_NEAR(static_cast<float>(centre.g) / centre.b, static_cast<float>(vertex.g) / vertex.b, 0.1f);
  }
}
