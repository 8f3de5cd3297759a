// The simple mesh: the bytes and declarations its buffers receive, its subsets (a material per
// index range) as drawn, its copies, its channels, and a dynamic mesh that outgrew its buffers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "GrobTestSupport.h"
#include "RecordingRenderSystem.h"
#include "Voxadel/SimpleMesh.h"

using namespace Varnoth;
using Voxadel::CSimpleMesh;
using namespace recording;

namespace {

// A layout entry cut down to the three fields the tests compare. Brace lists such as {1, 0, 2}
// read as usage, index, format, so expected layouts can be written as plain numbers.
struct Element {
  ULong usage, index, format;
  // Memberwise equality is what lets EXPECT_EQ compare whole vectors of elements, so a wrong order
  // fails as well as a wrong entry.
  bool operator==(const Element&) const = default;
};
// GoogleTest prints failed comparisons through this operator. It has to stay in the namespace of
// Element to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Element& e) {
  return out << "(" << e.usage << ", " << e.index << ", " << e.format << ")";
}

// Keeps the order of the layout, since the tests check the order of the channels too.
std::vector<Element> ElementsOf(const CBuffer& buffer) {
  std::vector<Element> elements;
  for (const auto& e : buffer.layout.elements) elements.push_back({e.usage, e.usageIndex, e.format});
  return elements;
}

// Vertex v of a test mesh: distinct values in every channel.
Math::CPoint3f PositionOf(ULong v) { return {float(v), float(v) + 0.5f, -float(v)}; }
// Opaque alpha, the channel in bits 16 to 23, the vertex in bits 8 to 15 and a fixed low byte:
// channel 1 of vertex 1 gives 0xFF010111. The values stay distinct while channel and vertex are
// below 256.
ULong ColorOf(ULong channel, ULong v) { return 0xFF000000u | (channel << 16) | (v << 8) | 0x11u; }
// Steps of 0.25 are exact in a float, so the bytes can be compared without a tolerance. The second
// component tells the channels apart.
Math::CPoint3f TexCoordOf(ULong channel, ULong v) { return {float(v) * 0.25f, float(channel), 1.0f}; }
Math::CPoint3f NormalOf(ULong v) { return {0.5f, -float(v), 2.0f}; }

// Sets every count before any value, because the setters refuse a vertex or channel past the
// current counts. It can be called again on the same mesh to resize it, and it leaves indices,
// primitive type and dynamic channels alone.
void Fill(CSimpleMesh& mesh, ULong vertices, ULong colours, ULong texCoords, bool normals = false) {
  mesh.SetNumVertices(vertices);
  mesh.SetNumColorChannels(colours);
  mesh.SetNumTexCoordChannels(texCoords);
  mesh.SetHasNormals(normals);
  for (ULong v = 0; v < vertices; ++v) {
    mesh.SetVertex(v, PositionOf(v));
    for (ULong c = 0; c < colours; ++c) mesh.SetColor(c, v, ColorOf(c, v));
    for (ULong t = 0; t < texCoords; ++t) mesh.SetTexCoord(t, v, TexCoordOf(t, v));
    if (normals) mesh.SetNormal(v, NormalOf(v));
  }
}

// Indices 0, 1, 2, 0, 1, 2, ... over the first three vertices.
void FillIndices(CSimpleMesh& mesh, ULong count) {
  mesh.SetNumIndices(count);
  // The mesh needs at least three vertices for these indices to name existing ones. A count of 7
  // ends in a lone 0, which leaves an incomplete triangle.
  for (ULong i = 0; i < count; ++i) mesh.SetIndex(i, static_cast<std::uint16_t>(i % 3));
}

// Every element of every vertex of the buffer, read at its place in the layout, against the mesh.
void ExpectVertexBytes(const CBuffer& buffer, const CSimpleMesh& mesh) {
  // Runs over the vertices of the mesh, not those of the buffer, so a buffer with room left over
  // after the mesh shrank still passes. The expected values come from the mesh's getters, so a
  // mesh edited after Fill can be checked too.
  for (ULong v = 0; v < mesh.GetNumVertices(); ++v) {
    // The offset is rebuilt for each vertex by adding up element sizes in layout order: 12 bytes
    // for three floats, 4 for a colour. This holds only for tightly packed elements.
    ULong offset = 0;
    for (const auto& e : buffer.layout.elements) {
      if (e.usage == Render::eUsagePosition) {
        EXPECT_EQ(buffer.At<Math::CPoint3f>(v, offset), mesh.GetVertex(v)) << "position of vertex " << v;
        offset += 12;
      } else if (e.usage == Render::eUsageColor) {
        EXPECT_EQ(buffer.At<ULong>(v, offset), mesh.GetColor(e.usageIndex, v)) << "colour " << e.usageIndex << " of " << v;
        offset += 4;
      } else if (e.usage == Render::eUsageNormal) {
        EXPECT_EQ(buffer.At<Math::CPoint3f>(v, offset), mesh.GetNormal(v)) << "normal of vertex " << v;
        offset += 12;
      } else {
        // Every usage other than position, colour and normal is read as texture coordinates, so a
        // new kind of element needs its own branch above.
        EXPECT_EQ(buffer.At<Math::CPoint3f>(v, offset), mesh.GetTexCoord(e.usageIndex, v))
            << "coordinates " << e.usageIndex << " of " << v;
        offset += 12;
      }
    }
    // The sizes must add up to the stride, which rules out padding and elements missing from the
    // layout: position, colour and one coordinate set give 12 + 4 + 12 = 28.
    EXPECT_EQ(offset, buffer.layout.stride);
  }
}

bool IsIndexBuffer(const CBuffer& buffer) {
  // The size test comes first so that an empty layout never reaches elements[0].
  return buffer.layout.elements.size() == 1 && buffer.layout.elements[0].usage == Render::eUsageIndex;
}

}  // namespace

// Puts a recording render system where the mesh looks for one, in the configuration property
// RenderSystem.renderSystem. Tests then inspect the buffers collected in render->made and the
// draws noted by a rasterizer.
class SimpleMeshTest : public GrobTest {
protected:
  void SetUp() override {
    GrobTest::SetUp();
    render = Made<CRenderSystem>();
    kernel.GetConfigSystem()->AddPropertyObject("RenderSystem.renderSystem", render->GetInterface(ICommon::iid));
  }
  void TearDown() override {
    // Undoes the registration before the base class tears down, the reverse of the order in SetUp.
    // A test that removes the property itself puts it back before it ends.
    kernel.GetConfigSystem()->RemoveProperty("RenderSystem.renderSystem");
    GrobTest::TearDown();
  }

  // Each call uses a new rasterizer, so the result holds the draws of this one call only. Drawing
  // also makes the mesh's buffers if it has none yet, which several tests rely on instead of
  // calling CreateRenderBuffers.
  std::vector<Draw> DrawOnce(Render::IRenderSystemClient* client) {
    CRasterizer rasterizer;
    DrawClient(client, rasterizer);
    return rasterizer.draws;
  }
  // The vertex buffers made, in order, and the index buffers.
  std::vector<CBuffer*> VertexBuffers() const {
    // Covers the buffers of every mesh drawn or created since render->made was last cleared, so
    // loops over several meshes clear it first or take the entry they need early.
    std::vector<CBuffer*> found;
    for (const auto& buffer : render->made)
      if (!IsIndexBuffer(*buffer)) found.push_back(buffer);
    return found;
  }
  std::vector<CBuffer*> IndexBuffers() const {
    std::vector<CBuffer*> found;
    for (const auto& buffer : render->made)
      if (IsIndexBuffer(*buffer)) found.push_back(buffer);
    return found;
  }

  AutoPtr<CRenderSystem> render;
};

TEST_F(SimpleMeshTest, VertexBuffersHoldTheChannelsInTheirOrderWithTheDynamicOnesApart) {
  // In each expected stream the order is position, colours, texture coordinates, normal. Channels
  // that belong to the other stream are simply left out.
  const Element position{1, 0, 2}, colour0{2, 0, 4}, colour1{2, 1, 4}, coords0{6, 0, 2}, coords1{6, 1, 2}, normal{3, 0, 2};
  struct Stream {
    std::vector<Element> elements;
    ULong stride;
    bool dynamic;
  };
  struct Case {
    const char* name;
    ULong colours, texCoords, dynamicChannels;
    // Listed in the order the buffers are made: the static stream first, then the dynamic one.
    // When every channel is on the same side there is a single stream.
    std::vector<Stream> streams;
    // Last and defaulted, so that cases without normals can leave it out. Normals have no dynamic
    // flag in these cases: they go with the positions, which gives 4 + 12 = 16 bytes for the
    // static stream and 12 + 12 = 24 for the dynamic one.
    bool normals = false;
  } cases[] = {
      {"normals last", 1, 1, 0, {{{position, colour0, coords0, normal}, 40, false}}, true},
      {"normals beside dynamic positions",
       1,
       1,
       Voxadel::eMeshChannelPositions,
       {{{colour0, coords0}, 16, false}, {{position, normal}, 24, true}},
       true},
      {"two colours and one coordinate set", 2, 1, 0, {{{position, colour0, colour1, coords0}, 32, false}}},
      {"positions only", 0, 0, 0, {{{position}, 12, false}}},
      {"dynamic colours apart",
       1,
       2,
       Voxadel::eMeshChannelColors,
       {{{position, coords0, coords1}, 36, false}, {{colour0}, 4, true}}},
      {"everything dynamic",
       1,
       1,
       Voxadel::eMeshChannelColors | Voxadel::eMeshChannelPositions | Voxadel::eMeshChannelTexCoords,
       {{{position, colour0, coords0}, 28, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Forgets the buffers of the previous case; otherwise the counts checked below would include
    // them.
    render->made.clear();
    AutoPtr<CSimpleMesh> mesh = Made<CSimpleMesh>();
    Fill(*mesh, 5, c.colours, c.texCoords, c.normals);
    mesh->SetNumIndices(4);
    // Neither ascending nor repeating, so swapped or shifted indices show up in the comparison.
    const std::uint16_t indices[] = {4, 0, 3, 1};
    for (ULong i = 0; i < 4; ++i) mesh->SetIndex(i, indices[i]);
    // Set before the buffers are made, since it decides how the channels are split into streams.
    mesh->SetDynamicChannels(c.dynamicChannels);
    mesh->CreateRenderBuffers();

    std::vector<CBuffer*> vertexBuffers = VertexBuffers();
    // Fatal on a mismatch, because the loop below indexes both lists by the same number.
    ASSERT_EQ(vertexBuffers.size(), c.streams.size());
    for (std::size_t s = 0; s < c.streams.size(); ++s) {
      EXPECT_EQ(ElementsOf(*vertexBuffers[s]), c.streams[s].elements) << "stream " << s;
      EXPECT_EQ(vertexBuffers[s]->layout.stride, c.streams[s].stride) << "stream " << s;
      EXPECT_EQ(vertexBuffers[s]->dynamic, c.streams[s].dynamic) << "stream " << s;
      EXPECT_EQ(vertexBuffers[s]->count, 5u);
      ExpectVertexBytes(*vertexBuffers[s], *mesh);
    }
    ASSERT_EQ(IndexBuffers().size(), 1u);
    const CBuffer& indexBuffer = *IndexBuffers()[0];
    // Format 17 is the one the tests expect for 16-bit indices, in line with the stride of 2 bytes
    // checked next.
    EXPECT_EQ(ElementsOf(indexBuffer), (std::vector<Element>{{0, 0, 17}}));
    EXPECT_EQ(indexBuffer.layout.stride, 2u);
    ASSERT_EQ(indexBuffer.count, 4u);
    for (ULong i = 0; i < 4; ++i) EXPECT_EQ(indexBuffer.At<std::uint16_t>(i, 0), indices[i]);
  }
}

// The interleaved vertex spelled out once: 12 + 4 + 4 + 12 bytes.
TEST_F(SimpleMeshTest, AVertexOfTwoColoursAndOneCoordinateSetIsThirtyTwoBytes) {
  AutoPtr<CSimpleMesh> mesh = Made<CSimpleMesh>();
  Fill(*mesh, 2, 2, 1);
  FillIndices(*mesh, 3);
  mesh->CreateRenderBuffers();
  const CBuffer& buffer = *VertexBuffers().at(0);
  // Two vertices of 32 bytes each.
  ASSERT_EQ(buffer.bytes.size(), 64u);
  // Vertex 1 starts at byte 32. Its position is (1, 1.5, -1), at offsets 0, 4 and 8 within the
  // vertex. The values are written out as literals, so this test doesn't depend on the helpers or
  // on the mesh's getters.
  EXPECT_EQ(buffer.At<float>(1, 0), 1.0f);
  EXPECT_EQ(buffer.At<float>(1, 4), 1.5f);
  EXPECT_EQ(buffer.At<float>(1, 8), -1.0f);
  // The colours follow the position at 12 and 16, channel 0 before channel 1, and the coordinates
  // take the last 12 bytes from 20.
  EXPECT_EQ(buffer.At<ULong>(1, 12), 0xFF000111u);
  EXPECT_EQ(buffer.At<ULong>(1, 16), 0xFF010111u);
  EXPECT_EQ(buffer.At<float>(1, 20), 0.25f);
  EXPECT_EQ(buffer.At<float>(1, 24), 0.0f);
  EXPECT_EQ(buffer.At<float>(1, 28), 1.0f);
}

TEST_F(SimpleMeshTest, SevenIndicesMakeTheirTypesPrimitives) {
  // Lists divide and drop the remainder: 7 / 2 = 3 lines, 7 / 3 = 2 triangles. Strips and fans
  // share indices: 7 - 1 = 6 lines, 7 - 2 = 5 triangles.
  const struct {
    ULong type, primitives;
  } cases[] = {{Render::ePointList, 7},     {Render::eLineList, 3},      {Render::eLineStrip, 6},
               {Render::eTriangleList, 2},  {Render::eTriangleStrip, 5}, {Render::eTriangleFan, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    AutoPtr<CSimpleMesh> mesh = Made<CSimpleMesh>();
    Fill(*mesh, 3, 1, 0);
    FillIndices(*mesh, 7);
    mesh->SetPrimitiveType(c.type);
    // No CreateRenderBuffers before this: the first draw makes and fills the buffers itself.
    std::vector<Draw> draws = DrawOnce(mesh);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].type, c.type);
    EXPECT_EQ(draws[0].primitives, c.primitives);
    EXPECT_EQ(draws[0].startIndex, 0u);
    EXPECT_EQ(draws[0].vertexCount, 3u);
    EXPECT_EQ(draws[0].material, nullptr);  // no subsets: every index, plain vertex colours
  }
}

TEST_F(SimpleMeshTest, EachSubsetDrawsItsIndexRangeWithItsMaterial) {
  AutoPtr<recording::CMaterial> front = Made<recording::CMaterial>(), back = Made<recording::CMaterial>(),
                                rim = Made<recording::CMaterial>(), shifted = Made<recording::CMaterial>();
  AutoPtr<CSimpleMesh> mesh = Made<CSimpleMesh>();
  Fill(*mesh, 8, 1, 0);
  FillIndices(*mesh, 12);
  // Two indices make a line, so the primitive counts expected below are half the index counts of
  // the subsets.
  mesh->SetPrimitiveType(Render::eLineList);
  mesh->SetMaterial(0, front, 0, 6, 0, "front");
  // Takes every index from 6 to the end: 12 - 6 = 6 indices, 3 lines.
  mesh->SetMaterial(1, back, 6, Voxadel::kAllIndices, 0, "back");
  mesh->SetMaterial(2, rim, 10, 6, 0, "rim");       // reaches past the last index: cut to it
  mesh->SetMaterial(4, shifted, 0, 4, 5, "shifted");  // subset 3 is made on the way, drawing nothing
  mesh->SetMaterial(5, front, 20, 2, 0, "past");     // starts past the last index

  std::vector<Draw> draws = DrawOnce(mesh);
  const struct {
    Render::IMaterialResource* material;
    ULong startIndex, primitives;
    Long baseVertex;
    ULong vertexCount;
  } expected[] = {{front, 0, 3, 0, 8}, {back, 6, 3, 0, 8}, {rim, 10, 1, 0, 8}, {shifted, 0, 2, 5, 3}};
  ASSERT_EQ(draws.size(), std::size(expected));
  for (std::size_t i = 0; i < draws.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(draws[i].material, expected[i].material);
    EXPECT_EQ(draws[i].startIndex, expected[i].startIndex);
    EXPECT_EQ(draws[i].primitives, expected[i].primitives);
    EXPECT_EQ(draws[i].baseVertex, expected[i].baseVertex);
    EXPECT_EQ(draws[i].vertexCount, expected[i].vertexCount);
  }

  AutoPtr<Render::IMaterialResource> material;
  ULong first = 0, count = 0, base = 0;
  std::string name;
  // Reads back what was set for the subset, including its base vertex and name.
  ASSERT_TRUE(mesh->GetMaterial(4, material, first, count, base, name));
  EXPECT_EQ(material.Get(), shifted.Get());
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(base, 5u);
  EXPECT_EQ(name, "shifted");
  // A subset made only to fill the gap does exist, so the call succeeds, with no material and an
  // empty range.
  ASSERT_TRUE(mesh->GetMaterial(3, material, first, count, base, name));
  EXPECT_EQ(material.Get(), nullptr);
  EXPECT_EQ(count, 0u);
  // The highest subset set was 5, so 6 is the first that doesn't exist.
  EXPECT_FALSE(mesh->GetMaterial(6, material, first, count, base, name));
  EXPECT_EQ(name, "");  // untouched
}

// A highlight: a copy of a mesh takes another material for subset 0, keeping the subset's range
// and name; the copy's changes and draws never reach the original or its buffers.
TEST_F(SimpleMeshTest, ACopyHasItsOwnArraysSubsetsAndBuffers) {
  AutoPtr<recording::CMaterial> plain = Made<recording::CMaterial>(), highlight = Made<recording::CMaterial>();
  AutoPtr<CSimpleMesh> original = Made<CSimpleMesh>();
  Fill(*original, 3, 1, 1);
  FillIndices(*original, 6);
  original->SetMaterial(0, plain, 3, 3, 0, "soMaterial");
  // Makes the original's buffers before any copy is taken, so that a copy sharing them would be
  // noticed.
  ASSERT_EQ(DrawOnce(original).size(), 1u);
  CBuffer* originalVertices = VertexBuffers().at(0);
  // A copy of the bytes, not a reference, to compare with after the copies were changed and drawn.
  const std::vector<std::uint8_t> originalBytes = originalVertices->bytes;

  // Copy construction and assignment must behave alike. The checks at the end of a pass also
  // ensure that the next one starts from an unchanged original.
  for (bool assigned : {false, true}) {
    SCOPED_TRACE(assigned ? "assigned" : "copy-constructed");
    AutoPtr<CSimpleMesh> copy = Made<CSimpleMesh>();
    if (assigned) {
      Fill(*copy, 4, 1, 1);
      FillIndices(*copy, 6);
      DrawOnce(copy);  // buffers of its own, large enough for the original's arrays
      *copy = *original;
    } else {
      copy = Made<CSimpleMesh>(*original);
    }
    AutoPtr<Render::IMaterialResource> material;
    ULong first = 0, count = 0, base = 0;
    std::string name;
    ASSERT_TRUE(copy->GetMaterial(0, material, first, count, base, name));
    // Hands back the range and name just read, so that only the material changes.
    copy->SetMaterial(0, highlight, first, count, base, name.c_str());
    // One change in each array: position, colour, coordinates and index. Index 3 was 3 % 3 = 0 and
    // becomes 1, so a shared array would show in the original.
    copy->SetVertex(0, {9, 9, 9});
    copy->SetColor(0, 1, 0xFFABCDEFu);
    copy->SetTexCoord(0, 2, {7, 7, 7});
    copy->SetIndex(3, 1);

    std::vector<Draw> copyDraws = DrawOnce(copy);
    ASSERT_EQ(copyDraws.size(), 1u);
    EXPECT_EQ(copyDraws[0].material, highlight.Get());
    EXPECT_EQ(copyDraws[0].startIndex, 3u);
    EXPECT_NE(copyDraws[0].streams->streams.at(0).Get(), originalVertices);
    ExpectVertexBytes(*copyDraws[0].streams->streams.at(0), *copy);

    // Draws the original again, so that a change leaking into its arrays or buffers has had its
    // chance to reach them.
    std::vector<Draw> originalDraws = DrawOnce(original);
    ASSERT_EQ(originalDraws.size(), 1u);
    EXPECT_EQ(originalDraws[0].material, plain.Get());
    EXPECT_EQ(original->GetVertex(0), PositionOf(0));
    EXPECT_EQ(original->GetColor(0, 1), ColorOf(0, 1));
    EXPECT_EQ(original->GetTexCoord(0, 2), TexCoordOf(0, 2));
    EXPECT_EQ(original->GetIndex(3), 0);
    EXPECT_EQ(originalVertices->bytes, originalBytes);
  }
}

TEST_F(SimpleMeshTest, ChannelsFollowTheVertexCount) {
  AutoPtr<CSimpleMesh> mesh = Made<CSimpleMesh>();
  mesh->SetNumVertices(3);
  mesh->SetNumColorChannels(2);
  mesh->SetNumTexCoordChannels(1);
  // The last vertex of the second channel: the value most easily lost if growing moved data
  // wrongly.
  mesh->SetColor(1, 2, 0xFF00FF00u);
  mesh->SetNumVertices(6);
  EXPECT_EQ(mesh->GetNumColorChannels(), 2u);
  EXPECT_EQ(mesh->GetNumTexCoordChannels(), 1u);
  EXPECT_EQ(mesh->GetColor(1, 2), 0xFF00FF00u);
  // Vertices added by growing start at zero in every channel, alpha included.
  for (ULong channel = 0; channel < 2; ++channel) EXPECT_EQ(mesh->GetColor(channel, 5), 0u);
  EXPECT_EQ(mesh->GetTexCoord(0, 5), (Math::CPoint3f{}));
  EXPECT_EQ(mesh->GetVertex(5), (Math::CPoint3f{}));
  mesh->SetNumTexCoordChannels(2);  // a channel added later has every vertex
  EXPECT_EQ(mesh->GetTexCoord(1, 5), (Math::CPoint3f{}));
}

TEST_F(SimpleMeshTest, WhatNamesNothingIsAnErrorThatChangesNothing) {
  AutoPtr<CSimpleMesh> mesh = Made<CSimpleMesh>();
  Fill(*mesh, 3, 1, 1);
  FillIndices(*mesh, 3);
  const struct {
    const char* name;
    std::function<void()> call;
    // Only a part of the message is compared, so the text around it may change freely.
    const char* error;
  } cases[] = {
      {"vertex", [&] { mesh->SetVertex(3, {1, 1, 1}); }, "vertex 3 is past the 3"},
      {"index", [&] { mesh->SetIndex(3, 0); }, "index 3 is past the 3"},
      {"colour channel", [&] { mesh->SetColor(1, 0, 0); }, "colour channel 1 is past the 1"},
      {"colour vertex", [&] { mesh->SetColor(0, 3, 0); }, "vertex 3 is past the 3"},
      {"coordinates", [&] { mesh->SetTexCoord(0, 7, {}); }, "vertex 7 is past the 3"},
      {"no type 0", [&] { mesh->SetPrimitiveType(0); }, "primitive type 0"},
      {"no type 7", [&] { mesh->SetPrimitiveType(7); }, "primitive type 7"},
  };
  for (const auto& c : cases) {
    // On failure the call runs a second time to print its message, so each call must be
    // repeatable; as refused calls change nothing, these are.
    EXPECT_NE(ErrorOf(c.call).find(c.error), std::string::npos) << c.name << ": " << ErrorOf(c.call);
  }
  // Fill sets no primitive type, so this is the mesh's default, still in place after the two
  // refused types.
  EXPECT_EQ(mesh->GetPrimitiveType(), ULong(Render::eTriangleList));
  EXPECT_EQ(mesh->GetNumVertices(), 3u);
  EXPECT_EQ(mesh->GetNumIndices(), 3u);
}

// A mesh whose arrays grew after its buffers were made (no update call in between, as a curve that
// gained points) draws from new buffers of the new size: nothing is written past the old ones, and
// the draw covers the new arrays. Shrunk arrays draw only what they hold.
TEST_F(SimpleMeshTest, AMeshThatOutgrewItsBuffersDrawsFromNewOnes) {
  const struct {
    const char* name;
    ULong dynamicChannels;
  } cases[] = {{"dynamic colours", Voxadel::eMeshChannelColors},
               {"dynamic positions", Voxadel::eMeshChannelPositions},
               {"static", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    render->made.clear();
    AutoPtr<CSimpleMesh> mesh = Made<CSimpleMesh>();
    // Chosen before the first buffers are made, as in the other tests, because it fixes the split
    // into streams.
    mesh->SetDynamicChannels(c.dynamicChannels);
    Fill(*mesh, 4, 1, 0);
    FillIndices(*mesh, 6);
    mesh->CreateRenderBuffers();
    ASSERT_EQ(DrawOnce(mesh).size(), 1u);
    const std::size_t madeBefore = render->made.size();

    // Grows from 4 to 10 vertices and from 6 to 15 indices while the buffers still have the old
    // sizes.
    Fill(*mesh, 10, 1, 0);
    FillIndices(*mesh, 15);
    std::vector<Draw> draws = DrawOnce(mesh);
    EXPECT_EQ(render->RefusedLocks(), 0);
    ASSERT_EQ(draws.size(), 1u);
    // 15 indices make 5 triangles; a draw still using the old count would give 6 / 3 = 2.
    EXPECT_EQ(draws[0].primitives, 5u);
    EXPECT_EQ(draws[0].vertexCount, 10u);
    EXPECT_GT(render->made.size(), madeBefore);
    // Checks static streams as well: when the arrays outgrow the buffers, even channels that
    // normally wait for an update must arrive in the new ones.
    for (const auto& stream : draws[0].streams->streams) {
      EXPECT_EQ(stream->count, 10u);
      ExpectVertexBytes(*stream, *mesh);
    }
    EXPECT_EQ(draws[0].indices->count, 15u);

    mesh->SetNumVertices(5);
    FillIndices(*mesh, 9);
    mesh->SetColor(0, 4, 0xFF123456u);
    // The static case needs this call, since its changed colour would otherwise not reach the
    // buffer.
    mesh->UpdateRenderBuffers();
    draws = DrawOnce(mesh);
    ASSERT_EQ(draws.size(), 1u);
    // 9 indices make 3 triangles, and the vertex count follows the 5 vertices left, whatever room
    // the buffers have.
    EXPECT_EQ(draws[0].primitives, 3u);
    EXPECT_EQ(draws[0].vertexCount, 5u);
    for (const auto& stream : draws[0].streams->streams) ExpectVertexBytes(*stream, *mesh);
    EXPECT_EQ(render->RefusedLocks(), 0);
  }
}

// Dynamic channels reach the next draw without an update call; the others wait for one.
TEST_F(SimpleMeshTest, DynamicChannelsAreRewrittenBeforeEveryDraw) {
  AutoPtr<CSimpleMesh> mesh = Made<CSimpleMesh>();
  mesh->SetDynamicChannels(Voxadel::eMeshChannelColors);
  Fill(*mesh, 3, 1, 0);
  FillIndices(*mesh, 3);
  DrawOnce(mesh);
  mesh->SetColor(0, 1, 0xFF0000FFu);
  mesh->SetVertex(1, {5, 5, 5});
  std::vector<Draw> draws = DrawOnce(mesh);
  ASSERT_EQ(draws.size(), 1u);
  // Refers into draws, which must therefore stay alive and unassigned until the end of the test.
  const auto& streams = draws[0].streams->streams;
  ASSERT_EQ(streams.size(), 2u);
  // The colours are alone in the second, dynamic stream, so they start at offset 0; the first
  // stream still has the old position.
  EXPECT_EQ(streams[1]->At<ULong>(1, 0), 0xFF0000FFu);
  EXPECT_EQ(streams[0]->At<Math::CPoint3f>(1, 0), PositionOf(1));
  mesh->UpdateRenderBuffers();
  // The update writes into the buffer already in use: the new position is visible through the old
  // stream with no further draw.
  EXPECT_EQ(streams[0]->At<Math::CPoint3f>(1, 0), (Math::CPoint3f{5, 5, 5}));
}

// Without a render system the arrays wait: the first draw makes and fills the buffers.
TEST_F(SimpleMeshTest, UpdatesWithoutARenderSystemWaitForTheFirstDraw) {
  kernel.GetConfigSystem()->RemoveProperty("RenderSystem.renderSystem");
  AutoPtr<CSimpleMesh> mesh = Made<CSimpleMesh>();
  Fill(*mesh, 3, 1, 0);
  FillIndices(*mesh, 3);
  // Both calls must return quietly when there is no render system; only drawing is an error.
  mesh->CreateRenderBuffers();
  mesh->UpdateRenderBuffers();
  EXPECT_TRUE(render->made.empty());
  EXPECT_NE(ErrorOf([&] { DrawOnce(mesh); }).find("no render system"), std::string::npos);

  kernel.GetConfigSystem()->AddPropertyObject("RenderSystem.renderSystem", render->GetInterface(ICommon::iid));
  // The mesh was made while no render system was registered, so it has to look for one again at
  // this draw.
  std::vector<Draw> draws = DrawOnce(mesh);
  ASSERT_EQ(draws.size(), 1u);
  ExpectVertexBytes(*draws[0].streams->streams.at(0), *mesh);
}

TEST_F(SimpleMeshTest, TheBoxBoundsThePositions) {
  AutoPtr<CSimpleMesh> mesh = Made<CSimpleMesh>();
  // A mesh without vertices has no box, rather than one around the origin.
  EXPECT_FALSE(mesh->GetBoundingBox().IsValid());
  Fill(*mesh, 4, 0, 0);
  // Positions are (v, v + 0.5, -v) for v from 0 to 3. As z falls while x and y rise, the lower
  // corner takes its z from vertex 3 and the upper one from vertex 0.
  EXPECT_EQ(mesh->GetBoundingBox(), (Math::CAABBox({0, 0.5f, -3}, {3, 3.5f, 0})));
}
