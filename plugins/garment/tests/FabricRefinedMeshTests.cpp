// The fabric refined: its render mesh made finer while the fabric stays whole around it: every
// appended face has the origin of the face it was cut from and every appended vertex a value, so
// the pieces are found and dressed on the finer mesh; the elements, the dirty flag and the listeners
// are left alone, and the next full rebuild brings the coarse mesh back.
#include <gmock/gmock.h>

#include <stdexcept>
#include <vector>

#include "FabricFixture.h"

namespace {

using namespace GarmentTesting;
using Math::CPoint3f;
using ::testing::IsEmpty;

class RefinedFabricTest : public FabricTest {
protected:
  // Two triangles over a shared edge of length 2 from (0, 0, 0) to (2, 0, 0), their other edges
  // √2 long, the lower one's edges flagged as given.
  void TwoTriangles(std::array<std::uint8_t, 3> lowerFlags = {0, 0, 0}) {
    const std::uint32_t a = Mirevo::MakeVertexCode(0, 0), b = Mirevo::MakeVertexCode(0, 1), c = Mirevo::MakeVertexCode(1, 0),
                        d = Mirevo::MakeVertexCode(2, 0);
    NewStrip(StripBuilder()
                 .Vertex(a, {0, 0, 0})
                 .Vertex(b, {2, 0, 0})
                 .Vertex(c, {1, 1, 0})
                 .Vertex(d, {1, -1, 0})
                 .Triangle(a, b, c)
                 .Triangle(b, a, d, lowerFlags)
                 .Done());
    UseStrips();
    fabric->UpdateMesh();
    heard->heard.clear();
  }
};

// One split at the shared edge: the two appended faces take the origins of the faces they were cut
// from, the new vertex the mean of its ends' values; the fabric is still clean and tells nothing.
TEST_F(RefinedFabricTest, AppendedFacesAndVerticesGetOriginsAndValuesAndNothingElseMoves) {
  TwoTriangles();
  fabric->SetVertexValue(0, 0.25f);
  fabric->SetVertexValue(1, 0.75f);
  fabric->RefineMesh(1.5f, 100);
  ASSERT_EQ(Mesh().GetNumFaces(), 4u);
  ASSERT_EQ(Mesh().GetNumVertices(), 5u);
  EXPECT_EQ(Mesh().GetVertex(4), (CPoint3f{1, 0, 0}));
  ASSERT_EQ(Concrete(*fabric).NumVertexValues(), 5u);
  EXPECT_EQ(fabric->GetVertexValue(4), 0.5f);
  EXPECT_EQ(*fabric->GetFaceOrigin(2), 0u) << "cut from face 0";
  EXPECT_EQ(*fabric->GetFaceOrigin(3), 1u << 16) << "cut from face 1";
  EXPECT_FALSE(Concrete(*fabric).IsDirty());
  EXPECT_THAT(heard->heard, IsEmpty());
  EXPECT_EQ(strips[0]->GetNumTriangles(), 2u) << "the elements are not refined";
}

// On the finer mesh the pieces cover every face, each appended face in its origin's piece, and the
// piece materials give every face its piece's subset.
TEST_F(RefinedFabricTest, PiecesAndPieceMaterialsWorkOnTheFinerMesh) {
  struct Case {
    const char* name;
    std::array<std::uint8_t, 3> lowerFlags;
    ULong pieces;
  };
  const Case cases[] = {{"one piece", {0, 0, 0}, 1}, {"the shared edge flagged on both", {1, 0, 0}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    strips.clear();
    TwoTriangles(c.lowerFlags);
    if (c.pieces == 2) {
      strips[0]->SetEdgeFlag(0, 0, 1);
      fabric->UpdateMesh();
    }
    fabric->RefineMesh(1.5f, 100);
    fabric->ResetPieceMaterials();
    ASSERT_EQ(fabric->GetNumPieces(), c.pieces);
    ASSERT_EQ(fabric->GetNumMaterials(), c.pieces);
    ULong faces = 0;
    for (ULong p = 0; p < c.pieces; ++p) faces += PieceFaces(p).size();
    EXPECT_EQ(faces, Mesh().GetNumFaces()) << "every face in a piece";
    for (ULong f = 0; f < Mesh().GetNumFaces(); ++f) {
      const ULong piece = fabric->GetFacePiece(f);
      EXPECT_EQ(Mesh().GetFace(f).subset, piece) << f;
      EXPECT_EQ(piece, c.pieces == 2 ? *fabric->GetFaceOrigin(f) >> 16 : 0u) << f;
    }
    fabric->BuildPieceMeshes();
    for (ULong p = 0; p < c.pieces; ++p) EXPECT_EQ(fabric->GetPieceMesh(p)->GetNumIndices(), 12u / c.pieces);
  }
}

// The elements were never refined: a full rebuild puts the coarse mesh back, values and all.
TEST_F(RefinedFabricTest, TheNextFullRebuildBringsTheCoarseMeshBack) {
  TwoTriangles();
  fabric->RefineMesh(0.1f, 3);
  ASSERT_EQ(Mesh().GetNumFaces(), 6u) << "the shared edge split (two faces more), then two borders (one each)";
  fabric->UpdateMesh();
  EXPECT_EQ(Mesh().GetNumFaces(), 2u);
  EXPECT_EQ(Mesh().GetNumVertices(), 4u);
  EXPECT_EQ(Concrete(*fabric).NumVertexValues(), 4u);
}

// Values that no longer match the vertices (a geometry rebuild over more vertices) are refused
// before the mesh changes.
TEST_F(RefinedFabricTest, ValuesShorterThanTheVerticesAreRefusedBeforeAnythingChanges) {
  TwoTriangles();
  NewStrip(Grid(1, 1, NoFlags, 9));
  UseStrips();
  fabric->UpdateMeshGeometry();
  ASSERT_EQ(Mesh().GetNumVertices(), 8u);
  ASSERT_EQ(Concrete(*fabric).NumVertexValues(), 4u);
  EXPECT_THROW(fabric->RefineMesh(1.5f, 100), std::out_of_range);
  EXPECT_EQ(Mesh().GetNumFaces(), 4u);
  EXPECT_EQ(Mesh().GetNumVertices(), 8u);
}

}  // namespace
