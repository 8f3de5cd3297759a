// Untransformed vertices through world, view and projection: the layouts that carry them, each
// primitive type, depth, the viewport, winding as seen through a camera, point sprites, and the
// placing of nested sub-objects; checked on the frame read back from an off-screen render system.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Math/Camera.h"
#include "Math/Projection.h"
#include "MeshClient.h"
#include "ImageFiles.h"
#include "RenderTestSupport.h"
#include "buffers/VertexLayout.h"

using namespace RenderTesting;
using namespace Varnoth::Image::Testing;
using Render::CRenderBufferElement;

namespace {

const Math::CPoint4f kBlack{0, 0, 0, 1};
const Math::CPoint4f kBlue{0, 0, 1, 1};
// What a pixel cleared to kBlack reads back as; tests compare against it to show that nothing was
// drawn there.
const Rgb kClear{0, 0, 0};

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Opaque vertex colours, both sides drawn, points as large as a pixel.
const char kPlainEffect[] =
    "technique T { pass p { CullMode = None; ColorOp[0] = SelectArg1; ColorArg1[0] = Diffuse; } }";

// The vertex of the centre of pixel (column, row) through the pixel camera below.
SpaceVertex AtPixel(float column, float row, std::uint32_t argb, float z = 0.0f) {
  // The camera spans -32 to 32 and -24 to 24, and a pixel's centre is half a unit in from its
  // edge. Column 5 gives x = 5.5 - 32 = -26.5 and row 5 gives y = 24 - 5.5 = 18.5.
  return {column - 31.5f, 23.5f - row, z, argb};
}

// A point is turned first and moved afterwards: p' = p x rotation + translation.
Math::CTransformf Moved(const Math::CMatrix3f& rotation, Math::CPoint3f translation) { return {rotation, translation}; }

// Quarter turns, for row vectors (p' = p x R): each takes the first named axis to the second.
Math::CMatrix3f TurnXY() { return {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}; }
// The rows are the images of the axes: y goes to z, and z to -y, so (3, 1, 2) becomes (3, -2, 1).
Math::CMatrix3f TurnYZ() { return {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}}; }
// Takes z to x and x to -z, so (3, 1, 2) becomes (2, 1, -3).
Math::CMatrix3f TurnZX() { return {{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}}; }

class SpaceDrawingTest : public RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    StartRenderSystem(kWidth, kHeight);
  }
  AutoPtr<Render::IMaterialResource> Effect(const char* file, const std::string& text) {
    WriteFile(file, text);
    AutoPtr<Render::IMaterialResource> material = LoadMaterial(file);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot stand
    // in a function that returns one.
    EXPECT_NE(material, nullptr) << file;
    return material;
  }
  AutoPtr<Render::IMaterialResource> Shipped(const char* file) {
    CopyData(file);
    return LoadMaterial(file);
  }
  // The pointer holds its own reference, so Release() gives up the one from new and leaves the
  // caller's pointer as the owner. Without it the client would leak.
  AutoPtr<CMeshClient> Mesh(ULong type, std::vector<SpaceVertex> vertices, std::vector<std::uint16_t> indices = {}) {
    AutoPtr<CMeshClient> client(new CMeshClient(*render, type, std::move(vertices), std::move(indices)));
    client->Release();
    return client;
  }
  // One world unit a pixel, x right and y up, the origin on the frame's middle.
  void UsePixelCamera() {
    render->SetViewTransform(Math::CTransformf::Identity());
    // 64 by 48 units on a 64 by 48 frame give one unit a pixel. Points with z between -50 and 50
    // stay visible, which leaves room for the nested parts' depths.
    render->SetProjection(Math::OrthographicMatrix({-32, 32, -24, 24, -50, 50}));
  }
  void UseCamera(const Math::CCamera& camera) {
    render->SetViewTransform(camera.GetViewMatrix());
    render->SetProjection(camera.GetProjectionMatrix());
  }
  // A perspective camera of the frame's aspect at `eye`, looking at `target` with y up.
  static Math::CCamera LookingFrom(Math::CPoint3f eye, Math::CPoint3f target, float nearPlane = 1.0f) {
    Math::CCamera camera;
    camera.SetProjection(90.0f, static_cast<float>(kWidth) / kHeight, nearPlane, 100.0f);
    camera.LookAt(eye, target, {0, 1, 0});
    return camera;
  }
};

// A square facing the camera at depth z, wound counter-clockwise on the screen.
std::vector<SpaceVertex> FacingSquare(float half, float z, std::uint32_t argb) {
  return {{-half, -half, z, argb}, {half, -half, z, argb}, {half, half, z, argb}, {-half, half, z, argb}};
}
// Two triangles that share the diagonal from corner 0 to corner 2 and turn the same way as the
// square, so culling treats both alike.
const std::vector<std::uint16_t> kSquareIndices = {0, 1, 2, 0, 2, 3};

// A cube of half size 1 around the origin, each face its own colour and wound counter-clockwise as
// seen from outside. View space is left-handed, so a face seen counter-clockwise from outside has
// (c1 - c0) x (c2 - c0) pointing inwards.
struct Cube {
  std::vector<SpaceVertex> vertices;
  std::vector<std::uint16_t> indices;
};
// The axis picks the channel and the sign its strength: (0, 1) reads back as 192, 0, 0 and (2, -1)
// as 0, 0, 64. The six colours differ from each other and from the black clear, so one pixel tells
// which face is seen.
std::uint32_t FaceColour(int axis, int sign) {
  static const std::uint32_t colours[3][2] = {{0xFF400000, 0xFFC00000}, {0xFF004000, 0xFF00C000}, {0xFF000040, 0xFF0000C0}};
  return colours[axis][sign > 0 ? 1 : 0];
}
Cube ClosedCube() {
  Cube cube;
  for (int axis = 0; axis < 3; ++axis)
    for (int sign : {-1, 1}) {
      // The two other axes in cyclic order, so that u x v = +axis: for axis 1 (y), u is z and v is
      // x. Swapping them would turn the winding of all the faces inside out.
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      // (-, -), (+, -), (+, +), (-, +) turns from u to v, whose cross product is +axis: outwards
      // for the + face, so that one runs the other way.
      const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      // Faces share no vertices, since each corner carries its face's colour. A face's indices
      // therefore start at a multiple of 4, and the whole cube has 24 vertices and 36 indices.
      const auto first = static_cast<std::uint16_t>(cube.vertices.size());
      for (int k = 0; k < 4; ++k) {
        // The + face reads the corners from last to first, which reverses its winding; the - face
        // takes them in the listed order.
        const float* corner = corners[sign > 0 ? 3 - k : k];
        float p[3];
        p[axis] = static_cast<float>(sign);
        p[u] = corner[0];
        p[v] = corner[1];
        cube.vertices.push_back({p[0], p[1], p[2], FaceColour(axis, sign)});
      }
      for (int k : {0, 1, 2, 0, 2, 3}) cube.indices.push_back(static_cast<std::uint16_t>(first + k));
    }
  return cube;
}

// Drops the alpha byte: 0xFFC00000 gives 192, 0, 0.
Rgb RgbOf(std::uint32_t argb) {
  return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF)};
}

}  // namespace

TEST(VertexLayoutTest, ThreeFloatPositionsAndCoordinatesTakeTwelveBytesEach) {
  using namespace Render;
  struct Case {
    const char* what;
    std::vector<CRenderBufferElement> elements;
    ULong stride;
    std::vector<unsigned> offsets;  // empty: refused
    const char* error;
  };
  // Offsets are running sums of the element sizes: 12, 4, 4 and 12 bytes put the coordinates at 20
  // and end at 32. Apart from the short stride, the refused layouts have a stride that fits their
  // elements exactly, as 16 + 12 = 28 for two positions, so the named element is the sole ground
  // for refusal.
  const Case cases[] = {
      {"a mesh vertex: position, two colours, coordinates",
       {{eUsagePosition, 0, eFormatFloat3}, {eUsageColor, 0, eFormatColor}, {eUsageColor, 1, eFormatColor}, {eUsageTexCoord, 0, eFormatFloat3}},
       32, {0, 12, 16, 20}, ""},
      {"the same with pre-transformed positions",
       {{eUsagePositionT, 0, eFormatFloat4}, {eUsageColor, 0, eFormatColor}, {eUsageColor, 1, eFormatColor}, {eUsageTexCoord, 0, eFormatFloat3}},
       36, {0, 16, 20, 24}, ""},
      {"the GUI's two-float coordinates beside three-float ones",
       {{eUsagePositionT, 0, eFormatFloat4}, {eUsageTexCoord, 0, eFormatFloat2}, {eUsageTexCoord, 1, eFormatFloat3}}, 36, {0, 16, 24}, ""},
      {"a stride one byte short",
       {{eUsagePosition, 0, eFormatFloat3}, {eUsageColor, 0, eFormatColor}, {eUsageColor, 1, eFormatColor}, {eUsageTexCoord, 0, eFormatFloat3}},
       31, {}, "Render buffer elements take 32 bytes, more than the stride 31"},
      {"two positions", {{eUsagePositionT, 0, eFormatFloat4}, {eUsagePosition, 0, eFormatFloat3}}, 28, {},
       "Render buffer element (usage 1, index 0) feeds what an earlier element feeds"},
      {"a third colour channel", {{eUsagePosition, 0, eFormatFloat3}, {eUsageColor, 2, eFormatColor}}, 16, {},
       "Render buffer element (usage 2, index 2) is not supported"},
      {"an untransformed position of four floats", {{eUsagePosition, 0, eFormatFloat4}}, 16, {},
       "Render buffer element (usage 1, format 3) is not supported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned> offsets;
    // If CheckLayout throws, the loop body does not run, so a refused layout leaves the offsets
    // empty and matches the table's empty list.
    std::string error = ErrorOf([&] {
      for (const CPlacedElement& element : CheckLayout({c.stride, c.elements}).elements) offsets.push_back(element.offset);
    });
    EXPECT_EQ(offsets, c.offsets);
    // The whole message is compared, so a change in its wording has to be made here too.
    EXPECT_EQ(error, c.offsets.empty() ? c.error : "<no error>");
  }
}

// Draws one textured quad through two vertex layouts that differ in their position element alone.
// Both must end in the same green, which needs the colour and the coordinate to be found at the
// right offsets.
TEST_F(SpaceDrawingTest, EveryElementOfAWideVertexReachesItsInput) {
  // A texture of red, green / blue, grey; every vertex reads texel (1, 0), green, through a
  // coordinate whose third float must be skipped, modulated by colour channel 0 (white). Channel 1
  // is black: read in its place, it would blacken the quad.
  const std::vector<std::uint8_t> texels = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 0x99, 0x66, 0x33, 255};
  TgaOptions topFirst;
  // Makes red and green the upper row. With u = 0.75 and v = 0.25 the sample falls in column 1 of
  // that row; with the rows turned over it would be the grey texel.
  topFirst.topFirst = true;
  WriteFile("Texels.tga", MakeTga(2, 2, texels, topFirst));
  auto textured = Effect("Textured.fx",
                         "texture t;\ntechnique T { pass p { CullMode = None; Texture[0] = <t>; ColorOp[0] = Modulate;"
                         " ColorArg1[0] = Texture; ColorArg2[0] = Diffuse; } }");
  textured->GetParameters()->SetParameterText("t", "Texels.tga");
  // What follows the position in each vertex: two colour channels and three coordinates.
  struct Rest {
    // Five fields of four bytes, 20 in all, without padding. They are copied straight behind the
    // position, so their order must match the layouts: 12 + 20 = 32 and 16 + 20 = 36.
    std::uint32_t colour0, colour1;
    float u, v, s;
  };
  // The third coordinate is huge, so taking it for u or v would not land on the green texel by
  // chance.
  const Rest rest{0xFFFFFFFF, 0xFF000000, 0.75f, 0.25f, 1e30f};
  struct Case {
    const char* what;
    Render::CRenderBufferLayout layout;
    float corners[4][4];  // x, y, z (and w when pre-transformed)
  };
  using namespace Render;
  // No camera is set here: the first corners span the clip rectangle from -1 to 1. The second are
  // pixel positions, where -0.5 to 63.5 covers the 64 columns whose centres are 0 to 63.
  const Case cases[] = {
      {"untransformed, 32 bytes",
       {32, {{eUsagePosition, 0, eFormatFloat3}, {eUsageColor, 0, eFormatColor}, {eUsageColor, 1, eFormatColor}, {eUsageTexCoord, 0, eFormatFloat3}}},
       {{-1, -1, 0.5f, 0}, {1, -1, 0.5f, 0}, {1, 1, 0.5f, 0}, {-1, 1, 0.5f, 0}}},
      {"pre-transformed, 36 bytes",
       {36, {{eUsagePositionT, 0, eFormatFloat4}, {eUsageColor, 0, eFormatColor}, {eUsageColor, 1, eFormatColor}, {eUsageTexCoord, 0, eFormatFloat3}}},
       {{-0.5f, -0.5f, 0.5f, 1}, {63.5f, -0.5f, 0.5f, 1}, {63.5f, 47.5f, 0.5f, 1}, {-0.5f, 47.5f, 0.5f, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AutoPtr<IRenderBuffer> vertices, indices;
    AutoPtr<IMultiRenderBuffer> streams;
    render->CreateRenderBuffer(vertices, 4, c.layout, false, false, false);
    render->CreateRenderBuffer(indices, 6, {2, {{eUsageIndex, 0, eFormatIndex16}}}, false, false, false);
    auto* memory = static_cast<std::uint8_t*>(vertices->Lock(0, 4));
    ASSERT_NE(memory, nullptr);
    // Three or four floats. For the 32-byte vertex the fourth number in the corner table is left
    // out; copying it would overwrite nothing visible at first but shift the colours behind it.
    const std::size_t positionBytes = c.layout.stride == 32 ? 12 : 16;
    for (std::size_t k = 0; k < 4; ++k) {
      std::uint8_t* at = memory + k * c.layout.stride;
      std::memcpy(at, c.corners[k], positionBytes);
      std::memcpy(at + positionBytes, &rest, sizeof rest);
    }
    vertices->Unlock();
    // Six 16-bit indices, 12 bytes.
    std::memcpy(indices->Lock(0, 6), kSquareIndices.data(), 12);
    indices->Unlock();
    render->CreateMultiRenderBuffer(streams);
    // The count comes before the stream it makes room for, and Finish() closes the set-up before
    // the draw.
    streams->SetStreamCount(1);
    streams->SetStream(0, vertices, 0, 0);
    streams->Finish();
    // A minimal client that hands out the buffers and issues one draw. Its pointers own nothing;
    // the buffers are declared before the quad in the loop body and so are destroyed after it.
    class Quad : public CObject<CBaseObject, IRenderSystemClient> {
    public:
      IMaterialResource* material;
      IMultiRenderBuffer* streams;
      IRenderBuffer* indices;
      const char* GetName() override { return "Quad"; }
      IMaterialResource* GetMaterial() override { return material; }
      IMultiRenderBuffer* GetVertexBuffer() override { return streams; }
      IRenderBuffer* GetIndexBuffer() override { return indices; }
      const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
      const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
      ULong GetNumSubObjects(ICommon*) override { return 0; }
      void GetSubObject(ULong, IRenderSystemClient*&, Math::CTransformf&) override {}
      // One draw over 4 vertices and 2 triangles, starting at index 0. The numbers must agree with
      // the buffers filled above.
      void RenderPrimitives(IRenderSystemRasterizer* rasterizer) override { rasterizer->DrawIndexedPrimitive(eTriangleList, 0, 0, 4, 0, 2); }
    };
    AutoPtr<Quad> quad(new Quad);
    quad->Release();
    quad->material = textured;
    quad->streams = streams;
    quad->indices = indices;
    // Blue tells the failures apart: blue at the centre means that nothing was drawn, black that
    // the second colour channel was read.
    ClearTo(kBlue);
    render->RenderClient(quad, nullptr, 1);
    EXPECT_EQ(At(Frame(), 32, 24), (Rgb{0, 255, 0}));
  }
}

TEST_F(SpaceDrawingTest, EachPrimitiveTypeDrawsTheCountItIsGiven) {
  const std::uint32_t kGreen = 0xFF00FF00;
  auto plain = Effect("Plain.fx", kPlainEffect);
  struct Case {
    const char* what;
    ULong type;
    std::vector<SpaceVertex> vertices;
    ULong count;
    // Pixels that must be green and pixels that must stay black.
    std::vector<std::pair<int, int>> drawn, left;
  };
  const std::vector<SpaceVertex> points = {AtPixel(5, 5, kGreen), AtPixel(10, 5, kGreen), AtPixel(15, 5, kGreen)};
  // As a list, four vertices make two separate lines, on rows 10 and 14; row 12 between them stays
  // empty.
  const std::vector<SpaceVertex> lines = {AtPixel(2, 10, kGreen), AtPixel(20, 10, kGreen), AtPixel(2, 14, kGreen), AtPixel(20, 14, kGreen)};
  // Right, down and back left: as a strip, four vertices make three joined pieces, with the left
  // side open.
  const std::vector<SpaceVertex> path = {AtPixel(2, 20, kGreen), AtPixel(20, 20, kGreen), AtPixel(20, 30, kGreen), AtPixel(2, 30, kGreen)};
  const std::vector<SpaceVertex> triangles = {AtPixel(25, 2, kGreen), AtPixel(35, 2, kGreen), AtPixel(30, 10, kGreen),
                                              AtPixel(40, 2, kGreen), AtPixel(50, 2, kGreen), AtPixel(45, 10, kGreen)};
  // Top left, bottom left, top right, bottom right: the first triangle is the upper left half.
  const std::vector<SpaceVertex> strip = {AtPixel(25, 15, kGreen), AtPixel(25, 25, kGreen), AtPixel(40, 15, kGreen), AtPixel(40, 25, kGreen)};
  // Around a centre: the first triangle is above it, the second to its right.
  const std::vector<SpaceVertex> fan = {AtPixel(52, 30, kGreen), AtPixel(44, 22, kGreen), AtPixel(60, 22, kGreen), AtPixel(60, 38, kGreen)};
  // Each type appears with its full count and then with one fewer. The probe on the last primitive
  // moves from drawn to left, as (45, 5) does for the second triangle of the list, so a draw that
  // ignores the count fails.
  const Case cases[] = {
      {"points", Render::ePointList, points, 3, {{5, 5}, {10, 5}, {15, 5}}, {{6, 5}, {5, 6}}},
      {"two of three points", Render::ePointList, points, 2, {{5, 5}, {10, 5}}, {{15, 5}}},
      {"a line list", Render::eLineList, lines, 2, {{11, 10}, {11, 14}}, {{11, 12}}},
      {"one of its lines", Render::eLineList, lines, 1, {{11, 10}}, {{11, 14}}},
      {"a line strip", Render::eLineStrip, path, 3, {{11, 20}, {20, 25}, {11, 30}}, {{11, 25}}},
      {"two of its pieces", Render::eLineStrip, path, 2, {{11, 20}, {20, 25}}, {{11, 30}}},
      {"a triangle list", Render::eTriangleList, triangles, 2, {{30, 5}, {45, 5}}, {{38, 5}}},
      {"one of its triangles", Render::eTriangleList, triangles, 1, {{30, 5}}, {{45, 5}}},
      {"a triangle strip", Render::eTriangleStrip, strip, 2, {{27, 17}, {38, 23}}, {{42, 20}}},
      {"one of its triangles", Render::eTriangleStrip, strip, 1, {{27, 17}}, {{38, 23}}},
      {"a triangle fan", Render::eTriangleFan, fan, 2, {{52, 25}, {57, 30}}, {{48, 33}}},
      {"one of its triangles", Render::eTriangleFan, fan, 1, {{52, 25}}, {{57, 30}}},
  };
  UsePixelCamera();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto mesh = Mesh(c.type, c.vertices);
    mesh->SetMaterial(plain);
    // The mesh keeps all its vertices; just the number of primitives asked for changes.
    mesh->LimitPrimitives(c.count);
    ClearTo(kBlack);
    render->RenderClient(mesh, nullptr, 1);
    CFrameImage frame = Frame();
    for (auto [x, y] : c.drawn) EXPECT_EQ(At(frame, x, y), (Rgb{0, 255, 0})) << x << ", " << y;
    for (auto [x, y] : c.left) EXPECT_EQ(At(frame, x, y), kClear) << x << ", " << y;
  }
}

// Draws two overlapping squares in both orders. Where depth is written the nearer one wins either
// way; where it is not, the one drawn last stays on top.
TEST_F(SpaceDrawingTest, TheNearFaceWinsInEitherOrderUnlessTheEffectLeavesDepthUnwritten) {
  const std::uint32_t kNear = 0xFFFF0000, kFar = 0xFF00FF00;
  struct Case {
    const char* effect;
    bool nearFirst;
    Rgb centre;
  };
  const Case cases[] = {
      {"Dat/Shaders/VertexColor.fx", true, RgbOf(kNear)},
      {"Dat/Shaders/VertexColor.fx", false, RgbOf(kNear)},
      {"Dat/Shaders/VertexColor_Alpha_NoCull.fx", true, RgbOf(kNear)},
      {"Dat/Shaders/VertexColor_Alpha_NoCull.fx", false, RgbOf(kNear)},
      {"Unwritten.fx", true, RgbOf(kFar)},  // the far face passes the cleared depth after the near one
      {"Unwritten.fx", false, RgbOf(kNear)},
  };
  WriteFile("Unwritten.fx", "technique T { pass p { ZWriteEnable = false; CullMode = CW; ColorOp[0] = SelectArg1; ColorArg1[0] = Diffuse; } }");
  // The near square lies 3 units from the eye with half size 1, the far one 6 units away with half
  // size 8. The far one therefore shows around the near one, which is what the probe at column 2
  // relies on.
  UseCamera(LookingFrom({0, 0, -4}, {0, 0, 0}));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.effect) + (c.nearFirst ? ", near first" : ", far first"));
    // Names that begin with Dat/ are shipped effects and have to be copied before loading;
    // Unwritten.fx was written above.
    if (std::string(c.effect).rfind("Dat/", 0) == 0) CopyData(c.effect);
    auto material = LoadMaterial(c.effect);
    auto nearSquare = Mesh(Render::eTriangleList, FacingSquare(1, -1, kNear), kSquareIndices);
    auto farSquare = Mesh(Render::eTriangleList, FacingSquare(8, 2, kFar), kSquareIndices);
    nearSquare->SetMaterial(material);
    farSquare->SetMaterial(material);
    ClearTo(kBlack);
    // The raw pointers only set the drawing order; the two AutoPtrs above keep the squares alive.
    for (CMeshClient* square : c.nearFirst ? std::vector<CMeshClient*>{nearSquare, farSquare} : std::vector<CMeshClient*>{farSquare, nearSquare})
      render->RenderClient(square, nullptr, 1);
    CFrameImage frame = Frame();
    EXPECT_EQ(At(frame, 32, 24), c.centre);
    EXPECT_EQ(At(frame, 2, 24), RgbOf(kFar));  // beside the near square
  }
}

TEST_F(SpaceDrawingTest, UntransformedDrawsFillTheViewportAndPreTransformedOnesKeepTheirPixels) {
  auto plain = Effect("Plain.fx", kPlainEffect);
  // Identity view and projection: the square covers the whole clip rectangle.
  auto square = Mesh(Render::eTriangleList, FacingSquare(1, 0.5f, 0xFF00FF00), kSquareIndices);
  square->SetMaterial(plain);
  AutoPtr<CQuadClient> pixels(new CQuadClient(*render, 20));
  pixels->Release();
  pixels->SetMaterial(plain);
  // Covers columns and rows 0 to 3, wholly outside the viewport set below. It must appear there
  // all the same, since its positions are already pixels.
  pixels->AddColourQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFF0000);
  // Cleared before the viewport is narrowed, so that the pixels outside the rectangle start out
  // black too.
  ClearTo(kBlack);
  render->SetViewport(16, 8, 32, 24, 0.0f, 1.0f);
  render->RenderClient(square, nullptr, 1);
  render->RenderClient(pixels, nullptr, 1);
  CFrameImage frame = Frame();
  // The viewport starts at (16, 8) and measures 32 by 24, so its last column is 47 and its last
  // row 31. These are its four corner pixels and one inside; the next loop takes the pixels just
  // beyond each side.
  for (auto [x, y] : {std::pair{16, 8}, {47, 8}, {16, 31}, {47, 31}, {32, 20}}) EXPECT_EQ(At(frame, x, y), (Rgb{0, 255, 0})) << x << ", " << y;
  for (auto [x, y] : {std::pair{15, 20}, {48, 20}, {32, 7}, {32, 32}}) EXPECT_EQ(At(frame, x, y), kClear) << x << ", " << y;
  EXPECT_EQ(At(frame, 1, 1), (Rgb{255, 0, 0}));
}

TEST_F(SpaceDrawingTest, CullingKeepsTheFacesCounterClockwiseOnTheScreenWhenItCullsClockwiseOnes) {
  // Seen from z = -5 (x right, y up), left bottom, top, right bottom runs clockwise on the screen;
  // seen from z = +5 the same corners run counter-clockwise.
  const std::vector<SpaceVertex> clockwiseFromFront = {{-1, -1, 0, 0xFF00FF00}, {0, 1, 0, 0xFF00FF00}, {1, -1, 0, 0xFF00FF00}};
  struct Case {
    const char* cull;
    float eyeZ;
    bool reversed;  // the corners in the other order
    bool shown;
  };
  // Looking from behind and reversing the corners each turn the winding over, and both together
  // cancel out: with CW the plain triangle is hidden from the front, shown from behind, and hidden
  // again from behind when reversed.
  const Case cases[] = {
      {"CW", -5, false, false}, {"CW", -5, true, true},   {"CW", 5, false, true},   {"CW", 5, true, false},
      {"CCW", -5, false, true}, {"CCW", -5, true, false}, {"None", -5, false, true}, {"None", 5, false, true},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cull) + (c.eyeZ < 0 ? " from the front" : " from behind") + (c.reversed ? ", reversed" : ""));
    // A file name of its own for each case, so that no case can pick up the effect text of
    // another.
    std::string file = "Cull" + std::to_string(index++) + ".fx";
    auto material = Effect(file.c_str(), std::string("technique T { pass p { CullMode = ") + c.cull +
                                             "; ColorOp[0] = SelectArg1; ColorArg1[0] = Diffuse; } }");
    // Swapping the last two indices reverses the winding while the triangle covers the same
    // pixels.
    auto triangle = Mesh(Render::eTriangleList, clockwiseFromFront,
                         c.reversed ? std::vector<std::uint16_t>{0, 2, 1} : std::vector<std::uint16_t>{0, 1, 2});
    triangle->SetMaterial(material);
    UseCamera(LookingFrom({0, 0, c.eyeZ}, {0, 0, 0}));
    ClearTo(kBlack);
    render->RenderClient(triangle, nullptr, 1);
    EXPECT_EQ(At(Frame(), 32, 24), (c.shown ? Rgb{0, 255, 0} : kClear));
  }
}

TEST_F(SpaceDrawingTest, AClosedMeshShowsItsNearFaceFromOutsideAndNothingFromInside) {
  auto vertexColour = Shipped("Dat/Shaders/VertexColor.fx");
  Cube cube = ClosedCube();
  auto mesh = Mesh(Render::eTriangleList, cube.vertices, cube.indices);
  mesh->SetMaterial(vertexColour);
  struct Case {
    const char* what;
    Math::CPoint3f eye, target;
    Rgb centre;
  };
  // The eyes sit a little off the axes. Looking straight down, the view direction would be
  // parallel to the camera's up vector (0, 1, 0), which leaves no direction for its right side;
  // 0.2 and 0.1 to the side avoid that.
  const Case cases[] = {
      {"in front of the -z face", {0.3f, 0.2f, -4}, {0, 0, 0}, RgbOf(FaceColour(2, -1))},
      {"in front of the +x face", {4, -0.3f, 0.2f}, {0, 0, 0}, RgbOf(FaceColour(0, 1))},
      {"above the +y face", {0.2f, 4, 0.1f}, {0, 0, 0}, RgbOf(FaceColour(1, 1))},
      {"inside, looking at a corner", {0.2f, 0.1f, -0.3f}, {1, 0.5f, 2}, kClear},
      {"inside, looking down", {-0.1f, 0.2f, 0.3f}, {0.1f, -2, 0.2f}, kClear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The near plane is pulled in to 0.05. From the first inside eye the +x face is only 0.8 away,
    // and the default plane at 1 could cut such faces off, leaving black that culling did not
    // cause.
    UseCamera(LookingFrom(c.eye, c.target, 0.05f));
    ClearTo(kBlack);
    render->RenderClient(mesh, nullptr, 1);
    CFrameImage frame = Frame();
    EXPECT_EQ(At(frame, 32, 24), c.centre);
    // From inside, every face has to be culled, so the frame's corners and one more pixel are
    // checked as well; the centre alone could miss a face seen off to the side.
    if (c.centre == kClear) {
      for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 47}, {63, 47}, {20, 30}}) EXPECT_EQ(At(frame, x, y), kClear) << x << ", " << y;
    }
  }
}

TEST_F(SpaceDrawingTest, APointSpriteHoldsItsColourInTheMiddleAndFadesIntoTheBackgroundAtItsRim) {
  auto sprites = Shipped("Dat/Shaders/PointSprites.fx");
  std::ifstream halo(HALO_TEXTURE, std::ios::binary);
  // Stops here if the halo cannot be opened, as the sprite would otherwise be tested with an empty
  // texture file.
  ASSERT_TRUE(halo) << HALO_TEXTURE;
  std::ostringstream bytes;
  bytes << halo.rdbuf();
  // Must exist before the parameter is set, since setting it to a missing file is an error, as the
  // last check shows.
  WriteFile("Dat/Textures/halo.tga", bytes.str());
  sprites->GetParameters()->SetParameterText("diffuseTexture", "Dat/Textures/halo.tga");
  auto point = Mesh(Render::ePointList, {AtPixel(32, 24, 0xFFFF0000)});
  point->SetMaterial(sprites);
  UsePixelCamera();
  ClearTo(kBlue);
  render->RenderClient(point, nullptr, 1);
  CFrameImage frame = Frame();
  EXPECT_EQ(At(frame, 32, 24), (Rgb{255, 0, 0}));
  // 16 pixels across: six from the middle lies near the rim, ten beyond it.
  for (auto [x, y] : {std::pair{38, 24}, {32, 18}, {26, 24}}) {
    Rgb rim = At(frame, x, y);
    EXPECT_GT(rim.r, 0) << x << ", " << y;
    EXPECT_LT(rim.r, 200) << x << ", " << y;
    // Red drawn over blue with coverage a gives 255a red and 255(1 - a) blue, so the two add up to
    // 255. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(rim.r + rim.b, 255, 1) << x << ", " << y;
  }
  // The sprite reaches 8 pixels from its middle; this one is 10 away and keeps the background.
  EXPECT_EQ(At(frame, 42, 24), (Rgb{0, 0, 255}));
  EXPECT_EQ(ErrorOf([&] { sprites->GetParameters()->SetParameterText("diffuseTexture", "Dat/Textures/NoSuchHalo.tga"); }),
            "Texture Dat/Textures/NoSuchHalo.tga for parameter \"diffuseTexture\" cannot be loaded");
}

TEST_F(SpaceDrawingTest, NestedSubObjectsArePlacedByTheirLocalMatrixThenEachTransformHandedDown) {
  // Every part draws a 3-pixel point at (3, 1, 2) of its own space. The world puts whole numbers on
  // pixel middles. The expected pixels are worked by hand from
  // p x L_inner x T_inner x L_outer x T_outer x L_top x W; no other order of the quarter turns and
  // moves puts the inner part on its pixel.
  auto points = Effect("Points.fx", "technique T { pass p { PointSize = 3; ColorOp[0] = SelectArg1; ColorArg1[0] = Diffuse; } }");
  auto part = [&](std::uint32_t argb) {
    auto mesh = Mesh(Render::ePointList, {{3, 1, 2, argb}});
    mesh->SetMaterial(points);
    return mesh;
  };
  auto top = part(0xFFFF0000);
  auto outer = part(0xFF00FF00);
  auto inner = part(0xFF0000FF);
  auto side = part(0xFFFFFF00);
  // The half units move whole-number results onto pixel centres: x = 9.5 falls on column 9.5 +
  // 31.5 = 41.
  const Math::CTransformf world = Moved(Math::CMatrix3f::Identity(), {0.5f, 0.5f, 0});
  const Math::CTransformf handedToOuter = Moved(TurnYZ(), {0, 5, 0});
  const Math::CTransformf handedToInner = Moved(TurnXY(), {-4, 2, 1});
  // For the top part (3, 1, 2) turns to (-1, 3, 2) and moves to (9, 3, 2); the world makes that
  // (9.5, 3.5), pixel (41, 20).
  top->SetLocalMatrix(Moved(TurnXY(), {10, 0, 0}));
  // Outer part: its own matrix gives (2, 1, 0), the transform handed down (2, 5, 1), the top's
  // matrix (5, 2, 1), and the world (5.5, 2.5).
  outer->SetLocalMatrix(Moved(TurnZX(), {0, 0, 3}));
  // Inner part, step by step: own matrix (4, 0, 4), handed down (-4, 6, 5), outer's matrix (5, 6,
  // 7), handed down (5, -2, 6), top's matrix (12, 5, 6), world (12.5, 5.5).
  inner->SetLocalMatrix(Moved(TurnYZ(), {1, 2, 3}));
  // Side part: its own move gives (-3, -5, 2), the top's matrix (15, -3, 2), and the world (15.5,
  // -2.5).
  side->SetLocalMatrix(Moved(Math::CMatrix3f::Identity(), {-6, -6, 0}));
  top->AddSubObject(outer, &handedToOuter);
  top->AddSubObject(side);  // its transform left as it came: identity
  outer->AddSubObject(inner, &handedToInner);
  UsePixelCamera();
  render->SetWorldTransform(world);
  ClearTo(kBlack);
  // Needs no view of its own: the test only checks that this same object reaches the clients.
  struct CStandInCamera : CBaseObject {
    const char* GetName() override { return "StandInCamera"; }
  };
  AutoPtr<ICommon> camera(new CStandInCamera);
  camera->Release();
  render->RenderClient(top, camera, 1);
  CFrameImage frame = Frame();
  EXPECT_EQ(At(frame, 41, 20), (Rgb{255, 0, 0}));    // (9.5, 3.5)
  EXPECT_EQ(At(frame, 37, 21), (Rgb{0, 255, 0}));    // (5.5, 2.5)
  EXPECT_EQ(At(frame, 44, 18), (Rgb{0, 0, 255}));    // (12.5, 5.5)
  EXPECT_EQ(At(frame, 47, 26), (Rgb{255, 255, 0}));  // (15.5, -2.5)
  EXPECT_EQ(At(frame, 26, 16), kClear);              // the chain the other way round
  // Exactly one entry each: every part, however deeply nested, is given the caller's camera, and
  // given it once.
  for (CMeshClient* client : {top.Get(), outer.Get(), inner.Get(), side.Get()})
    EXPECT_EQ(client->camerasSeen, std::vector<ICommon*>{camera.Get()});
  Math::CTransformf after;
  // Drawing nested parts must leave the caller's world transform as it was, or the next client
  // drawn would be misplaced.
  render->GetWorldTransform(after);
  EXPECT_EQ(after, world);
}

TEST_F(SpaceDrawingTest, IndicesPastTheVerticesOrTheIndexBufferAreRefused) {
  auto plain = Effect("Plain.fx", kPlainEffect);
  UsePixelCamera();
  struct Case {
    const char* what;
    ULong type;
    std::vector<std::uint16_t> indices;
    ULong count;
    const char* error;
  };
  // Two lines read 4 indices, and the last names vertex 3 where 0 to 2 exist. A strip of 2 needs 2
  // + 2 = 4 indices but has 3, and a fan of 1 needs 3 but has 1. The messages give types by
  // number: 5 is the strip, 6 the fan.
  const Case cases[] = {
      {"a line to a fourth vertex of three", Render::eLineList, {0, 1, 2, 3}, 2, "Index 3 names vertex 3; the vertex streams hold 3"},
      {"a strip one index longer than its buffer", Render::eTriangleStrip, {0, 1, 2}, 2, "2 primitives of type 5 from index 0 go past the 3 indices"},
      {"a fan of no indices", Render::eTriangleFan, {0}, 1, "1 primitives of type 6 from index 0 go past the 1 indices"},
      {"an unknown type", 7, {0, 1, 2}, 1, "Primitive type 7 is not drawn"},
      {"type 0", 0, {0, 1, 2}, 1, "Primitive type 0 is not drawn"},
  };
  const std::vector<SpaceVertex> three = {AtPixel(1, 1, 0xFFFFFFFF), AtPixel(5, 1, 0xFFFFFFFF), AtPixel(1, 5, 0xFFFFFFFF)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto mesh = Mesh(c.type, three, c.indices);
    mesh->SetMaterial(plain);
    // Here the count asks for as much as the case needs, even beyond what the index buffer holds.
    mesh->LimitPrimitives(c.count);
    std::string error = ErrorOf([&] { render->RenderClient(mesh, nullptr, 1); });
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// A draw that passed must not vouch for later contents of the same buffer: the index check has to
// run again once the buffer has been locked and rewritten.
TEST_F(SpaceDrawingTest, IndicesRewrittenAfterAGoodDrawAreCheckedAgain) {
  auto plain = Effect("Plain.fx", kPlainEffect);
  UsePixelCamera();
  auto mesh = Mesh(Render::eTriangleList, {AtPixel(1, 1, 0xFFFFFFFF), AtPixel(5, 1, 0xFFFFFFFF), AtPixel(1, 5, 0xFFFFFFFF)});
  mesh->SetMaterial(plain);
  // Has to succeed first, so that the second draw meets a buffer already accepted once.
  render->RenderClient(mesh, nullptr, 1);
  // Locks a single index, the third. The mesh was made without a list of indices, yet it has an
  // index buffer to lock.
  auto* indices = static_cast<std::uint16_t*>(mesh->GetIndexBuffer()->Lock(2, 1));
  ASSERT_NE(indices, nullptr);
  *indices = 9;
  // Unlocked before the next draw, which must then find index 2 naming vertex 9 where the mesh has
  // three vertices.
  mesh->GetIndexBuffer()->Unlock();
  EXPECT_NE(ErrorOf([&] { render->RenderClient(mesh, nullptr, 1); }).find("Index 2 names vertex 9"), std::string::npos);
}
