// The simple render meshes, checked on what the render system receives: the layout and bytes of
// the buffers, the draws, and the screen grid's lines for a camera.
#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <utility>

#include "Math/Camera.h"
#include "Mirevo/BoxDisplayObject.h"
#include "Mirevo/IScreenGrid.h"
#include "Mirevo/SuperSimpleMesh.h"
#include "Mirevo/ViewportCamera.h"
#include "SimpleMeshesTestSupport.h"
#include "Voxadel/MaterialLoading.h"

namespace {

using namespace SimpleMeshesTesting;
using Math::CPoint3f;
using Math::CPoint4f;
using Mirevo::CSuperSimpleMesh;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The three numbers that identify one entry of a buffer layout, with value equality so that a test
// can compare a whole declaration at once. The printer below sits in the same namespace, where the
// test framework finds it by argument lookup and shows readable values on a failure.
struct Element {
  ULong usage, index, format;
  bool operator==(const Element&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Element& e) {
  return out << "(" << e.usage << ", " << e.index << ", " << e.format << ")";
}
// The result keeps the order of the layout's elements, so a declaration with the right entries in
// the wrong order does not compare equal.
std::vector<Element> ElementsOf(const Render::CRenderBufferLayout& layout) {
  std::vector<Element> elements;
  for (const Render::CRenderBufferElement& e : layout.elements) elements.push_back({e.usage, e.usageIndex, e.format});
  return elements;
}

// What a draw asked, without the buffers it read.
struct Drawn {
  // Holds plain numbers so that two draws compare by value; the tests look at the buffers and the
  // material separately, through the rasterizer.
  ULong type;
  Long baseVertex;
  ULong vertexCount;
  ULong startIndex;
  ULong primitives;
  bool operator==(const Drawn&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Drawn& d) {
  return out << "{type " << d.type << ", base " << d.baseVertex << ", " << d.vertexCount << " vertices, from index "
             << d.startIndex << ", " << d.primitives << " primitives}";
}
// Lists the draws in the order they were recorded since the caller last cleared the rasterizer's
// list. Tests with several rows clear it first, or count the earlier draw in.
std::vector<Drawn> DrawsOf(const recording::CRasterizer& rasterizer) {
  std::vector<Drawn> draws;
  for (const recording::Draw& d : rasterizer.draws)
    draws.push_back({d.type, d.baseVertex, d.vertexCount, d.startIndex, d.primitives});
  return draws;
}

// Copies the raw memory of the elements, so it suits plain types without padding: padding bytes
// have no set value and would make equal vertices compare unequal. It serves both the vertex
// structs here and bare index lists.
template <class Vertex>
std::vector<std::uint8_t> BytesOf(const std::vector<Vertex>& vertices) {
  std::vector<std::uint8_t> bytes(vertices.size() * sizeof(Vertex));
  std::memcpy(bytes.data(), vertices.data(), bytes.size());
  return bytes;
}

// The vertices as the render system must receive them: a three-float or four-float position, two
// packed colours, one texture coordinate of three floats.
struct Vertex32 {
  float x, y, z;
  std::uint32_t colour0, colour1;
  float u, v, s;
};
struct Vertex36 {
  float x, y, z, w;
  std::uint32_t colour0, colour1;
  float u, v, s;
};
// The sizes add up without padding: 12 + 8 + 12 = 32 and 16 + 8 + 12 = 36. BytesOf depends on
// this, as do the strides the tests expect.
static_assert(sizeof(Vertex32) == 32 && sizeof(Vertex36) == 36);

// These four functions give each vertex its own values, so a vertex or channel written to the
// wrong place shows up. For vertex 2 they give position (3, 4, -1, 2.25), colours 0xFF000012 and
// 0x11223544, and texture coordinate (0.5, 0.5, 4). For vertex 0 the z is negative zero, whose
// bytes differ from those of plain zero in a byte comparison.
CPoint4f PositionOf(ULong i) { return {1.0f + i, 2.0f * i, -0.5f * i, 0.25f + i}; }
std::uint32_t Colour0Of(ULong i) { return 0xFF000010u + i; }
std::uint32_t Colour1Of(ULong i) { return 0x11223344u + 0x100u * i; }
CPoint3f TexCoordOf(ULong i) { return {0.25f * i, 1.0f - 0.25f * i, 2.0f + i}; }

// Vertices with two colour channels and one texture-coordinate channel; the colour channels are
// made before the vertices grow to the count.
void Fill(CSuperSimpleMesh& mesh, ULong vertices, std::vector<Word> indices) {
  // The counts come first because the setters refuse a place past the arrays. Calling this again
  // on a filled mesh resizes it and rewrites its contents, which the growing test below relies on.
  mesh.SetNumColorChannels(2);
  mesh.SetNumTexCoordChannels(1);
  mesh.SetNumVertices(vertices);
  for (ULong i = 0; i < vertices; ++i) {
    mesh.SetVertex(i, PositionOf(i));
    mesh.SetColor(0, i, Colour0Of(i));
    mesh.SetColor(1, i, Colour1Of(i));
    mesh.SetTexCoord(0, i, TexCoordOf(i));
  }
  // The index count is set before the indices for the same reason: SetIndex refuses a place at or
  // past the count.
  mesh.SetNumIndices(static_cast<ULong>(indices.size()));
  for (ULong i = 0; i < indices.size(); ++i) mesh.SetIndex(i, indices[i]);
}

// Builds the expected bytes from the same value functions Fill uses, but lays them out with this
// file's own structs, so the mesh's interleaving is checked against an independent layout. With
// three-float positions the w value is left out and the colours start at byte 12 instead of 16.
std::vector<std::uint8_t> ExpectedVertexBytes(bool threeFloatPositions, ULong count) {
  std::vector<Vertex32> three;
  std::vector<Vertex36> four;
  for (ULong i = 0; i < count; ++i) {
    CPoint4f p = PositionOf(i);
    CPoint3f t = TexCoordOf(i);
    three.push_back({p.x, p.y, p.z, Colour0Of(i), Colour1Of(i), t.x, t.y, t.z});
    four.push_back({p.x, p.y, p.z, p.w, Colour0Of(i), Colour1Of(i), t.x, t.y, t.z});
  }
  return threeFloatPositions ? BytesOf(three) : BytesOf(four);
}

class SuperSimpleMeshTest : public SimpleMeshesTest {};

TEST_F(SuperSimpleMeshTest, AStaticMeshHandsTheRenderSystemItsVerticesInterleavedAsDeclared) {
  struct Row {
    // Both strides carry the same 20 bytes after the position, two colours of 4 and a texture
    // coordinate of 12. The position alone makes the difference between 32 and 36, and its element
    // changes in usage as well as format.
    bool threeFloatPositions;
    ULong stride;
    std::vector<Element> declaration;
  };
  const Row rows[] = {
      {true, 12 + 4 + 4 + 12, {{1, 0, 2}, {2, 0, 4}, {2, 1, 4}, {6, 0, 2}}},
      {false, 16 + 4 + 4 + 12, {{7, 0, 3}, {2, 0, 4}, {2, 1, 4}, {6, 0, 2}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.threeFloatPositions ? "three-float positions" : "four-float positions");
    // Forgets the buffers of the row before, so that places 0 and 1 below are the vertex and index
    // buffers of this row's mesh.
    render->made.clear();
    CSuperSimpleMesh mesh;
    mesh.Init(false, row.threeFloatPositions);
    Fill(mesh, 3, {0, 1, 2, 2, 1, 0});
    // For a static mesh this call both makes the buffers and writes them: the bytes are checked
    // below without a draw in between.
    mesh.FillRenderBuffers();

    ASSERT_EQ(render->made.size(), 2u);
    const recording::CBuffer& vertices = *render->made[0];
    EXPECT_EQ(vertices.layout.stride, row.stride);
    EXPECT_EQ(ElementsOf(vertices.layout), row.declaration);
    EXPECT_EQ(vertices.count, 3u);
    EXPECT_FALSE(vertices.dynamic);
    EXPECT_EQ(vertices.bytes, ExpectedVertexBytes(row.threeFloatPositions, 3));

    const recording::CBuffer& indices = *render->made[1];
    EXPECT_EQ(indices.layout.stride, 2u);
    EXPECT_THAT(ElementsOf(indices.layout), ElementsAre(Element{0, 0, 17}));
    EXPECT_EQ(indices.count, 6u);
    EXPECT_EQ(indices.bytes, BytesOf(std::vector<Word>{0, 1, 2, 2, 1, 0}));

    // The mesh hands out its vertex buffer wrapped in a streams object, but its index buffer
    // directly, hence the two different checks.
    auto* streams = dynamic_cast<recording::CStreams*>(mesh.GetVertexBuffer());
    ASSERT_NE(streams, nullptr);
    EXPECT_THAT(streams->streams, ElementsAre(render->made[0]));
    EXPECT_TRUE(streams->finished);
    EXPECT_EQ(mesh.GetIndexBuffer(), static_cast<Render::IRenderBuffer*>(render->made[1].Get()));
  }
}

TEST_F(SuperSimpleMeshTest, ADynamicMeshIsWrittenAtEachDrawWithWhatItsArraysHoldThen) {
  CSuperSimpleMesh mesh;
  // The first argument makes the mesh dynamic, the second chooses three-float positions.
  mesh.Init(true, true);
  Fill(mesh, 3, {0, 1, 2});
  // For a dynamic mesh this makes the buffers at their size but leaves them unwritten. Vertex 1
  // was set to (2, 2, -0.5), yet still reads as zero in the buffer.
  mesh.FillRenderBuffers();
  ASSERT_EQ(render->made.size(), 2u);
  EXPECT_TRUE(render->made[0]->dynamic);
  EXPECT_EQ(render->made[0]->At<CPoint3f>(1, 0), (CPoint3f{}));  // nothing written yet

  // Changed after the buffers were made and without another fill, so the new value can reach the
  // buffer only through the draw.
  mesh.SetVertex(1, CPoint3f{7, 8, 9});
  Draw(&mesh);
  ASSERT_EQ(DrawnVertices(), render->made[0].Get());
  EXPECT_EQ(DrawnVertices()->At<CPoint3f>(1, 0), (CPoint3f{7, 8, 9}));
  EXPECT_THAT(DrawsOf(*rasterizer), ElementsAre(Drawn{4, 0, 3, 0, 1}));
}

TEST_F(SuperSimpleMeshTest, IndicesDrawAsManyPrimitivesAsTheirTypeMakes) {
  struct Row {
    // With seven indices, type 2 makes 7 / 2 = 3 primitives, type 3 makes 7 - 1 = 6, type 4 makes
    // 7 / 3 = 2, and types 5 and 6 make 7 - 2 = 5; leftover indices are dropped. The second line
    // of rows holds the cases without a draw: too few indices, where 1 - 2 must not wrap round to
    // a huge unsigned count, and a type the mesh has no rule for.
    ULong type;
    ULong indices;
    ULong primitives;  // 0: nothing is drawn
  };
  const Row rows[] = {
      {2, 7, 3}, {3, 7, 6}, {4, 7, 2}, {5, 7, 5}, {6, 7, 5},
      {3, 1, 0}, {5, 1, 0}, {6, 1, 0}, {4, 2, 0}, {9, 7, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("type " + std::to_string(row.type) + ", " + std::to_string(row.indices) + " indices");
    rasterizer->draws.clear();
    CSuperSimpleMesh mesh;
    mesh.SetPrimitiveType(row.type);
    std::vector<Word> indices;
    // Wrapping at 4 keeps the indices within the four vertices filled, because the recording
    // rasterizer checks draws against the buffers they read.
    for (ULong i = 0; i < row.indices; ++i) indices.push_back(static_cast<Word>(i % 4));
    Fill(mesh, 4, indices);
    mesh.FillRenderBuffers();
    Draw(&mesh);
    if (row.primitives == 0) {
      EXPECT_TRUE(rasterizer->draws.empty());
    } else {
      EXPECT_THAT(DrawsOf(*rasterizer), ElementsAre(Drawn{row.type, 0, 4, 0, row.primitives}));
    }
  }
}

TEST_F(SuperSimpleMeshTest, APointListIsRefusedAsAFatalErrorRaisedHereAndTheTypeStays) {
  CSuperSimpleMesh mesh;
  // A type is set beforehand so that the last check can tell a refused change from one that fell
  // back to some other type.
  mesh.SetPrimitiveType(Render::eLineStrip);
  EXPECT_EQ(ErrorOf([&] { mesh.SetPrimitiveType(Render::ePointList); }), "PointList not supported in SuperSimpleMesh");
  EXPECT_EQ(mesh.GetPrimitiveType(), static_cast<ULong>(Render::eLineStrip));
  // The error is logged as well as raised, and the log line carries the path of the source file
  // that raised it.
  ASSERT_FALSE(logger.lines.empty());
  EXPECT_THAT(logger.lines.back(), HasSubstr("meshes/SuperSimpleMesh.cpp"));
  EXPECT_THAT(logger.lines.back(), HasSubstr("PointList not supported in SuperSimpleMesh"));
}

TEST_F(SuperSimpleMeshTest, ChannelsFollowTheVertexCountWhicheverIsSetFirst) {
  CSuperSimpleMesh mesh;
  // Here the vertices come before the channels, the reverse of Fill, so new channels must size
  // themselves to the two vertices already there.
  mesh.SetNumVertices(2);
  mesh.SetNumColorChannels(2);
  mesh.SetNumTexCoordChannels(1);
  mesh.SetColor(1, 1, 0xAB00CD00);
  mesh.SetTexCoord(0, 1, {1, 2, 3});
  // Growing must extend the existing channels too: the values at vertex 1 stay, and vertex 4, the
  // last one added, reads as zero in both colour channels and in the texture coordinates.
  mesh.SetNumVertices(5);

  EXPECT_EQ(mesh.GetNumColorChannels(), 2u);
  EXPECT_EQ(mesh.GetNumTexCoordChannels(), 1u);
  EXPECT_EQ(mesh.GetColor(1, 1), 0xAB00CD00u);
  EXPECT_EQ(mesh.GetTexCoord(0, 1), (CPoint3f{1, 2, 3}));
  for (ULong channel : {0u, 1u}) EXPECT_EQ(mesh.GetColor(channel, 4), 0u);
  EXPECT_EQ(mesh.GetTexCoord(0, 4), (CPoint3f{}));

  mesh.FillRenderBuffers();
  ASSERT_FALSE(render->made.empty());
  EXPECT_EQ(render->made[0]->count, 5u);
  EXPECT_EQ(render->made[0]->layout.stride, 12u + 4 + 4 + 12);
}

// Owners grow a dynamic mesh between draws without refilling it (a curve that closes or gains
// points). Each draw writes only into buffers that hold the arrays, and draws all of them.
TEST_F(SuperSimpleMeshTest, ADynamicMeshThatOutgrewItsBuffersDrawsFromNewOnesHandedOutBeforeTheDraw) {
  struct Row {
    // Each change starts from a mesh of 4 vertices and 6 indices that has already been drawn once,
    // with buffers made for that size.
    const char* change;
    std::function<void(CSuperSimpleMesh&)> apply;
    ULong vertices, indices;
    bool newBuffers;
  };
  auto grow = [](ULong vertices, ULong indices) {
    // Captures the two counts by value, because the returned function runs after grow has returned
    // and its parameters are gone.
    return [=](CSuperSimpleMesh& mesh) {
      std::vector<Word> list;
      for (ULong i = 0; i < indices; ++i) list.push_back(static_cast<Word>(i % vertices));
      Fill(mesh, vertices, list);
    };
  };
  const Row rows[] = {
      {"more vertices and indices", grow(40, 60), 40, 60, true},
      {"more indices only", grow(4, 12), 4, 12, true},
      {"more vertices only", grow(9, 6), 9, 6, true},
      {"fewer of both", grow(2, 3), 2, 3, false},
      {"another colour channel",
       [](CSuperSimpleMesh& mesh) { mesh.SetNumColorChannels(3); }, 4, 6, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.change);
    render->made.clear();
    rasterizer->draws.clear();
    CSuperSimpleMesh mesh;
    mesh.Init(true, true);
    Fill(mesh, 4, {0, 1, 2, 2, 3, 0});
    mesh.FillRenderBuffers();
    Draw(&mesh);
    // The change is followed directly by a draw, with no FillRenderBuffers in between, so the draw
    // itself has to notice that the buffers are too small.
    row.apply(mesh);
    Draw(&mesh);

    EXPECT_EQ(render->RefusedLocks(), 0);
    // The buffers are replaced as a pair: outgrowing just one of them still gives four made in
    // total. A mesh that shrank keeps its two.
    EXPECT_EQ(render->made.size(), row.newBuffers ? 4u : 2u);
    recording::CBuffer* vertices = DrawnVertices();
    recording::CBuffer* indices = rasterizer->indices;
    ASSERT_NE(vertices, nullptr);
    ASSERT_NE(indices, nullptr);
    // At least, not exactly: the shrunken mesh draws 2 vertices out of a buffer made for 4.
    EXPECT_GE(vertices->count, row.vertices);
    EXPECT_GE(indices->count, row.indices);
    EXPECT_EQ(vertices->layout.stride, 12 + 4 * mesh.GetNumColorChannels() + 12);
    // The last vertex and the last index are the places a write that stopped at the old size would
    // miss.
    const ULong last = row.vertices - 1;
    EXPECT_EQ(vertices->At<CPoint3f>(last, 0), (CPoint3f{PositionOf(last).x, PositionOf(last).y, PositionOf(last).z}));
    EXPECT_EQ(indices->At<Word>(row.indices - 1, 0), mesh.GetIndex(row.indices - 1));
    std::vector<Drawn> draws = DrawsOf(*rasterizer);
    ASSERT_EQ(draws.size(), 2u);
    // The draw's counts come from the arrays, not from the size of the buffers. The first row
    // draws 40 vertices and 60 / 3 = 20 primitives, the shrunken one 2 vertices and 3 / 3 = 1.
    EXPECT_EQ(draws[1], (Drawn{4, 0, row.vertices, 0, row.indices / 3}));
  }
}

TEST_F(SuperSimpleMeshTest, PlacesPastTheArraysAreRefusedAndChangeNothing) {
  // Without a call to Init the mesh is static with three-float positions, which is why the last
  // check can read its bytes straight after the fill.
  CSuperSimpleMesh mesh;
  Fill(mesh, 3, {0, 1, 2});
  // Fill leaves 3 vertices, 3 indices, 2 colour channels and 1 texture-coordinate channel. Apart
  // from the vertex at 7, each call aims at the first place past one of these limits, where an
  // off-by-one check would let it through.
  const std::function<void()> calls[] = {
      [&] { mesh.SetVertex(3, CPoint3f{1, 1, 1}); },
      [&] { mesh.SetVertex(7, CPoint4f{1, 1, 1, 1}); },
      [&] { mesh.SetIndex(3, 0); },
      [&] { mesh.SetColor(2, 0, 1); },
      [&] { mesh.SetColor(0, 3, 1); },
      [&] { mesh.SetTexCoord(1, 0, {}); },
      [&] { mesh.SetTexCoord(0, 3, {}); },
  };
  for (const auto& call : calls) EXPECT_THAT(ErrorOf(call), HasSubstr("lies past"));
  EXPECT_EQ(mesh.GetNumVertices(), 3u);
  EXPECT_EQ(mesh.GetNumIndices(), 3u);
  mesh.FillRenderBuffers();
  EXPECT_EQ(render->made[0]->bytes, ExpectedVertexBytes(true, 3));
}

// ---------------------------------------------------------------------------------------------------
// The screen grid: made by the kernel, drawn through its mesh with pre-transformed positions.

struct GridVertex {
  float x, y, z, w;
  std::uint32_t colour;
};
// DrawFrame copies the buffer's bytes straight into an array of these, so the size must match the
// stride of a four-float position and one colour.
static_assert(sizeof(GridVertex) == 20);

// The grid is reached through two plain interface pointers that stay usable only while the object
// member holds the grid. The camera is a member as well, so it outlives the grid, which looks at
// it again at each frame.
class ScreenGridTest : public SimpleMeshesTest {
protected:
  void SetUp() override {
    // The base set-up registers the viewport library's classes, without which the kernel could not
    // make the grid by its number.
    SimpleMeshesTest::SetUp();
    object = kernel.CreateObject(209534);
    ASSERT_NE(object, nullptr);
    grid = static_cast<Mirevo::IScreenGrid*>(object->GetInterface(Mirevo::IScreenGrid::iid));
    client = static_cast<Render::IRenderSystemClient*>(object->GetInterface(Render::IRenderSystemClient::iid));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(client, nullptr);
  }
  void TearDown() override {
    // Lets go of the grid while the kernel still runs; the base tear-down shuts the kernel down.
    object = nullptr;
    SimpleMeshesTest::TearDown();
  }

  // An orthographic camera whose view spans the 800 by 600 render size.
  static void MakeOrthographic(Mirevo::CViewportCamera& camera) {
    camera.SetProjectionType(Math::Ortho);
    camera.SetProjection(-400.0f, 400.0f, -300.0f, 300.0f, 1.0f, 300.0f);
  }

  // One frame: the vertices the grid's mesh wrote, empty when the grid drew nothing.
  std::vector<GridVertex> DrawFrame() {
    rasterizer->draws.clear();
    Draw(client);
    std::vector<GridVertex> vertices;
    // Returns early because the rasterizer still holds the streams of an earlier frame, whose
    // vertices would otherwise pass for this one's.
    if (rasterizer->draws.empty()) return vertices;
    // The buffer is larger than what a frame draws, so the draw's own vertex count decides how
    // much is read.
    vertices.resize(rasterizer->draws.back().vertexCount);
    std::memcpy(vertices.data(), DrawnVertices()->bytes.data(), vertices.size() * sizeof(GridVertex));
    return vertices;
  }

  AutoPtr<ICommon> object;
  Mirevo::IScreenGrid* grid = nullptr;
  Render::IRenderSystemClient* client = nullptr;
  Mirevo::CViewportCamera camera;
};

TEST_F(ScreenGridTest, IsMadeByItsClassIDAndNameWithItsLinesInVertexColourAsItsOneSubObject) {
  EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(object.Get())->GetName(), "CScreenGrid");
  EXPECT_EQ(object->GetImplID(), 209534u);
  // The second grid made here loads the material again, so the check on the loads asks whether the
  // name is among them rather than for an exact list.
  EXPECT_NE(kernel.CreateObject("Mirevo::CScreenGrid"), nullptr);
  EXPECT_THAT(resources->loads, ::testing::Contains("Dat/Shaders/VertexColor.fx"));

  EXPECT_EQ(client->GetNumSubObjects(nullptr), 0u);  // nothing to follow before Setup
  MakeOrthographic(camera);
  grid->Setup(&camera, 10, 10);
  ASSERT_EQ(client->GetNumSubObjects(nullptr), 1u);
  Render::IRenderSystemClient* mesh = nullptr;
  Math::CTransformf transform = Math::CTransformf::Identity();
  client->GetSubObject(0, mesh, transform);
  ASSERT_NE(mesh, nullptr);
  auto* material = dynamic_cast<CNamedMaterial*>(mesh->GetMaterial());
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->name, "Dat/Shaders/VertexColor.fx");
  EXPECT_EQ(*client->GetLocalMatrix(), Math::CTransformf::Identity());
  // The grid itself has no material; the one it loaded sits on the mesh it hands out as its
  // sub-object.
  EXPECT_EQ(client->GetMaterial(), nullptr);
}

// Ten cells each way over 800 by 600 at the zoom factor 0.25: cells of 20 by 15, 72 lines on each
// side of the centre in each direction, each reaching 71.5 cells out.
TEST_F(ScreenGridTest, EachFrameDrawsLinesAroundTheCentreInTheirColours) {
  MakeOrthographic(camera);
  grid->Setup(&camera, 10, 0);
  ASSERT_EQ(render->made.size(), 2u);
  // Room for 2304 vertices, four times the 576 drawn at this zoom. Both numbers scale with cells
  // across plus cells down less two, here 18: 128 * 18 and 32 * 18.
  EXPECT_EQ(render->made[0]->count, 128u * 20 - 256);
  EXPECT_EQ(render->made[1]->count, 128u * 20 - 256);
  EXPECT_THAT(ElementsOf(render->made[0]->layout), ElementsAre(Element{7, 0, 3}, Element{2, 0, 4}));

  std::vector<GridVertex> v = DrawFrame();
  ASSERT_EQ(v.size(), 32u * 18);
  EXPECT_THAT(DrawsOf(*rasterizer), ElementsAre(Drawn{2, 0, 576, 0, 288}));
  struct Expected {
    // The vertices come in groups of eight: the lines right, left, below and above, two vertices
    // each. Group k lies k + 0.5 cells out, so vertex 568 opens group 71 at 400 + 71.5 * 20 =
    // 1830, and vertex 575 ends the last line above at 300 - 71.5 * 15 = -772.5.
    ULong vertex;
    float x, y;
    std::uint32_t colour;
  };
  const Expected expected[] = {
      {0, 410, -772.5f, 0x55FF0000}, {1, 410, 1372.5f, 0x55FF0000},  // first vertical line right of the centre
      {2, 390, -772.5f, 0x55FF0000}, {3, 390, 1372.5f, 0x55FF0000},  // and left of it
      {4, -1030, 307.5f, 0x550000FF}, {5, 1830, 307.5f, 0x550000FF},  // first horizontal line below the centre
      {6, -1030, 292.5f, 0x550000FF}, {7, 1830, 292.5f, 0x550000FF},  // and above it
      {568, 1830, -772.5f, 0x55FF0000}, {575, 1830, -772.5f, 0x550000FF},  // the outermost ones
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE("vertex " + std::to_string(e.vertex));
    EXPECT_FLOAT_EQ(v[e.vertex].x, e.x);
    EXPECT_FLOAT_EQ(v[e.vertex].y, e.y);
    EXPECT_EQ(v[e.vertex].colour, e.colour);
  }
  std::vector<Word> read(576);
  std::memcpy(read.data(), rasterizer->indices->bytes.data(), 576 * 2);
  // No two lines share a vertex, so the indices simply count up.
  for (ULong i = 0; i < 576; ++i) ASSERT_EQ(read[i], i);
}

TEST_F(ScreenGridTest, TheLinesLieJustBeyondTheNearPlaneOfTheCamerasProjection) {
  struct Row {
    const char* camera;
    std::function<void(Mirevo::CViewportCamera&)> make;
    // At distance 1.01 the perspective projection gives z = 0.01 * 300 / 299, about 0.01003,
    // before the division by w, and w is the distance itself. The orthographic one gives 0.01 /
    // 299, about 0.0000334, with w at 1; the tolerance below is small enough to tell that from
    // zero.
    float z, w;  // at 1.01 times the near plane 1, far plane 300
  };
  const Row rows[] = {
      {"perspective", [](Mirevo::CViewportCamera&) {}, 0.01f * 300.0f / 299.0f, 1.01f},
      {"orthographic", MakeOrthographic, 0.01f / 299.0f, 1.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.camera);
    // This camera ends with its row, so the next row calls Setup with its own before it draws
    // another frame.
    Mirevo::CViewportCamera camera;
    row.make(camera);
    grid->Setup(&camera, 3, 2);
    std::vector<GridVertex> v = DrawFrame();
    ASSERT_EQ(v.size(), 32u * 3);
    for (const GridVertex& vertex : v) {
      ASSERT_NEAR(vertex.z, row.z, 1e-6f);
      ASSERT_FLOAT_EQ(vertex.w, row.w);
    }
  }
}

// The first vertical line lies half a cell right of the centre: 400 + 40 times the zoom factor
// for ten cells across 800 pixels.
TEST_F(ScreenGridTest, TheZoomLevelScalesTheCellsWithinItsLimits) {
  struct Row {
    // No level means SetZoom is not called. That row has to come first, since the grid is shared
    // and keeps the last level it was given.
    std::optional<Long> level;
    float factor;
  };
  // A positive level is the factor itself and a negative one its inverse, so -2 gives 0.5 and puts
  // the first vertical line at 420. Levels 0, 1 and -1 all give 1, and levels beyond 4 either way
  // act like 4 or -4.
  const Row rows[] = {{std::nullopt, 0.25f}, {-2, 0.5f}, {9, 4.0f}, {-5, 0.25f}, {3, 3.0f}, {0, 1.0f},
                      {4, 4.0f}, {-4, 0.25f}, {1, 1.0f}, {-1, 1.0f}};
  MakeOrthographic(camera);
  grid->Setup(&camera, 10, 10);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level ? std::to_string(*row.level) : "default");
    if (row.level) grid->SetZoom(*row.level);
    std::vector<GridVertex> v = DrawFrame();
    ASSERT_FALSE(v.empty());
    EXPECT_FLOAT_EQ(v[0].x, 400 + 40 * row.factor);
    EXPECT_FLOAT_EQ(v[4].y, 300 + 30 * row.factor);
  }
}

TEST_F(ScreenGridTest, CellsDownDefaultToCellsAcrossAndCellsFollowTheCamerasZoom) {
  MakeOrthographic(camera);
  // Zoom and colours are set before Setup here, and Setup must leave them alone.
  grid->SetZoom(0);
  grid->SetColors(0xFF00FF00, 0xFFFFFFFF);
  grid->Setup(&camera, 5, 0);
  std::vector<GridVertex> v = DrawFrame();
  ASSERT_EQ(v.size(), 32u * (5 + 5 - 2));
  EXPECT_FLOAT_EQ(v[0].x, 400 + 80);  // cells of 160 by 120
  EXPECT_FLOAT_EQ(v[4].y, 300 + 60);
  // The first colour goes to the vertical lines, the second to the horizontal ones.
  EXPECT_EQ(v[0].colour, 0xFF00FF00u);
  EXPECT_EQ(v[4].colour, 0xFFFFFFFFu);

  // No Setup follows, so the grid has to read the camera's zoom anew when it draws.
  camera.SetZoom(2.0f);  // the camera sees twice as far: its cells look half as large
  v = DrawFrame();
  ASSERT_FALSE(v.empty());
  EXPECT_FLOAT_EQ(v[0].x, 400 + 40);
  EXPECT_FLOAT_EQ(v[4].y, 300 + 30);
}

TEST_F(ScreenGridTest, ASetupWithoutCameraOrCellsIsRefusedAndTheGridStaysAsItWas) {
  MakeOrthographic(camera);
  EXPECT_THAT(ErrorOf([&] { grid->Setup(nullptr, 10, 10); }), HasSubstr("without a camera"));
  EXPECT_THAT(ErrorOf([&] { grid->Setup(&camera, 0, 0); }), HasSubstr("no cell across"));
  // Neither refused call may leave a mesh behind, not even the second, which did pass a camera.
  EXPECT_EQ(client->GetNumSubObjects(nullptr), 0u);
  // This one is accepted without an error, but 32 * (1 + 1 - 2) gives no vertices, so the grid
  // offers no sub-object.
  grid->Setup(&camera, 1, 1);  // one cell each way has no line to draw
  EXPECT_EQ(client->GetNumSubObjects(nullptr), 0u);
  EXPECT_TRUE(DrawFrame().empty());
}


// ---------------------------------------------------------------------------------------------------
// The box display object: a line list through the scene-object library's simple mesh.

class BoxDisplayObjectTest : public SimpleMeshesTest {};

TEST_F(BoxDisplayObjectTest, DrawsTheTwelveEdgesOfItsBoxInOneColourWithVertexColours) {
  AutoPtr<Mirevo::CBoxDisplayObject> box = recording::Made<Mirevo::CBoxDisplayObject>();
  EXPECT_STREQ(box->GetName(), "BBox3D");
  box->SetBox(5, 5, 5, 6, 6, 6);
  // The three sides differ in length, so a mix-up of axes would move a corner to a visibly wrong
  // place. The exact match on the loads below shows that two boxes cost one load.
  box->SetBox(0, 0, 0, 1, 2, 3);  // the material of the first box stays
  EXPECT_THAT(resources->loads, ElementsAre("Dat/shaders/VertexColor.fx"));
  EXPECT_EQ(box->GetNumSubObjects(nullptr), 1u);
  EXPECT_EQ(*box->GetLocalMatrix(), Math::CTransformf::Identity());

  Draw(box);
  ASSERT_EQ(rasterizer->draws.size(), 1u);
  const recording::Draw& draw = rasterizer->draws[0];
  EXPECT_EQ(draw.type, static_cast<ULong>(Render::eLineList));
  EXPECT_EQ(draw.primitives, 12u);
  auto* material = dynamic_cast<CNamedMaterial*>(draw.material);
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->name, "Dat/shaders/VertexColor.fx");

  recording::CBuffer* vertices = DrawnVertices();
  ASSERT_NE(vertices, nullptr);
  ASSERT_EQ(vertices->count, 8u);
  EXPECT_EQ(ElementsOf(vertices->layout), (std::vector<Element>{{1, 0, 2}, {2, 0, 4}}));
  struct Corner {
    ULong index;
    CPoint3f position;
  };
  // These five corners fix the numbering: along y comes before along x at the base, 4 lies
  // straight above 0, and 6 is the corner opposite 0.
  for (const Corner& corner : {Corner{0, {0, 0, 0}}, Corner{1, {0, 2, 0}}, Corner{3, {1, 0, 0}}, Corner{4, {0, 0, 3}},
                               Corner{6, {1, 2, 3}}}) {
    EXPECT_EQ(vertices->At<CPoint3f>(corner.index, 0), corner.position) << "corner " << corner.index;
  }
  // The colour starts at byte 12, right after the three position floats.
  for (ULong i = 0; i < 8; ++i) EXPECT_EQ(vertices->At<std::uint32_t>(i, 12), 0xFF0000FFu) << "corner " << i;

  // Every pair of corners one axis apart is joined once: the box's twelve edges.
  ASSERT_EQ(rasterizer->indices->count, 24u);
  std::set<std::pair<Word, Word>> edges;
  for (ULong i = 0; i < 24; i += 2) {
    Word a = rasterizer->indices->At<Word>(i, 0), b = rasterizer->indices->At<Word>(i + 1, 0);
    CPoint3f pa = vertices->At<CPoint3f>(a, 0), pb = vertices->At<CPoint3f>(b, 0);
    // Counts the axes on which the two ends differ; a diagonal would give 2 or 3, and a line from
    // a corner to itself 0.
    EXPECT_EQ((pa.x != pb.x) + (pa.y != pb.y) + (pa.z != pb.z), 1) << "edge " << a << "-" << b;
    // The smaller index goes first, so a line and its reverse count as the same edge. Twelve lines
    // giving twelve entries means none is repeated.
    edges.insert(std::minmax(a, b));
  }
  EXPECT_EQ(edges.size(), 12u);
}

// ---------------------------------------------------------------------------------------------------
// One frame of the real render system: the mesh's declaration reaches the drawing intact, and the
// grid's pre-transformed lines lie on their pixels in front of it.

class SimpleMeshesFrameTest : public SimpleMeshesDrawingTest {};

struct Rgb {
  // Kept as int because single-byte values would be printed as characters, not numbers.
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// Over 64 by 48 pixels, two cells each way at the zoom factor 0.25 make cells of 8 by 6: vertical
// lines at columns 32 +- 4, 12, 20, 28 and horizontal ones at rows 24 +- 3, 9, 15, 21.
TEST_F(SimpleMeshesFrameTest, TheMeshShowsItsFirstColourChannelAndTheGridsOpaqueLinesLieInFrontOfIt) {
  // The left half of the frame at depth 0.5 through identity transforms, counter-clockwise on the
  // screen; the second colour channel and the texture coordinates sit between it and the next vertex.
  CSuperSimpleMesh mesh;
  mesh.SetNumColorChannels(2);
  mesh.SetNumTexCoordChannels(1);
  mesh.SetNumVertices(4);
  const CPoint3f corners[] = {{-1, -1, 0.5f}, {0, -1, 0.5f}, {0, 1, 0.5f}, {-1, 1, 0.5f}};
  for (ULong i = 0; i < 4; ++i) {
    mesh.SetVertex(i, corners[i]);
    // The first channel has its 0xC0 in green and the second in red and blue, so a wrong offset or
    // stride would show a different colour at the mesh's probe.
    mesh.SetColor(0, i, 0xFF00C000);
    mesh.SetColor(1, i, 0xFFC000C0);
    mesh.SetTexCoord(0, i, {1, 1, 1});
  }
  mesh.SetNumIndices(6);
  // Two triangles, 0-1-2 and 0-2-3, share the diagonal of the rectangle.
  for (ULong i = 0; i < 6; ++i) mesh.SetIndex(i, std::array<Word, 6>{0, 1, 2, 0, 2, 3}[i]);
  mesh.SetMaterial(Voxadel::LoadMaterial("Dat/Shaders/VertexColor.fx"));
  mesh.FillRenderBuffers();

  AutoPtr<ICommon> grid = kernel.CreateObject(209534);
  ASSERT_NE(grid, nullptr);
  Mirevo::CViewportCamera camera;
  camera.SetProjectionType(Math::Ortho);
  camera.SetProjection(-32.0f, 32.0f, -24.0f, 24.0f, 1.0f, 300.0f);
  static_cast<Mirevo::IScreenGrid*>(grid->GetInterface(Mirevo::IScreenGrid::iid))->Setup(&camera, 2, 2);

  const Math::CPoint4f black{0, 0, 0, 1};
  // Depth is cleared to 1, the farthest value, so that the mesh at 0.5 passes and the grid, at
  // about 0.00003, then passes in front of it.
  render->Clear(Render::IRenderSystem::eClearTarget | Render::IRenderSystem::eClearDepth, &black, 1.0f, 0);
  render->RenderClient(&mesh, nullptr, 0);
  render->RenderClient(static_cast<Render::IRenderSystemClient*>(grid->GetInterface(Render::IRenderSystemClient::iid)),
                       nullptr, 0);
  const Render::CFrameImage frame = render->ReadFrame();

  struct Probe {
    int x, y;
    Rgb expected;
    const char* what;
  };
  // Near the probes the lines lie at columns 4, 12, 20, 36 and 44 and rows 9, 15, 21 and 27. So
  // (8, 12) and (40, 24) fall between lines, while (20, 24) hits a column but no row. The grid's
  // default colours carry an alpha of 0x55, yet full red and blue are expected: the lines are not
  // blended.
  const Probe probes[] = {
      {8, 12, {0, 0xC0, 0}, "the mesh between lines"},
      {36, 24, {255, 0, 0}, "a vertical line right of the centre"},
      {20, 24, {255, 0, 0}, "a vertical line over the mesh"},
      {40, 27, {0, 0, 255}, "a horizontal line below the centre"},
      {40, 24, {0, 0, 0}, "the clear colour between lines"},
  };
  for (const Probe& probe : probes) {
    const std::uint8_t* pixel = frame.Pixel(probe.x, probe.y);
    EXPECT_EQ((Rgb{pixel[0], pixel[1], pixel[2]}), probe.expected)
        << probe.what << " at (" << probe.x << ", " << probe.y << ")";
  }
}

}  // namespace
