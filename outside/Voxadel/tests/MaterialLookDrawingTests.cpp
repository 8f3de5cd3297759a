// Grobs of one look drawn by the real render system (off screen, read back): their quads batch
// under one material object, and a write to one grob's colour or texture shows in its quad only.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "tests/OffScreenRenderSystem.h"
#include "GrobResourceTestSupport.h"
#include "Render/IMaterialResource.h"
#include "Render/IRenderSystemRasterizer.h"
#include "RenderSystem.h"
#include "Voxadel/BaseRenderSystemClient.h"
#include "Voxadel/MaterialLooks.h"
#include "frame/PngFile.h"

using namespace Varnoth;
using namespace Varnoth::Voxadel;

namespace {

struct Rect {
  float left, top, right, bottom;
};

// The quads of one material object, drawn in one call as the GUI's batches draw them.
class CQuadBatch : public CBaseRenderSystemClient {
public:
  // A vertex takes 24 bytes: four floats of position and two of texture coordinates. 64 vertices
  // and 96 indices, at 4 and 6 per quad, both make room for 16 quads in a batch.
  CQuadBatch(Render::IRenderSystem& render, Render::IMaterialResource* material) : m_material(material) {
    using namespace Render;
    render.CreateRenderBuffer(m_vertices, 64, {24, {{eUsagePositionT, 0, eFormatFloat4}, {eUsageTexCoord, 0, eFormatFloat2}}},
                              true, true, false);
    render.CreateRenderBuffer(m_indices, 96, {2, {{eUsageIndex, 0, eFormatIndex16}}}, true, true, false);
    render.CreateMultiRenderBuffer(m_streams);
    m_streams->SetStreamCount(1);
    m_streams->SetStream(0, m_vertices, 0, 0);
    m_streams->Finish();
  }
  // Only stores the rectangle; vertices and indices are built when the batch is drawn.
  void Add(const Rect& r) { m_quads.push_back(r); }

  Render::IMaterialResource* GetMaterial() override { return m_material; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return m_streams; }
  Render::IRenderBuffer* GetIndexBuffer() override { return m_indices; }
  void RenderPrimitives(Render::IRenderSystemRasterizer* rasterizer) override {
    const auto vertices = static_cast<ULong>(m_quads.size() * 4);
    // Lock counts in vertices and, on the next line, in indices, the units in which the buffers
    // were created, not in bytes.
    auto* vertex = static_cast<float*>(m_vertices->Lock(0, vertices));
    auto* index = static_cast<std::uint16_t*>(m_indices->Lock(0, static_cast<ULong>(m_quads.size() * 6)));
    for (std::size_t q = 0; q < m_quads.size(); ++q) {
      const Rect& r = m_quads[q];
      // Each corner is x, y, 0, 1 and then u, v, going round from the top left, so the whole
      // texture is stretched over the quad.
      const float corners[4][6] = {{r.left, r.top, 0, 1, 0, 0}, {r.right, r.top, 0, 1, 1, 0},
                                   {r.right, r.bottom, 0, 1, 1, 1}, {r.left, r.bottom, 0, 1, 0, 1}};
      // 4 corners of 6 floats: the second quad starts at float 24.
      std::copy(&corners[0][0], &corners[0][0] + 24, vertex + q * 24);
      const auto n = static_cast<std::uint16_t>(q * 4);
      // Two triangles sharing the diagonal from top left to bottom right, wound the same way so
      // that culling treats them alike. For the second quad the indices are 4, 6, 5 and 4, 7, 6.
      const std::uint16_t quad[] = {n, static_cast<std::uint16_t>(n + 2), static_cast<std::uint16_t>(n + 1),
                                    n, static_cast<std::uint16_t>(n + 3), static_cast<std::uint16_t>(n + 2)};
      std::copy(std::begin(quad), std::end(quad), index + q * 6);
    }
    // Both buffers have to be unlocked before the draw call reads them.
    m_vertices->Unlock();
    m_indices->Unlock();
    rasterizer->DrawIndexedPrimitive(Render::eTriangleList, 0, 0, vertices, 0, static_cast<ULong>(m_quads.size() * 2));
  }

private:
  // Holding the material keeps the raw pointer that serves as this batch's key in the fixture's
  // map valid.
  AutoPtr<Render::IMaterialResource> m_material;
  std::vector<Rect> m_quads;
  AutoPtr<Render::IRenderBuffer> m_vertices;
  AutoPtr<Render::IRenderBuffer> m_indices;
  AutoPtr<Render::IMultiRenderBuffer> m_streams;
};

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
// Lets a failed comparison print the colour as numbers.
std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// Left quad over pixels 8..23, right one over 40..55, both rows 8..23 of a 64 × 32 frame.
const Rect kLeft{7.5f, 7.5f, 23.5f, 23.5f};
const Rect kRight{39.5f, 7.5f, 55.5f, 23.5f};

}  // namespace

class MaterialLookDrawingTest : public GrobResourceTest {
protected:
  void SetUp() override {
    GrobResourceTest::SetUp();
    // Must be set before the render system starts further down, as must the frame size; the last
    // argument replaces a value already in the environment.
    setenv("VARNOTH_RENDER", "egl", 1);
    StartResources();
    kernel.GetConfigSystem()->AddPropertyInt32("RenderSystem.iWidth", 64);
    kernel.GetConfigSystem()->AddPropertyInt32("RenderSystem.iHeight", 32);
    render = RenderTesting::StartRegisteredRenderSystem(kernel);
    // If this fails, the test body is skipped but TearDown still runs, which is why TearDown
    // checks its pointers for null.
    ASSERT_NE(render, nullptr);
    // 2 × 1 texels: (0x33, 0x66, 0x99) left, green right.
    WriteTexture("Dat/Two.tga", 2, 1, {0x99, 0x66, 0x33, 0xFF, 0, 0xFF, 0, 0xFF});
    // The bytes go blue, green, red, alpha, so this single texel is opaque red.
    WriteTexture("Dat/Red.tga", 1, 1, {0, 0, 0xFF, 0xFF});
  }
  // The grob manager first, while the render system still runs: it lets go of every look.
  void TearDown() override {
    if (subsystem != nullptr) subsystem->Shutdown();
    subsystem = nullptr;
    manager = nullptr;
    // The batches own render buffers and have to go before the render system that made them shuts
    // down.
    batches.clear();
    if (render != nullptr) render->Shutdown();
    render = nullptr;
    // The environment belongs to the whole process, so the setting would otherwise carry over into
    // later tests.
    unsetenv("VARNOTH_RENDER");
    GrobResourceTest::TearDown();
  }

  AutoPtr<IGrob> LoadQuad(const char* name, const std::string& effect, const std::string& parameter) {
    // The raw string ends just after the opening quote of the v attribute, so the effect path
    // lands inside it and the next piece closes it. The parameter is a whole element and becomes a
    // child of the shader object. The name only picks the file.
    Write(std::string("Dat/") + name + ".Grob.qxx", R"(<Grob name="Quad">
  <Object n="ControlForms.soRepresentationNormal" kind="527894" class="Voxadel::CQuadRepresentation">
    <Object n="soShader0" kind="702" v=")" + effect + "\">" + parameter + R"(</Object>
  </Object>
</Grob>)");
    return Load((std::string("Dat/") + name + ".Grob.qxx").c_str());
  }

  // Each quad goes into the batch of its look's material object, which the material rule asks the
  // cache for; the batches are drawn in turn onto a blue frame.
  Render::CFrameImage Draw(const std::vector<std::pair<IGrob*, Rect>>& quads, const char* png) {
    // Starting empty makes the size of the map the number of material objects used in this frame
    // alone.
    batches.clear();
    for (const auto& [grob, rect] : quads) {
      AutoPtr<Render::IMaterialResource> material = ShareMaterialLook(MaterialOf(grob));
      // A material not seen yet gets a null entry here, which the next line takes as the sign to
      // create its batch.
      AutoPtr<CQuadBatch>& batch = batches[material.Get()];
      if (batch == nullptr) {
        batch = new CQuadBatch(*render, material);
        // The pointer took a reference of its own on assignment; this gives back the one from new,
        // so that clearing the map destroys the batch.
        batch->Release();
      }
      batch->Add(rect);
    }
    const Math::CPoint4f blue{0, 0, 1, 1};
    render->Clear(3, &blue, 1.0f, 0);
    // The map goes by pointer value, so the drawing order can vary from run to run. That doesn't
    // matter while the quads don't overlap.
    for (auto& [material, batch] : batches) render->RenderClient(batch, nullptr, 1);
    Render::CFrameImage frame = render->ReadFrame();
    std::string why;
    // The picture is written for people to look at; failing to write it fails the test but still
    // returns the frame for the pixel checks.
    EXPECT_TRUE(Render::WritePng(std::string(ARTEFACT_DIR) + "/" + png, frame, why)) << why;
    return frame;
  }
  static Rgb At(const Render::CFrameImage& frame, int x, int y) {
    const std::uint8_t* p = frame.Pixel(x, y);
    return {p[0], p[1], p[2]};
  }

  AutoPtr<Render::CRenderSystem> render;
  std::map<Render::IMaterialResource*, AutoPtr<CQuadBatch>> batches;
};

TEST_F(MaterialLookDrawingTest, AColourWrittenAfterInitTurnsThatGrobsQuadOnly) {
  // Both grobs come from separate files with equal effect and colour, so equal content is what has
  // to bring them together.
  const std::string white = R"(<P n="uiColor" t="ui" v="0xFFFFFFFF"/>)";
  AutoPtr<IGrob> left = LoadQuad("Left", "Dat/Shaders/GUISolid.fx", white);
  AutoPtr<IGrob> right = LoadQuad("Right", "Dat/Shaders/GUISolid.fx", white);

  Render::CFrameImage frame = Draw({{left, kLeft}, {right, kRight}}, "LooksOneMaterial.png");
  EXPECT_EQ(batches.size(), 1u);  // one material object draws both
  const Rgb whitePixel{0xFF, 0xFF, 0xFF}, bluePixel{0, 0, 0xFF};
  // The checks take corner pixels and their neighbours just outside, 7 and 56, so a quad shifted
  // by one pixel would fail as well.
  EXPECT_EQ(At(frame, 8, 8), whitePixel);
  EXPECT_EQ(At(frame, 55, 23), whitePixel);
  EXPECT_EQ(At(frame, 7, 8), bluePixel);
  EXPECT_EQ(At(frame, 56, 23), bluePixel);

  // Read from the high byte: alpha 0xFF, red 0x33, green 0x66, blue 0x99. The left look now
  // differs from the right one, so the next frame needs two material objects.
  left->SetProperty(kNormalColour, Long(0xFF336699));
  frame = Draw({{left, kLeft}, {right, kRight}}, "LooksColourWritten.png");
  EXPECT_EQ(batches.size(), 2u);
  EXPECT_EQ(At(frame, 8, 8), (Rgb{0x33, 0x66, 0x99}));
  EXPECT_EQ(At(frame, 23, 23), (Rgb{0x33, 0x66, 0x99}));
  EXPECT_EQ(At(frame, 24, 23), bluePixel);
  // The right quad still has its white, so the write did not go into a material that both share.
  EXPECT_EQ(At(frame, 40, 8), whitePixel);
  EXPECT_EQ(At(frame, 39, 8), bluePixel);
}

TEST_F(MaterialLookDrawingTest, ATextureWrittenAfterInitShowsInThatGrobsQuadOnly) {
  const std::string red = R"(<P n="bitmap" t="so" kind="701" v="Dat/Red.tga"/>)";
  AutoPtr<IGrob> left = LoadQuad("Left", "Dat/Shaders/GUITexture.fx", red);
  AutoPtr<IGrob> right = LoadQuad("Right", "Dat/Shaders/GUITexture.fx", red);

  // Only the right grob is written; the left one must go on showing the red texture they both
  // loaded with.
  right->SetProperty(kNormalBitmap, "Dat/Two.tga");
  Render::CFrameImage frame = Draw({{left, kLeft}, {right, kRight}}, "LooksTextureWritten.png");
  EXPECT_EQ(batches.size(), 2u);
  const Rgb redPixel{0xFF, 0, 0}, bluePixel{0, 0, 0xFF};
  EXPECT_EQ(At(frame, 8, 8), redPixel);
  EXPECT_EQ(At(frame, 23, 23), redPixel);
  // The generated texels: the left half of the quad the first, the right half the second.
  EXPECT_EQ(At(frame, 41, 15), (Rgb{0x33, 0x66, 0x99}));
  EXPECT_EQ(At(frame, 54, 15), (Rgb{0, 0xFF, 0}));
  // The pixels next to the quad on either side are still background.
  EXPECT_EQ(At(frame, 39, 15), bluePixel);
  EXPECT_EQ(At(frame, 56, 15), bluePixel);
}
