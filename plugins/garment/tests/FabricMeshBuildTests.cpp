// The render mesh built from the fabric's elements: vertices welded by code (the first visible
// element that lists a code gives its position), texture coordinates welded by texture code, hidden
// elements left out, one origin per face, and the geometry-only rebuild that keeps the texture
// coordinates and vertex values; over hand-made strips and the generated mold.
#include <gmock/gmock.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "FabricFixture.h"

namespace {

using namespace GarmentTesting;
using Math::CPoint3f;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Faces = std::vector<std::array<ULong, 3>>;

class MeshBuildTest : public FabricTest {
protected:
  std::vector<CPoint3f> Vertices() {
    std::vector<CPoint3f> vertices;
    for (ULong v = 0; v < Mesh().GetNumVertices(); ++v) vertices.push_back(Mesh().GetVertex(v));
    return vertices;
  }
  Faces MeshFaces() {
    Faces faces;
    for (ULong f = 0; f < Mesh().GetNumFaces(); ++f) {
      const Voxadel::MeshFace face = Mesh().GetFace(f);
      faces.push_back({face.v[0], face.v[1], face.v[2]});
    }
    return faces;
  }
  Faces TexFaces() {
    Faces faces;
    for (ULong f = 0; f < Mesh().GetNumFaces(); ++f) {
      const Voxadel::MeshTexFace face = Mesh().GetTexFace(0, f);
      faces.push_back({face.v[0], face.v[1], face.v[2]});
    }
    return faces;
  }
  std::vector<ULong> Origins() {
    std::vector<ULong> origins;
    for (ULong f = 0; f < Mesh().GetNumFaces(); ++f) origins.push_back(*fabric->GetFaceOrigin(f));
    return origins;
  }
};

// Two triangles over one shared edge (codes b and c), listed by both strips at other places.
const std::uint32_t a = Mirevo::MakeVertexCode(1, 0), b = Mirevo::MakeVertexCode(1, 1), c = Mirevo::MakeVertexCode(2, 0),
                    d = Mirevo::MakeVertexCode(2, 1);
Mirevo::StripGeometry First() {
  return StripBuilder().Vertex(a, {0, 0, 0}).Vertex(b, {1, 0, 0}).Vertex(c, {0, 1, 0}).Triangle(a, b, c).Done();
}
Mirevo::StripGeometry Second() {
  return StripBuilder().Vertex(b, {1, 0, 5}).Vertex(c, {0, 1, 5}).Vertex(d, {1, 1, 0}).Triangle(b, d, c).Done();
}

// Welding is by code, never by index or place: the first visible element listing a code decides its
// vertex's index and position; a hidden element gives nothing and its faces are skipped.
TEST_F(MeshBuildTest, VerticesAreWeldedByCodeTheFirstVisibleElementGivingThePosition) {
  struct Case {
    const char* name;
    bool firstFirst;
    bool firstVisible;
    bool secondVisible;
    std::vector<CPoint3f> vertices;
    Faces faces;
    std::vector<ULong> origins;
  };
  const Case cases[] = {
      {"first, second", true, true, true, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 3, 2}}, {0, 1}},
      {"second, first", false, true, true, {{1, 0, 5}, {0, 1, 5}, {1, 1, 0}, {0, 0, 0}}, {{0, 2, 1}, {3, 0, 1}}, {0, 1}},
      {"first hidden", true, false, true, {{1, 0, 5}, {0, 1, 5}, {1, 1, 0}}, {{0, 2, 1}}, {1}},
      {"second hidden", true, true, false, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {0}},
      {"both hidden", true, false, false, {}, {}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    strips.clear();
    const bool firstShown = k.firstFirst ? k.firstVisible : k.secondVisible;
    const bool secondShown = k.firstFirst ? k.secondVisible : k.firstVisible;
    NewStrip(k.firstFirst ? First() : Second(), firstShown);
    NewStrip(k.firstFirst ? Second() : First(), secondShown);
    UseStrips();
    fabric->UpdateMesh();
    EXPECT_THAT(Vertices(), ElementsAreArray(k.vertices));
    EXPECT_THAT(MeshFaces(), ElementsAreArray(k.faces));
    EXPECT_THAT(Origins(), ElementsAreArray(k.origins));
    EXPECT_EQ(Concrete(*fabric).NumVertexValues(), k.vertices.size());
  }
}

// Points at one place under other codes stay apart; a code listed twice in one element is one
// vertex, at its first listing.
TEST_F(MeshBuildTest, CodesNotPlacesDecideWhatIsOneVertex) {
  const std::uint32_t e = Mirevo::MakeVertexCode(7, 0), f = Mirevo::MakeVertexCode(7, 1), g = Mirevo::MakeVertexCode(8, 0);
  NewStrip(First());
  NewStrip(StripBuilder().Vertex(e, {1, 0, 0}).Vertex(f, {0, 1, 0}).Vertex(g, {1, 1, 0}).Vertex(e, {4, 4, 4})
               .Triangle(e, g, f).Done());
  UseStrips();
  EXPECT_THAT(Vertices(), ElementsAre(CPoint3f{0, 0, 0}, CPoint3f{1, 0, 0}, CPoint3f{0, 1, 0}, CPoint3f{1, 0, 0},
                                      CPoint3f{0, 1, 0}, CPoint3f{1, 1, 0}));
  EXPECT_THAT(MeshFaces(), ElementsAre(std::array<ULong, 3>{0, 1, 2}, std::array<ULong, 3>{3, 5, 4}));
}

// Each face carries its triangle's subset and edge flags, and its origin names the element among
// all elements, hidden ones counted, and the triangle in it.
TEST_F(MeshBuildTest, FacesCarrySubsetsFlagsAndOriginsPastHiddenElements) {
  NewStrip(StripBuilder().Vertex(a, {0, 0, 0}).Vertex(b, {1, 0, 0}).Vertex(c, {0, 1, 0}).Vertex(d, {1, 1, 0})
               .Triangle(a, b, c, {1, 0, 0}, 3).Triangle(b, d, c, {0, 1, 1}, 0).Done());
  NewStrip(Grid(1, 1, NoFlags, 9), false);
  NewStrip(StripBuilder().Vertex(d, {1, 1, 0}).Vertex(c, {0, 1, 0}).Vertex(a, {0, 0, 0}).Triangle(d, c, a, {0, 0, 1}, 2)
               .Done());
  UseStrips();
  ASSERT_EQ(Mesh().GetNumFaces(), 3u);
  EXPECT_THAT(Origins(), ElementsAre(0u, 1u << 16, 2u));
  const std::array<ULong, 3> subsets = {3, 0, 2};
  const std::array<std::array<bool, 3>, 3> flags = {{{true, false, false}, {false, true, true}, {false, false, true}}};
  for (ULong f = 0; f < 3; ++f) {
    EXPECT_EQ(Mesh().GetFace(f).subset, subsets[f]) << f;
    for (ULong e = 0; e < 3; ++e) EXPECT_EQ(Mesh().GetFaceEdgeFlag(f, e), flags[f][e]) << f << " " << e;
  }
  EXPECT_EQ(Mesh().GetNumVertices(), 4u);
}

// A texture seam is where elements give one mold point different texture codes: the vertex is one,
// its texture coordinates two.
TEST_F(MeshBuildTest, TextureCoordinatesAreWeldedByTextureCodeSoSeamsFollowTheCodes) {
  struct Case {
    const char* name;
    std::uint32_t secondTextureOfC;
    ULong texCoords;
    Faces texFaces;
  };
  const std::uint32_t seam = c | 0x4000u;
  const Case cases[] = {
      {"same texture codes", c, 4, {{0, 1, 2}, {1, 3, 2}}},
      {"a seam at c", seam, 5, {{0, 1, 2}, {1, 4, 3}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    strips.clear();
    NewStrip(First());
    NewStrip(StripBuilder()
                 .Vertex(b, {1, 0, 0})
                 .Vertex(c, {0, 1, 0}, k.secondTextureOfC, {0.25f, 0.75f, 0})
                 .Vertex(d, {1, 1, 0})
                 .Triangle(b, d, c)
                 .Done());
    UseStrips();
    fabric->UpdateMesh();
    EXPECT_EQ(Mesh().GetNumVertices(), 4u);
    ASSERT_EQ(Mesh().GetNumTexCoords(0), k.texCoords);
    EXPECT_THAT(TexFaces(), ElementsAreArray(k.texFaces));
    EXPECT_EQ(Mesh().GetTexCoord(0, 2), (CPoint3f{0, 1, 0})) << "the first listing's coordinate";
    if (k.texCoords == 5) {
      EXPECT_EQ(Mesh().GetTexCoord(0, 3), (CPoint3f{0.25f, 0.75f, 0}));
    }
  }
}

// Positions, faces, flags and origins follow the elements; texture coordinates, texture faces and
// vertex values stay, and the render system draws the old mesh until it is committed.
TEST_F(MeshBuildTest, TheGeometryRebuildKeepsTextureCoordinatesAndVertexValues) {
  Mirevo::IStrip& grid = NewStrip(Grid(2, 1));
  UseStrips();
  fabric->UpdateMesh();
  const Faces texFaces = TexFaces();
  const ULong texCoords = Mesh().GetNumTexCoords(0);
  const CPoint3f texCoord = Mesh().GetTexCoord(0, 4);
  for (ULong v = 0; v < Mesh().GetNumVertices(); ++v) fabric->SetVertexValue(v, 0.1f * static_cast<float>(v));
  heard->heard.clear();

  grid.SetVertexPosition(4, {1, 1, 3});
  grid.SetEdgeFlag(1, 2, 1);
  grid.SetTriangleSubset(3, 6);
  fabric->UpdateMeshGeometry();

  EXPECT_FALSE(Concrete(*fabric).IsDirty());
  EXPECT_THAT(heard->heard, ElementsAre("UpdateMesh"));
  EXPECT_EQ(Mesh().GetVertex(4), (CPoint3f{1, 1, 3}));
  EXPECT_TRUE(Mesh().GetFaceEdgeFlag(1, 2));
  EXPECT_EQ(Mesh().GetFace(3).subset, 6u);
  EXPECT_THAT(Origins(), ElementsAre(0u, 1u << 16, 2u << 16, 3u << 16));
  EXPECT_EQ(Mesh().GetNumTexCoords(0), texCoords);
  EXPECT_EQ(Mesh().GetTexCoord(0, 4), texCoord);
  EXPECT_THAT(TexFaces(), ElementsAreArray(texFaces));
  for (ULong v = 0; v < Mesh().GetNumVertices(); ++v) EXPECT_EQ(fabric->GetVertexValue(v), 0.1f * static_cast<float>(v));

  const Voxadel::CSimpleMesh& drawn = Built(Mesh());
  bool moved = false;
  for (ULong i = 0; i < drawn.GetNumVertices(); ++i) moved = moved || drawn.GetVertex(i) == CPoint3f{1, 1, 3};
  EXPECT_FALSE(moved) << "not handed to the render system";
  fabric->CommitMesh();
  for (ULong i = 0; i < drawn.GetNumVertices(); ++i) moved = moved || drawn.GetVertex(i) == CPoint3f{1, 1, 3};
  EXPECT_TRUE(moved);
}

// The drawn mesh has 16-bit indices: a larger fabric keeps drawing its last mesh and says so once,
// and again only after a mesh was drawn in between.
TEST_F(MeshBuildTest, AFabricTooLargeToDrawKeepsItsLastMeshAndLogsOnce) {
  NewStrip(Grid(1, 1));
  UseStrips();
  fabric->UpdateMesh();
  ASSERT_EQ(Built(Mesh()).GetNumIndices(), 6u);
  // Two strips of 40000 points of their own: 80000 vertices, more than 16-bit indices name.
  for (std::uint32_t s = 0; s < 2; ++s) {
    StripBuilder big;
    for (std::uint32_t i = 0; i < 40000; ++i) big.Vertex((i << 15) | (100 + s), {static_cast<float>(i), static_cast<float>(s), 0});
    big.Triangle((0u << 15) | (100 + s), (1u << 15) | (100 + s), (2u << 15) | (100 + s));
    NewStrip(big.Done());
  }
  UseStrips();
  fabric->UpdateMesh();
  fabric->UpdateMesh();
  fabric->CommitMesh();
  EXPECT_EQ(Mesh().GetNumVertices(), 80004u);
  EXPECT_EQ(Built(Mesh()).GetNumIndices(), 6u) << "the last mesh drawn stays";
  ASSERT_EQ(FabricErrors().size(), 1u);
  EXPECT_THAT(FabricErrors()[0], ::testing::HasSubstr("80004 vertices"));

  fabric->SetNumElements(1);
  fabric->UpdateMesh();
  EXPECT_EQ(Built(Mesh()).GetNumIndices(), 6u);
  UseStrips();
  fabric->UpdateMesh();
  EXPECT_EQ(FabricErrors().size(), 2u);
}

// Over the generated mold: one vertex per code at its strip's place, each face over its triangle's
// codes, one origin per face naming it.
TEST_F(MeshBuildTest, TheGeneratedMoldWeldsIntoOneVertexPerCode) {
  ASSERT_TRUE(mold->Load("Dat/Molds/Torso/Torso"));
  UseMoldStrips();
  fabric->UpdateMesh();
  std::set<std::uint32_t> codes;
  ULong face = 0;
  for (std::uint16_t k = 0; k < mold->GetNumStrips(); ++k) {
    Mirevo::IStrip& strip = *mold->GetStrip(k);
    for (std::uint16_t i = 0; i < strip.GetNumVertices(); ++i) codes.insert(strip.GetVertexCode(i));
    for (std::uint16_t t = 0; t < strip.GetNumTriangles(); ++t, ++face) {
      ASSERT_LT(face, Mesh().GetNumFaces());
      EXPECT_EQ(*fabric->GetFaceOrigin(face), k | static_cast<ULong>(t) << 16);
      const Mirevo::StripTriangle triangle = strip.GetTriangle(t);
      const std::uint32_t corners[3] = {triangle.code0, triangle.code1, triangle.code2};
      for (int n = 0; n < 3; ++n)
        EXPECT_EQ(Mesh().GetVertex(Mesh().GetFace(face).v[n]), strip.FindVertexPosition(corners[n]));
    }
  }
  EXPECT_EQ(Mesh().GetNumFaces(), 1408u);
  EXPECT_EQ(Mesh().GetNumVertices(), codes.size());
  EXPECT_THAT(FabricErrors(), IsEmpty());
}

}  // namespace
