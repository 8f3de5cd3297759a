// The mesh buffer: faces with colours and texture coordinates of their own built into a simple mesh
// whose shared vertices split where they differ, subsets with their materials and names, edge
// flags, broken faces refused, vertex normals, the box, and the built mesh drawn as the buffer's
// sub-object.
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
using Voxadel::MeshTexFace;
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
    if (published) kernel.GetConfigSystem()->RemoveProperty("RenderSystem.renderSystem");
    GrobTest::TearDown();
  }
  void PublishRenderSystem(Render::IRenderSystem* render) {
    kernel.GetConfigSystem()->AddPropertyObject("RenderSystem.renderSystem", render->GetInterface(ICommon::iid));
    published = true;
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
  bool published = false;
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

// A built vertex is split per distinct (colour, texture coordinate) pair its faces give it: every
// corner, read back from the built mesh, is at its vertex's place with its face's colour and
// texture coordinate.
TEST_F(MeshBufferTest, AVertexIsSplitPerDistinctColourAndTextureCoordinateItsFacesGiveIt) {
  const Math::CPoint3f coordinates[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 1}};
  struct Case {
    const char* name;
    std::uint32_t colors[2][3];
    std::uint32_t texCorners[2][3];
    ULong builtVertices;
  } cases[] = {
      {"one coordinate per vertex", {{0, 0, 0}, {0, 0, 0}}, {{0, 1, 2}, {0, 2, 3}}, 4},
      {"the diagonal's ends differ per face", {{0, 0, 0}, {0, 0, 0}}, {{0, 1, 2}, {4, 4, 3}}, 6},
      {"one end differs", {{0, 0, 0}, {0, 0, 0}}, {{0, 1, 2}, {0, 4, 3}}, 5},
      {"colour splits one end, the coordinate the other", {{0, 0, 0}, {1, 0, 0}}, {{0, 1, 2}, {0, 4, 3}}, 6},
      {"colour and coordinate split the same end once", {{0, 0, 0}, {1, 0, 0}}, {{0, 1, 2}, {4, 2, 3}}, 5},
  };
  const ULong packed[] = {kRedPacked, kGreenPacked, kBluePacked};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillSquare();
    buffer->SetNumTexChannels(0);
    buffer->SetNumTexChannels(1);
    for (const Math::CPoint3f& coordinate : coordinates) buffer->AddTexCoord(0, coordinate);
    for (ULong f = 0; f < 2; ++f) {
      buffer->SetColorFace(f, c.colors[f]);
      buffer->SetTexFace(0, f, {{c.texCorners[f][0], c.texCorners[f][1], c.texCorners[f][2]}});
      EXPECT_EQ(buffer->GetTexFace(0, f).v[1], c.texCorners[f][1]);
    }
    ASSERT_TRUE(buffer->Update(false));

    const Voxadel::CSimpleMesh& mesh = BuiltMesh(buffer);
    EXPECT_EQ(mesh.GetNumVertices(), c.builtVertices);
    ASSERT_EQ(mesh.GetNumIndices(), 6u);
    ASSERT_EQ(mesh.GetNumTexCoordChannels(), 1u);
    for (ULong f = 0; f < 2; ++f)
      for (ULong corner = 0; corner < 3; ++corner) {
        SCOPED_TRACE("face " + std::to_string(f) + " corner " + std::to_string(corner));
        const std::uint16_t built = mesh.GetIndex(f * 3 + corner);
        EXPECT_EQ(mesh.GetVertex(built), kSquare[kSquareFaces[f].v[corner]]);
        EXPECT_EQ(mesh.GetColor(0, built), packed[c.colors[f][corner]]);
        EXPECT_EQ(mesh.GetTexCoord(0, built), coordinates[c.texCorners[f][corner]]);
      }
  }
  // A closed channel is built without coordinates and splits nothing: only the colour splits.
  buffer->SetNumTexChannels(0);
  ASSERT_TRUE(buffer->Update(false));
  EXPECT_EQ(BuiltMesh(buffer).GetNumTexCoordChannels(), 0u);
  EXPECT_EQ(BuiltMesh(buffer).GetNumVertices(), 5u);
}

// Each built subset carries the name given to its subset, before the build or after it.
TEST_F(MeshBufferTest, EachBuiltSubsetCarriesItsSubsetsName) {
  for (const Math::CPoint3f& corner : kSquare) buffer->AddVertex(corner);
  buffer->AddFace({{0, 1, 2}, 2});
  buffer->AddFace({{0, 2, 3}, 0});
  buffer->SetMaterialName(0, "Skin");
  buffer->SetMaterialName(2, "Seams");
  buffer->SetMaterialName(1, "Unused");
  AutoPtr<CMaterial> material = Made<CMaterial>();
  buffer->SetMaterial(2, material);
  ASSERT_TRUE(buffer->Update(false));
  auto subset = [&](ULong s) {
    AutoPtr<Render::IMaterialResource> used;
    ULong first = 0, count = 0, base = 0;
    std::string name;
    EXPECT_TRUE(BuiltMesh(buffer).GetMaterial(s, used, first, count, base, name));
    return std::make_pair(name, used.Get());
  };
  ASSERT_EQ(BuiltMesh(buffer).GetNumSubsets(), 2u);
  EXPECT_EQ(subset(0), std::make_pair(std::string("Skin"), static_cast<Render::IMaterialResource*>(nullptr)));
  EXPECT_EQ(subset(1), std::make_pair(std::string("Seams"), static_cast<Render::IMaterialResource*>(material)));

  buffer->SetMaterialName(2, "Hem");  // after the build: given at once, the material kept
  EXPECT_EQ(subset(1), std::make_pair(std::string("Hem"), static_cast<Render::IMaterialResource*>(material)));
  buffer->SetMaterial(0, material);  // and a material after the build keeps the name
  EXPECT_EQ(subset(0), std::make_pair(std::string("Skin"), static_cast<Render::IMaterialResource*>(material)));
}

// Edge flags read back per face and edge; faces added later, and every face once the mode is
// switched off, have none set.
TEST_F(MeshBufferTest, EdgeFlagsReadBackPerFaceAndEdge) {
  FillSquare();
  buffer->SetEdgeFlagMode(true);
  struct Case {
    ULong face, edge;
    std::uint8_t flag;
  } writes[] = {{0, 0, 1}, {0, 2, 0x80}, {1, 1, 7}, {1, 1, 0}};
  for (const Case& w : writes) buffer->SetFaceEdgeFlag(w.face, w.edge, w.flag);
  const bool expected[2][3] = {{true, false, true}, {false, false, false}};
  for (ULong f = 0; f < 2; ++f)
    for (ULong e = 0; e < 3; ++e) EXPECT_EQ(buffer->GetFaceEdgeFlag(f, e), expected[f][e]) << f << " " << e;

  const ULong added = buffer->AddFace({{1, 2, 3}, 0});
  for (ULong e = 0; e < 3; ++e) EXPECT_FALSE(buffer->GetFaceEdgeFlag(added, e));
  buffer->SetNumFaces(5, 0);
  EXPECT_TRUE(buffer->GetFaceEdgeFlag(0, 2));
  EXPECT_FALSE(buffer->GetFaceEdgeFlag(4, 0));
  buffer->SetEdgeFlagMode(false);
  buffer->SetEdgeFlagMode(true);
  EXPECT_FALSE(buffer->GetFaceEdgeFlag(0, 0));
  EXPECT_FALSE(buffer->GetFaceEdgeFlag(0, 2));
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
      {"a face's corner names a texture coordinate past the last",
       [](IMeshBuffer* b) {
         b->SetNumTexChannels(1);
         b->AddTexCoord(0, {0, 0, 0});
         b->SetTexFace(0, 1, {{0, 1, 0}});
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

// The built mesh is lit on the faces' fronts: every built vertex, the copies that colours split off
// too, carries its buffer vertex's normal reversed, and a build after a vertex moved carries the
// normals as they are then.
TEST_F(MeshBufferTest, EveryBuiltVertexCarriesItsVertexsNormalReversed) {
  FillSquare();
  const std::uint32_t perFace[2][3] = {{0, 0, 0}, {1, 1, 1}};  // both ends of the diagonal split
  for (ULong f = 0; f < 2; ++f) buffer->SetColorFace(f, perFace[f]);
  for (float lift : {0.0f, 1.0f}) {
    SCOPED_TRACE(lift);
    buffer->SetVertex(2, {1, 1, lift});
    ASSERT_TRUE(buffer->Update(false));
    const Voxadel::CSimpleMesh& mesh = BuiltMesh(buffer);
    ASSERT_TRUE(mesh.HasNormals());
    ASSERT_EQ(mesh.GetNumVertices(), 6u);
    for (ULong f = 0; f < 2; ++f)
      for (ULong corner = 0; corner < 3; ++corner) {
        SCOPED_TRACE("face " + std::to_string(f) + " corner " + std::to_string(corner));
        const Math::CPoint3f normal = buffer->GetVertexNormal(kSquareFaces[f].v[corner]);
        const Math::CPoint3f reversed{-normal.x, -normal.y, -normal.z};
        ExpectNear(mesh.GetNormal(mesh.GetIndex(f * 3 + corner)), lift == 0 ? Math::CPoint3f{0, 0, -1} : reversed);
      }
  }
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
  buffer->SetNumTexChannels(1);
  buffer->AddTexCoord(0, {0.5f, 0.25f, 0});
  buffer->SetEdgeFlagMode(true);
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
      {"2 texture channels", [&] { buffer->SetNumTexChannels(2); }},
      {"texture channel 1", [&] { buffer->SetNumTexCoords(1, 5); }},
      {"texture channel 1", [&] { buffer->AddTexCoord(1, {9, 9, 9}); }},
      {"texture channel 1", [&] { buffer->GetNumTexCoords(1); }},
      {"texture coordinate 1", [&] { buffer->SetTexCoord(0, 1, {9, 9, 9}); }},
      {"texture coordinate 1", [&] { buffer->GetTexCoord(0, 1); }},
      {"face 2", [&] { buffer->SetTexFace(0, 2, {{0, 0, 0}}); }},
      {"face 2", [&] { buffer->GetTexFace(0, 2); }},
      {"edge 3", [&] { buffer->SetFaceEdgeFlag(0, 3, 1); }},
      {"face 2", [&] { buffer->SetFaceEdgeFlag(2, 0, 1); }},
      {"face 2", [&] { buffer->GetFaceEdgeFlag(2, 0); }},
      {"a material name", [&] { buffer->SetMaterialName(0, nullptr); }},
      {"no flags", [&] { buffer->Finalize(1); }},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.call);
    EXPECT_NE(error.find("CMeshBuffer"), std::string::npos) << error;
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
  }
  EXPECT_EQ(buffer->GetNumVertices(), 4u);
  EXPECT_EQ(buffer->GetNumFaces(), 2u);
  ASSERT_EQ(buffer->GetNumTexCoords(0), 1u);
  EXPECT_EQ(buffer->GetTexCoord(0, 0), Math::CPoint3f(0.5f, 0.25f, 0));
  EXPECT_FALSE(buffer->GetFaceEdgeFlag(0, 0));
  ASSERT_TRUE(buffer->Update(false));
  EXPECT_EQ(BuiltMesh(buffer).GetNumColorChannels(), 1u);
  EXPECT_EQ(BuiltMesh(buffer).GetNumTexCoordChannels(), 1u);

  // A closed channel and an edge flag mode that is off have nothing to name.
  buffer->SetNumTexChannels(0);
  buffer->SetEdgeFlagMode(false);
  for (const Case& c : {Case{"texture channel 0", [&] { buffer->AddTexCoord(0, {1, 1, 1}); }},
                        Case{"texture channel 0", [&] { buffer->GetNumTexCoords(0); }},
                        Case{"edge flag mode is off", [&] { buffer->SetFaceEdgeFlag(0, 0, 1); }}}) {
    const std::string error = ErrorOf(c.call);
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
  }
}

// Drawn without a node, as a render system walks a client: one draw per subset, with its material,
// whose every corner reaches the render system in its face's colour; a build kept from the render
// system reaches it at the next draw.
TEST_F(MeshBufferTest, DrawnAsARenderClientEachFaceReachesTheRenderSystemInItsColours) {
  AutoPtr<recording::CRenderSystem> render = Made<recording::CRenderSystem>();
  PublishRenderSystem(render);
  FillSquare();
  buffer->SetFace(1, {{0, 2, 3}, 1});
  buffer->SetColorFace(1, std::array<std::uint32_t, 3>{1, 1, 2}.data());
  AutoPtr<CMaterial> first = Made<CMaterial>(), second = Made<CMaterial>();
  buffer->SetMaterial(0, first);
  buffer->SetMaterial(1, second);
  const Render::IMaterialResource* materials[] = {first, second};

  auto expectDrawn = [&](const ULong (&colors)[2][3]) {
    CRasterizer rasterizer;
    DrawClient(AutoPtr<Render::IRenderSystemClient>(buffer), rasterizer);
    ASSERT_EQ(rasterizer.draws.size(), 2u);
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
  };
  ASSERT_TRUE(buffer->Update(true));
  EXPECT_FALSE(render->made.empty());  // handed over before any draw
  expectDrawn({{kRedPacked, kRedPacked, kRedPacked}, {kGreenPacked, kGreenPacked, kBluePacked}});

  buffer->SetColorFace(0, std::array<std::uint32_t, 3>{2, 1, 2}.data());
  ASSERT_TRUE(buffer->Update(false));
  expectDrawn({{kBluePacked, kGreenPacked, kBluePacked}, {kGreenPacked, kGreenPacked, kBluePacked}});
  EXPECT_EQ(render->RefusedLocks(), 0);
}

// Colours given as bytes over 255, as read from a packed colour, pack back to the same bytes, so a
// colour read back from a drawn face names it; components outside [0, 1] are clamped.
TEST_F(MeshBufferTest, FloatColoursPackToTheNearestBytes) {
  buffer->AddVertex({0, 0, 0});
  buffer->AddVertex({1, 0, 0});
  buffer->AddVertex({0, 1, 0});
  buffer->SetNumColorChannels(1);
  std::vector<ULong> expected;
  for (ULong k = 0; k < 256; ++k) {
    const float rgba[] = {float(k) / 255, float(255 - k) / 255, float(k ^ 0x5A) / 255, float(k) / 255};
    expected.push_back((k << 24) | (k << 16) | ((255 - k) << 8) | (k ^ 0x5A));
    const std::uint32_t color = buffer->AddColor(rgba);
    const std::uint32_t corners[] = {color, color, color};
    buffer->SetColorFace(buffer->AddFace({{0, 1, 2}, 0}), corners);
  }
  const float outside[] = {-0.5f, 2.0f, 1.001f, -0.001f};
  expected.push_back(0x0000FFFFu);  // a 0, r 0, g and b 255
  const std::uint32_t color = buffer->AddColor(outside);
  const std::uint32_t corners[] = {color, color, color};
  buffer->SetColorFace(buffer->AddFace({{0, 1, 2}, 0}), corners);

  ASSERT_TRUE(buffer->Update(false));
  const Voxadel::CSimpleMesh& mesh = BuiltMesh(buffer);
  for (ULong f = 0; f < expected.size(); ++f) EXPECT_EQ(mesh.GetColor(0, mesh.GetIndex(f * 3)), expected[f]) << f;
}
