// The mesh buffer: faces with colours of their own built into a simple mesh whose shared vertices
// split where the colours differ, subsets with their materials, broken faces refused, vertex
// normals, the box, and the built mesh drawn as the buffer's sub-object.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "GrobTestSupport.h"
#include "Math/PointOps.h"
#include "RecordingRenderSystem.h"
#include "Voxadel/IMeshBuffer.h"
#include "Voxadel/SimpleMesh.h"

using namespace Varnoth;
using Voxadel::IMeshBuffer;
using Voxadel::MeshFace;
using namespace recording;

namespace {

constexpr float kRed[] = {1, 0, 0, 1};
constexpr float kGreen[] = {0, 1, 0, 1};
constexpr float kBlue[] = {0, 0, 1, 0.5f};
constexpr ULong kRedPacked = 0xFFFF0000u, kGreenPacked = 0xFF00FF00u, kBluePacked = 0x800000FFu;

// A unit square in z = 0, wound counter-clockwise seen from +z: faces (0, 1, 2) and (0, 2, 3),
// which share the diagonal from vertex 0 to vertex 2.
const Math::CPoint3f kSquare[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const MeshFace kSquareFaces[] = {{{0, 1, 2}, 0}, {{0, 2, 3}, 0}};

Voxadel::CSimpleMesh& BuiltMesh(IMeshBuffer* buffer) {
  AutoPtr<Voxadel::IMeshHolder> holder(AutoPtr<ICommon>(buffer->GetBuiltObject()));
  EXPECT_NE(holder.Get(), nullptr);
  return *holder->GetMesh();
}

}  // namespace

class MeshBufferTest : public GrobTest {
protected:
  void SetUp() override {
    GrobTest::SetUp();
    buffer = kernel.CreateObject(704804);
    ASSERT_NE(buffer.Get(), nullptr);
  }
  void TearDown() override {
    buffer = nullptr;
    GrobTest::TearDown();
  }

  // Only the square, with the three colours in the channel.
  void FillSquare() {
    buffer->SetNumVertices(0, 0);
    buffer->SetNumFaces(0, 0);
    buffer->SetNumColorChannels(0);
    for (const Math::CPoint3f& corner : kSquare) buffer->AddVertex(corner);
    for (const MeshFace& face : kSquareFaces) buffer->AddFace(face);
    buffer->SetNumColorChannels(1);
    EXPECT_EQ(buffer->AddColor(kRed), 0u);
    EXPECT_EQ(buffer->AddColor(kGreen), 1u);
    EXPECT_EQ(buffer->AddColor(kBlue), 2u);
  }

  AutoPtr<IMeshBuffer> buffer;
};

// Every corner of every face, read back from the built mesh, is at its vertex's place in the colour
// its face gives it.
TEST_F(MeshBufferTest, FacesColouredDifferentlySplitTheVerticesTheyShareAndEachCornerKeepsItsColour) {
  struct Case {
    const char* name;
    std::uint32_t colors[2][3];
    ULong builtVertices;
  } cases[] = {
      {"one colour", {{0, 0, 0}, {0, 0, 0}}, 4},
      {"a colour per face", {{0, 0, 0}, {1, 1, 1}}, 6},  // both ends of the diagonal split
      {"a colour per corner", {{0, 1, 2}, {0, 1, 2}}, 5},  // vertex 2 is blue, then green
  };
  const ULong packed[] = {kRedPacked, kGreenPacked, kBluePacked};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillSquare();
    for (ULong f = 0; f < 2; ++f) buffer->SetColorFace(f, c.colors[f]);
    ASSERT_TRUE(buffer->Update(false));

    const Voxadel::CSimpleMesh& mesh = BuiltMesh(buffer);
    EXPECT_EQ(mesh.GetNumVertices(), c.builtVertices);
    ASSERT_EQ(mesh.GetNumIndices(), 6u);
    ASSERT_EQ(mesh.GetNumColorChannels(), 1u);
    for (ULong f = 0; f < 2; ++f)
      for (ULong corner = 0; corner < 3; ++corner) {
        const std::uint16_t built = mesh.GetIndex(f * 3 + corner);
        EXPECT_EQ(mesh.GetVertex(built), kSquare[kSquareFaces[f].v[corner]]) << "face " << f << " corner " << corner;
        EXPECT_EQ(mesh.GetColor(0, built), packed[c.colors[f][corner]]) << "face " << f << " corner " << corner;
      }
    for (ULong v = 0; v < 4; ++v) EXPECT_EQ(mesh.GetVertex(v), kSquare[v]);  // the buffer's vertices keep their places
  }
}

TEST_F(MeshBufferTest, WithoutAColourChannelTheBuiltMeshIsTheBuffersVerticesAndFaces) {
  FillSquare();
  buffer->SetColorFace(1, std::array<std::uint32_t, 3>{1, 1, 1}.data());
  buffer->SetNumColorChannels(0);
  ASSERT_TRUE(buffer->Update(false));
  const Voxadel::CSimpleMesh& mesh = BuiltMesh(buffer);
  EXPECT_EQ(mesh.GetNumColorChannels(), 0u);
  ASSERT_EQ(mesh.GetNumVertices(), 4u);
  const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3};
  for (ULong i = 0; i < 6; ++i) EXPECT_EQ(mesh.GetIndex(i), indices[i]);
}

TEST_F(MeshBufferTest, TheRegisteredMeshBufferIsARenderClientWhoseOneSubObjectIsItsBuiltMesh) {
  EXPECT_NE(AutoPtr<IMeshBuffer>(kernel.CreateObject("Voxadel::CMeshBuffer")).Get(), nullptr);
  AutoPtr<Render::IRenderSystemClient> client(buffer);
  ASSERT_NE(client.Get(), nullptr);
  EXPECT_EQ(AutoPtr<IMeshBuffer>(client).Get(), buffer.Get());

  Voxadel::CSimpleMesh* before = &BuiltMesh(buffer);
  EXPECT_EQ(before->GetNumVertices(), 0u);  // nothing built yet
  FillSquare();
  ASSERT_TRUE(buffer->Update(false));
  EXPECT_EQ(&BuiltMesh(buffer), before);  // rebuilt in place: holders see every build

  ASSERT_EQ(client->GetNumSubObjects(nullptr), 1u);
  Render::IRenderSystemClient* sub = nullptr;
  Math::CTransformf transform{};
  client->GetSubObject(0, sub, transform);
  EXPECT_EQ(sub, static_cast<Render::IRenderSystemClient*>(before));
  client->GetSubObject(1, sub, transform);
  EXPECT_EQ(sub, nullptr);
}

// Faces of a subset draw together with that subset's material, whether it was set before the build
// or after it; subsets keep their faces' order.
TEST_F(MeshBufferTest, EachSubsetOfFacesIsABuiltSubsetWithItsMaterial) {
  for (const Math::CPoint3f& corner : kSquare) buffer->AddVertex(corner);
  buffer->AddFace({{0, 1, 2}, 3});
  buffer->AddFace({{1, 2, 3}, 1});
  buffer->AddFace({{2, 3, 0}, 3});
  AutoPtr<CMaterial> one = Made<CMaterial>(), three = Made<CMaterial>(), later = Made<CMaterial>();
  buffer->SetMaterial(1, one);
  buffer->SetMaterial(3, three);
  ASSERT_TRUE(buffer->Update(false));

  struct Expected {
    Render::IMaterialResource* material;
    ULong firstIndex, indexCount;
  };
  auto expectSubsets = [&](std::vector<Expected> expected) {
    const Voxadel::CSimpleMesh& mesh = BuiltMesh(buffer);
    ASSERT_EQ(mesh.GetNumSubsets(), expected.size());
    for (ULong s = 0; s < expected.size(); ++s) {
      AutoPtr<Render::IMaterialResource> material;
      ULong first = 0, count = 0, base = 0;
      std::string name;
      ASSERT_TRUE(mesh.GetMaterial(s, material, first, count, base, name));
      EXPECT_EQ(material.Get(), expected[s].material) << "subset " << s;
      EXPECT_EQ(first, expected[s].firstIndex) << "subset " << s;
      EXPECT_EQ(count, expected[s].indexCount) << "subset " << s;
    }
  };
  expectSubsets({{one, 0, 3}, {three, 3, 6}});
  const std::uint16_t indices[] = {1, 2, 3, 0, 1, 2, 2, 3, 0};
  for (ULong i = 0; i < 9; ++i) EXPECT_EQ(BuiltMesh(buffer).GetIndex(i), indices[i]) << i;

  buffer->SetMaterial(3, later);
  expectSubsets({{one, 0, 3}, {later, 3, 6}});
  buffer->SetMaterial(2, one);  // no face draws subset 2
  expectSubsets({{one, 0, 3}, {later, 3, 6}});
}

// A mesh that cannot be built leaves the last built mesh as it was.
TEST_F(MeshBufferTest, AMeshThatCannotBeBuiltIsRefusedAndTheLastBuiltMeshStays) {
  struct Case {
    const char* name;
    std::function<void(IMeshBuffer*)> breakIt;
  } cases[] = {
      {"a face names a vertex past the last", [](IMeshBuffer* b) { b->AddFace({{0, 2, 4}, 0}); }},
      {"a face's corner names a colour past the last",
       [](IMeshBuffer* b) { b->SetColorFace(1, std::array<std::uint32_t, 3>{0, 3, 0}.data()); }},
      {"the channel opened again without its colours",
       [](IMeshBuffer* b) {
         b->SetNumColorChannels(0);
         b->SetNumColorChannels(1);
       }},
      {"more vertices than 16-bit indices name", [](IMeshBuffer* b) { b->SetNumVertices(0x10001, 0); }},
      {"colour copies past what 16-bit indices name",
       [](IMeshBuffer* b) { b->SetNumVertices(0x10000, 0); }},  // and two copies
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillSquare();
    buffer->SetColorFace(1, std::array<std::uint32_t, 3>{1, 1, 1}.data());
    ASSERT_TRUE(buffer->Update(false));
    c.breakIt(buffer);
    EXPECT_FALSE(buffer->Update(true));
    const Voxadel::CSimpleMesh& mesh = BuiltMesh(buffer);
    EXPECT_EQ(mesh.GetNumVertices(), 6u);
    EXPECT_EQ(mesh.GetNumIndices(), 6u);
    EXPECT_EQ(mesh.GetColor(0, mesh.GetIndex(3)), kGreenPacked);
  }
  // As many vertices as 16-bit indices name build.
  buffer->SetNumColorChannels(0);
  buffer->SetNumVertices(0x10000, 0);
  buffer->AddFace({{0xFFFF, 0, 1}, 0});
  EXPECT_TRUE(buffer->Update(false));
  EXPECT_EQ(BuiltMesh(buffer).GetIndex(6), 0xFFFF);
}

namespace {

// A cube from -1 to 1, each side a quad (a, b, c, d) counter-clockwise seen from outside, cut into
// (a, b, c) and (a, c, d): a and c are in both triangles of their side, b and d in one.
const Math::CPoint3f kCube[] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
const std::uint32_t kCubeSides[6][4] = {
    {4, 5, 6, 7},  // +z
    {0, 3, 2, 1},  // -z
    {1, 2, 6, 5},  // +x
    {0, 4, 7, 3},  // -x
    {6, 2, 3, 7},  // +y
    {0, 1, 5, 4},  // -y
};

void ExpectNear(const Math::CPoint3f& actual, const Math::CPoint3f& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6f);
  EXPECT_NEAR(actual.y, expected.y, 1e-6f);
  EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

}  // namespace

// Each face counts once, so a corner in both triangles of one side leans towards that side.
TEST_F(MeshBufferTest, AVertexNormalIsTheNormalisedSumOfTheNormalsOfTheFacesUsingIt) {
  for (const Math::CPoint3f& corner : kCube) buffer->AddVertex(corner);
  for (const auto& side : kCubeSides) {
    buffer->AddFace({{side[0], side[1], side[2]}, 0});
    buffer->AddFace({{side[0], side[2], side[3]}, 0});
  }
  const ULong unused = buffer->AddVertex({5, 5, 5});
  const float third = 1 / std::sqrt(3.0f), sixth = 1 / std::sqrt(6.0f);
  struct Case {
    ULong vertex;
    Math::CPoint3f normal;
  } cases[] = {
      {6, {third, third, third}},             // in both triangles of +z, +x and +y
      {0, {-third, -third, -third}},          // of -z, -x and -y
      {1, {2 * sixth, -sixth, -sixth}},       // of +x; in one of -z and -y
      {7, {-2 * sixth, sixth, sixth}},        // of -x; in one of +z and +y
      {unused, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vertex);
    ExpectNear(buffer->GetVertexNormal(c.vertex), c.normal);
  }

  // Moving a vertex turns the faces that use it.
  buffer->SetNumVertices(0, 0);
  buffer->SetNumFaces(0, 0);
  buffer->AddVertex({0, 0, 0});
  buffer->AddVertex({1, 0, 0});
  buffer->AddVertex({0, 1, 0});
  buffer->AddFace({{0, 1, 2}, 0});
  ExpectNear(buffer->GetVertexNormal(0), {0, 0, 1});
  buffer->SetVertex(2, {0, 0, 1});
  ExpectNear(buffer->GetVertexNormal(0), {0, -1, 0});
  buffer->SetVertex(2, {2, 0, 0});  // no surface left
  ExpectNear(buffer->GetVertexNormal(0), {0, 0, 0});
}

TEST_F(MeshBufferTest, TheBoundingBoxHoldsEveryVertexAsLastComputed) {
  EXPECT_FALSE(buffer->GetBoundingBox().IsValid());
  buffer->ComputeBoundingBox();
  EXPECT_FALSE(buffer->GetBoundingBox().IsValid());  // no vertices
  for (const Math::CPoint3f& corner : kCube) buffer->AddVertex(corner * 2.0f + Math::CPoint3f{1, 2, 3});
  buffer->AddVertex({0, 10, 3});  // used by no face, still in the box
  buffer->ComputeBoundingBox();
  EXPECT_EQ(buffer->GetBoundingBox(), Math::CAABBox({-1, 0, 1}, {3, 10, 5}));
  buffer->SetVertex(8, {1, 2, 3});
  EXPECT_EQ(buffer->GetBoundingBox(), Math::CAABBox({-1, 0, 1}, {3, 10, 5}));
  buffer->ComputeBoundingBox();
  EXPECT_EQ(buffer->GetBoundingBox(), Math::CAABBox({-1, 0, 1}, {3, 4, 5}));
}

TEST_F(MeshBufferTest, AnIndexPastTheArraysIsAnErrorNamingItThatChangesNothing) {
  FillSquare();
  struct Case {
    const char* name;
    std::function<void()> call;
  } cases[] = {
      {"vertex 4", [&] { buffer->GetVertex(4); }},
      {"vertex 4", [&] { buffer->SetVertex(4, {9, 9, 9}); }},
      {"vertex 4", [&] { buffer->GetVertexNormal(4); }},
      {"face 2", [&] { buffer->GetFace(2); }},
      {"face 2", [&] { buffer->SetFace(2, {{0, 1, 2}, 0}); }},
      {"face 2", [&] { buffer->SetColorFace(2, std::array<std::uint32_t, 3>{0, 0, 0}.data()); }},
      {"a colour", [&] { buffer->AddColor(nullptr); }},
      {"2 colour channels", [&] { buffer->SetNumColorChannels(2); }},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.call);
    EXPECT_NE(error.find("CMeshBuffer"), std::string::npos) << error;
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
  }
  EXPECT_EQ(buffer->GetNumVertices(), 4u);
  EXPECT_EQ(buffer->GetNumFaces(), 2u);
  ASSERT_TRUE(buffer->Update(false));
  EXPECT_EQ(BuiltMesh(buffer).GetNumColorChannels(), 1u);
}

// Drawn without a node, as a render system walks a client: one draw per subset, with its material,
// whose every corner reaches the render system in its face's colour.
TEST_F(MeshBufferTest, DrawnAsARenderClientEachFaceReachesTheRenderSystemInItsColours) {
  AutoPtr<recording::CRenderSystem> render = Made<recording::CRenderSystem>();
  kernel.GetConfigSystem()->AddPropertyObject("RenderSystem.renderSystem", render->GetInterface(ICommon::iid));
  FillSquare();
  buffer->SetFace(1, {{0, 2, 3}, 1});
  buffer->SetColorFace(1, std::array<std::uint32_t, 3>{1, 1, 2}.data());
  AutoPtr<CMaterial> first = Made<CMaterial>(), second = Made<CMaterial>();
  buffer->SetMaterial(0, first);
  buffer->SetMaterial(1, second);
  ASSERT_TRUE(buffer->Update(true));

  CRasterizer rasterizer;
  DrawClient(AutoPtr<Render::IRenderSystemClient>(buffer), rasterizer);
  kernel.GetConfigSystem()->RemoveProperty("RenderSystem.renderSystem");
  ASSERT_EQ(rasterizer.draws.size(), 2u);
  EXPECT_EQ(render->RefusedLocks(), 0);
  const ULong colors[2][3] = {{kRedPacked, kRedPacked, kRedPacked}, {kGreenPacked, kGreenPacked, kBluePacked}};
  const Render::IMaterialResource* materials[] = {first, second};
  for (ULong f = 0; f < 2; ++f) {
    const Draw& draw = rasterizer.draws[f];
    SCOPED_TRACE(f);
    EXPECT_EQ(draw.material, materials[f]);
    EXPECT_EQ(draw.type, ULong(Render::eTriangleList));
    ASSERT_EQ(draw.primitives, 1u);
    ASSERT_EQ(draw.streams->streams.size(), 1u);
    const CBuffer& vertices = *draw.streams->streams[0];
    ASSERT_GE(vertices.layout.elements.size(), 2u);
    ASSERT_EQ(vertices.layout.elements[0].usage, 1u);  // the position, 12 bytes
    ASSERT_EQ(vertices.layout.elements[1].usage, 2u);  // then the colour
    for (ULong corner = 0; corner < 3; ++corner) {
      const ULong vertex = draw.indices->At<std::uint16_t>(draw.startIndex + corner, 0) + draw.baseVertex;
      EXPECT_EQ(vertices.At<Math::CPoint3f>(vertex, 0), kSquare[kSquareFaces[f].v[corner]]) << corner;
      EXPECT_EQ(vertices.At<ULong>(vertex, 12), colors[f][corner]) << corner;
    }
  }
}
