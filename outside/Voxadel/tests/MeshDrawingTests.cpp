// Meshes and sprites with the real render system (off screen, read back): materials loaded by
// effect file, subsets drawn with their own materials, a mesh drawn whole after it grew, points, a
// representation file's mesh drawn textured, and the mesh buffer's mesh lit on its faces' fronts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "tests/OffScreenRenderSystem.h"
#include "GrobResourceTestSupport.h"
#include "RecordingRenderSystem.h"
#include "RenderSystem.h"
#include "Voxadel/IMeshBuffer.h"
#include "Voxadel/MaterialLoading.h"
#include "Voxadel/Point3Vector.h"
#include "Voxadel/SimpleMesh.h"
#include "frame/PngFile.h"

using namespace Varnoth;
using recording::Made;

class MeshMaterialTest : public GrobResourceTest {};

TEST_F(MeshMaterialTest, AMaterialLoadsByItsEffectFileAndAFileThatDoesNotIsAnErrorNamingIt) {
  EXPECT_NE(ErrorOf([] { Voxadel::LoadMaterial("Dat/Shaders/GUISolid.fx"); }).find("\"Dat/Shaders/GUISolid.fx\""),
            std::string::npos);  // no resource manager runs yet

  StartResources();
  AutoPtr<Render::IMaterialResource> first = Voxadel::LoadMaterial("Dat/Shaders/GUISolid.fx");
  AutoPtr<Render::IMaterialResource> second = Voxadel::LoadMaterial("Dat/shaders/guisolid.fx");
  ASSERT_NE(first.Get(), nullptr);
  ASSERT_NE(second.Get(), nullptr);
  EXPECT_NE(first.Get(), second.Get());  // each load an instance of its own
  first->GetParameters()->SetParameterValue("uiColor", 0xFF336699u);
  EXPECT_EQ(second->GetParameters()->GetParameterValue("uiColor"), 0xFFFFFFFFu);

  const std::string missing = ErrorOf([] { Voxadel::LoadMaterial("Dat/Shaders/Missing.fx"); });
  EXPECT_NE(missing.find("\"Dat/Shaders/Missing.fx\""), std::string::npos) << missing;
}

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// Clip-space x, y of the centre of pixel (px, py) of a W x H frame (rows from the top): with the
// world, view and projection left at identity, positions are clip coordinates.
Math::CPoint3f AtPixel(float px, float py, float width, float height) {
  return {(px + 0.5f) / width * 2 - 1, 1 - (py + 0.5f) / height * 2, 0.5f};
}

// Quad q of a row of quads: x from -1 + q to q (a half of the frame each), the whole height, in the
// colour; counter-clockwise as seen, as the project winds.
void AddQuad(Voxadel::CSimpleMesh& mesh, ULong q, ULong colour) {
  const ULong first = mesh.GetNumVertices();
  const ULong firstIndex = mesh.GetNumIndices();
  mesh.SetNumVertices(first + 4);
  const float left = -1.0f + float(q), right = float(q);
  const Math::CPoint3f corners[] = {{left, -1, 0.5f}, {right, -1, 0.5f}, {right, 1, 0.5f}, {left, 1, 0.5f}};
  for (ULong c = 0; c < 4; ++c) {
    mesh.SetVertex(first + c, corners[c]);
    mesh.SetColor(0, first + c, colour);
  }
  mesh.SetNumIndices(firstIndex + 6);
  const ULong quad[] = {0, 1, 2, 0, 2, 3};
  for (ULong i = 0; i < 6; ++i) mesh.SetIndex(firstIndex + i, static_cast<std::uint16_t>(first + quad[i]));
}

}  // namespace

class MeshDrawingTest : public GrobResourceTest {
protected:
  void SetUp() override {
    GrobResourceTest::SetUp();
    setenv("VARNOTH_RENDER", "egl", 1);
    StartResources();
    kernel.GetConfigSystem()->AddPropertyInt32("RenderSystem.iWidth", kWidth);
    kernel.GetConfigSystem()->AddPropertyInt32("RenderSystem.iHeight", kHeight);
    render = RenderTesting::StartRegisteredRenderSystem(kernel);
    ASSERT_NE(render, nullptr);
  }
  void TearDown() override {
    if (render != nullptr) render->Shutdown();
    render = nullptr;
    unsetenv("VARNOTH_RENDER");
    GrobResourceTest::TearDown();
  }

  Render::CFrameImage Draw(Render::IRenderSystemClient* client, const char* png) {
    const Math::CPoint4f blue{0, 0, 1, 1};
    render->Clear(3, &blue, 1.0f, 0);
    render->RenderClient(client, nullptr, 1);
    Render::CFrameImage frame = render->ReadFrame();
    std::string why;
    EXPECT_TRUE(Render::WritePng(std::string(ARTEFACT_DIR) + "/" + png, frame, why)) << why;
    return frame;
  }
  static Rgb At(const Render::CFrameImage& frame, int x, int y) {
    const std::uint8_t* p = frame.Pixel(x, y);
    return {p[0], p[1], p[2]};
  }
  AutoPtr<Render::IMaterialResource> Flat(ULong colour) {
    AutoPtr<Render::IMaterialResource> material = Voxadel::LoadMaterial("Dat/Shaders/GUISolid.fx");
    material->GetParameters()->SetParameterValue("uiColor", colour);
    return material;
  }

  static constexpr int kWidth = 64, kHeight = 32;
  const Rgb red{0xFF, 0, 0}, green{0, 0xFF, 0}, blue{0, 0, 0xFF}, white{0xFF, 0xFF, 0xFF};
  AutoPtr<Render::CRenderSystem> render;
};

TEST_F(MeshDrawingTest, EachSubsetIsDrawnWithItsOwnMaterial) {
  AutoPtr<Voxadel::CSimpleMesh> mesh = Made<Voxadel::CSimpleMesh>();
  mesh->SetNumColorChannels(1);
  AddQuad(*mesh, 0, 0xFFFFFFFFu);
  AddQuad(*mesh, 1, 0xFFFFFFFFu);
  mesh->SetMaterial(0, Flat(0xFFFF0000u), 0, 6, 0, "left");
  mesh->SetMaterial(1, Flat(0xFF00FF00u), 6, 6, 0, "right");
  mesh->CreateRenderBuffers();
  Render::CFrameImage frame = Draw(mesh, "MeshSubsets.png");
  EXPECT_EQ(At(frame, 0, 0), red);
  EXPECT_EQ(At(frame, 31, 31), red);
  EXPECT_EQ(At(frame, 32, 0), green);
  EXPECT_EQ(At(frame, 63, 31), green);
}

// Fault of old: a mesh that gained vertices after its buffers were filled wrote past them. Now the
// draw makes new ones and shows all that the arrays hold.
TEST_F(MeshDrawingTest, AMeshThatGrewAfterItsBuffersWereFilledDrawsAllOfIt) {
  for (ULong dynamicChannels : {ULong(Voxadel::eMeshChannelColors), ULong(0)}) {
    SCOPED_TRACE(dynamicChannels);
    AutoPtr<Voxadel::CSimpleMesh> mesh = Made<Voxadel::CSimpleMesh>();
    mesh->SetDynamicChannels(dynamicChannels);
    mesh->SetMaterial(Voxadel::LoadMaterial("Dat/Shaders/VertexColor.fx"));
    mesh->SetNumColorChannels(1);
    AddQuad(*mesh, 0, 0xFFFF0000u);
    mesh->CreateRenderBuffers();
    Render::CFrameImage frame = Draw(mesh, "MeshBeforeGrowing.png");
    EXPECT_EQ(At(frame, 8, 16), red);
    EXPECT_EQ(At(frame, 48, 16), blue);

    AddQuad(*mesh, 1, 0xFF00FF00u);
    frame = Draw(mesh, "MeshGrown.png");
    EXPECT_EQ(At(frame, 8, 16), red);
    EXPECT_EQ(At(frame, 48, 16), green);
  }
}

// Sprites of the shipped effect with a picture whose middle is opaque white and whose rim is clear:
// a sprite's middle shows its point's colour, its rim and what lies beyond it the background.
TEST_F(MeshDrawingTest, SpritesShowTheirPointsColourInTheirPicturesOpaqueMiddle) {
  std::vector<std::uint8_t> texels(4 * 4 * 4, 0);
  for (int y = 1; y < 3; ++y)
    for (int x = 1; x < 3; ++x)
      for (int c = 0; c < 4; ++c) texels[(y * 4 + x) * 4 + c] = 0xFF;
  WriteTexture("Dat/Textures/Dot.tga", 4, 4, texels);
  AutoPtr<Render::IMaterialResource> material = Voxadel::LoadMaterial("Dat/Shaders/PointSprites.fx");
  material->GetParameters()->SetParameterText("diffuseTexture", "Dat/Textures/Dot.tga");

  AutoPtr<Voxadel::CPoint3Vector> points = Made<Voxadel::CPoint3Vector>();
  points->SetMaterial(material);
  points->SetNumPoints(2);
  points->SetPoint(0, {-0.5f, 0, 0.5f});  // the corner of pixels 15 and 16 of both rows and columns
  points->SetPoint(1, {0.5f, 0, 0.5f});   // of columns 47 and 48
  points->SetColor(0, 0xFFFF0000u);
  points->SetColor(1, 0xFF00FF00u);
  points->CreateRenderBuffers();
  Render::CFrameImage frame = Draw(points, "Sprites.png");
  EXPECT_EQ(At(frame, 15, 15), red);
  EXPECT_EQ(At(frame, 16, 16), red);
  EXPECT_EQ(At(frame, 48, 16), green);
  EXPECT_EQ(At(frame, 8, 8), blue);    // the sprite's clear corner
  EXPECT_EQ(At(frame, 15, 4), blue);   // beyond its top edge
  EXPECT_EQ(At(frame, 32, 16), blue);  // between the sprites
}

TEST_F(MeshDrawingTest, PointsAreDrawnAtTheirPlacesInTheirColours) {
  AutoPtr<Voxadel::CPoint3Vector> points = Made<Voxadel::CPoint3Vector>();
  points->SetNumPoints(2);
  points->SetPoint(0, AtPixel(16, 8, kWidth, kHeight));
  points->SetPoint(1, AtPixel(40, 20, kWidth, kHeight));
  points->SetColor(0, 0xFFFF0000u);
  points->CreateRenderBuffers();
  Render::CFrameImage frame = Draw(points, "Points.png");
  EXPECT_EQ(At(frame, 16, 8), red);
  EXPECT_EQ(At(frame, 40, 20), white);
  EXPECT_EQ(At(frame, 20, 8), blue);
}

// A representation file's quad over the whole frame with a texture of four texels, red, green /
// yellow, white: its lower right triangle maps the texture across the frame, its upper left one
// reads the red texel only. The two triangles give the diagonal's ends different texture vertices,
// so only split vertices draw the upper left triangle all red.
TEST_F(MeshDrawingTest, ARepresentationsMeshDrawsTexturedEachFaceWithItsOwnTextureVertices) {
  WriteTexture("Dat/Textures/Four.tga", 2, 2,
               {0, 0, 0xFF, 0xFF, 0, 0xFF, 0, 0xFF,            // red, green
                0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});  // yellow, white
  Write("Dat/Reps/Quad.Representation.qxx", R"(<Representation>
  <Node name="Quad">
    <Content mesh="Quad.obj"/>
    <Material name="Face" effect="Dat/Shaders/GUITexture.fx"/>
  </Node>
</Representation>
)");
  Write("Dat/Reps/Quad.obj", R"(v -1 -1 0.5
v 1 -1 0.5
v 1 1 0.5
v -1 1 0.5
vt 0 1
vt 1 1
vt 1 0
vt 0 0
vt 0.25 0.25
f 1/1 2/2 3/3
f 1/5 3/5 4/5
)");
  AutoPtr<Voxadel::IGrobRepresentation> representation = LoadRepresentation("Dat/Reps/Quad.Representation.qxx");
  ASSERT_NE(representation.Get(), nullptr);
  representation->GetMaterial(0)->GetParameters()->SetParameterText("bitmap", "Dat/Textures/Four.tga");
  AutoPtr<Render::IRenderSystemClient> client(AutoPtr<ICommon>(representation->GetMesh()));
  ASSERT_NE(client.Get(), nullptr);

  // The diagonal runs from the bottom left corner (0, 32) to the top right one (64, 0).
  Render::CFrameImage frame = Draw(client, "RepresentationTextured.png");
  const Rgb yellow{0xFF, 0xFF, 0};
  EXPECT_EQ(At(frame, 8, 30), yellow);   // below the diagonal, at the texture's bottom left
  EXPECT_EQ(At(frame, 60, 30), white);   // bottom right
  EXPECT_EQ(At(frame, 60, 4), green);    // top right
  EXPECT_EQ(At(frame, 52, 1), red);      // above the diagonal, beside the top right corner
  EXPECT_EQ(At(frame, 4, 4), red);
}

// Two squares of the mesh buffer, white, drawn with the shipped lit effect, which culls nothing: the
// left one wound counter-clockwise on the screen, so seen from its front, the right one the other
// way, so seen from behind. The built normals point out of the fronts: the left square takes the key
// and fill lights in front of it, about its whole colour; the right one, whose normal points away
// from the viewer, only the light from behind and the ambient light (0.2 + 0.4 x 2 / sqrt(5)).
TEST_F(MeshDrawingTest, TheMeshBuffersMeshIsLitOnTheFrontOfItsFaces) {
  AutoPtr<Voxadel::IMeshBuffer> buffer = kernel.CreateObject(704804);
  ASSERT_NE(buffer.Get(), nullptr);
  // Each square its own corners, bottom left, bottom right, top right, top left: a vertex shared by
  // both would have no normal.
  for (float left : {-1.0f, 0.0f})
    for (auto [x, y] : {std::pair{0.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}) buffer->AddVertex({left + x, y, 0.5f});
  const std::uint32_t faces[4][3] = {{0, 1, 2}, {0, 2, 3}, {4, 6, 5}, {4, 7, 6}};
  for (const auto& corners : faces) buffer->AddFace({{corners[0], corners[1], corners[2]}, 0});
  buffer->SetMaterial(0, Voxadel::LoadMaterial("Dat/Shaders/Blinn_3L_NoCull.fx"));
  ASSERT_TRUE(buffer->Update(true));
  AutoPtr<Render::IRenderSystemClient> client(AutoPtr<ICommon>(buffer.Get()));
  Render::CFrameImage frame = Draw(client, "MeshBufferLit.png");
  const Rgb front = At(frame, 16, 16), back = At(frame, 48, 16);
  EXPECT_GE(front.r, 240) << front;
  EXPECT_EQ(front.r, front.g);
  EXPECT_EQ(front.g, front.b);
  EXPECT_NEAR(back.r, 142, 3) << back;
  EXPECT_EQ(back.r, back.b);
}
