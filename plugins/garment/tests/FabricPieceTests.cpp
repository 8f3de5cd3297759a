// The fabric split into pieces: a flood across edges whose flag on the face being left is clear,
// pieces numbered by their lowest face, each listing its faces in the order the flood's stack gives
// them, written into the element triangles; over hand-made grids and the generated mold's torso and
// arms.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "FabricFixture.h"

namespace {

using namespace GarmentTesting;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Pieces = std::vector<std::vector<std::uint32_t>>;
using PieceTest = FabricTest;

// On a 4 x 4 grid, the square of edges round its middle 2 x 2 block (points 1 to 3 on each axis).
bool OnTheLoop(const GridPoint corners[3], int edge) {
  const GridPoint p = corners[edge], q = corners[(edge + 1) % 3];
  auto within = [](const GridPoint& g) { return g.i >= 1 && g.i <= 3 && g.j >= 1 && g.j <= 3; };
  if (!within(p) || !within(q)) return false;
  return (p.i == q.i && (p.i == 1 || p.i == 3)) || (p.j == q.j && (p.j == 1 || p.j == 3));
}
bool Inside(const GridPoint corners[3]) {
  const int i = corners[0].i + corners[1].i + corners[2].i, j = corners[0].j + corners[1].j + corners[2].j;
  return i > 3 && i < 9 && j > 3 && j < 9;  // the centre, times 3, inside the block
}
bool LoopOnBothSides(const GridPoint corners[3], int edge) { return OnTheLoop(corners, edge); }
bool LoopOnTheInside(const GridPoint corners[3], int edge) { return OnTheLoop(corners, edge) && Inside(corners); }
bool LoopOnTheOutside(const GridPoint corners[3], int edge) { return OnTheLoop(corners, edge) && !Inside(corners); }

// The middle block's faces: quads (1, 1), (2, 1), (1, 2), (2, 2) of the 4 x 4 grid.
const std::set<std::uint32_t> kBlock = {10, 11, 12, 13, 18, 19, 20, 21};

// A flag stops only the flood that reaches its face: the loop keeps the floods apart when its inner
// side carries the flags both ways, or its outer side (which the first flood, from face 0, reaches
// first); flags on the inner side only are crossed from the outside.
TEST_F(PieceTest, AFlagStopsOnlyTheFloodThatReachesItsFace) {
  struct Case {
    const char* name;
    EdgeFlagRule flags;
    ULong pieces;
  };
  const Case cases[] = {
      {"no flags", NoFlags, 1},
      {"both sides", LoopOnBothSides, 2},
      {"inner side only", LoopOnTheInside, 1},
      {"outer side only", LoopOnTheOutside, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    strips.clear();
    NewStrip(Grid(4, 4, c.flags));
    UseStrips();
    fabric->UpdateMesh();
    fabric->FindPieces();
    ASSERT_EQ(fabric->GetNumPieces(), c.pieces);
    EXPECT_EQ(PieceFaces(0).front(), 0u);
    if (c.pieces == 2) {
      const std::vector<std::uint32_t> inner = PieceFaces(1);
      EXPECT_EQ(std::set<std::uint32_t>(inner.begin(), inner.end()), kBlock);
      EXPECT_EQ(inner.front(), 10u) << "a piece starts at its lowest face";
      EXPECT_EQ(PieceFaces(0).size(), 24u);
    }
    for (ULong f = 0; f < 32; ++f) {
      const ULong piece = c.pieces == 2 && kBlock.count(f) != 0 ? 1 : 0;
      EXPECT_EQ(fabric->GetFacePiece(f), piece) << f;
      EXPECT_EQ(strips[0]->GetTrianglePiece(static_cast<std::uint16_t>(f)), piece) << f;
    }
  }
}

// Two triangles over one edge, flagged on one of them: which face the flood reaches first decides.
TEST_F(PieceTest, AnEdgeFlaggedOnOneFaceSeparatesOnlyWhenTheFloodStartsOnThatFace) {
  struct Case {
    const char* name;
    std::array<std::uint8_t, 3> first;
    std::array<std::uint8_t, 3> second;
    Pieces pieces;
  };
  const Case cases[] = {
      {"flagged on face 0", {0, 0, 1}, {0, 0, 0}, {{0}, {1}}},
      {"flagged on face 1", {0, 0, 0}, {1, 0, 0}, {{0, 1}}},
      {"flagged on both", {0, 0, 1}, {1, 0, 0}, {{0}, {1}}},
      {"another edge flagged", {1, 1, 0}, {0, 1, 1}, {{0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    strips.clear();
    StripBuilder quad;
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) quad.Vertex(GridCode(i, j), {static_cast<float>(i), static_cast<float>(j), 0});
    // Face 0's edge 2 and face 1's edge 0 are the diagonal.
    quad.Triangle(GridCode(0, 0), GridCode(1, 0), GridCode(1, 1), c.first);
    quad.Triangle(GridCode(0, 0), GridCode(1, 1), GridCode(0, 1), c.second);
    NewStrip(quad.Done());
    UseStrips();
    fabric->UpdateMesh();
    fabric->FindPieces();
    EXPECT_EQ(AllPieces(), c.pieces);
  }
}

// Inside a piece faces come in the order the flood's stack hands them out: the last found first.
// Faces sharing a corner only, or no corner, are pieces of their own in face order. A third face on
// an edge takes the second's place: the first and the third meet, the second only reaches back to
// the first, which the flood has already visited.
TEST_F(PieceTest, PiecesAreNumberedByTheirLowestFaceAndListTheirFacesInTheFloodsOrder) {
  struct Case {
    const char* name;
    std::vector<Mirevo::StripGeometry> elements;
    Pieces pieces;
  };
  const std::uint32_t p0 = GridCode(0, 0), p1 = GridCode(1, 0), p2 = GridCode(0, 1), p3 = GridCode(1, 1),
                      p4 = GridCode(2, 0), p5 = GridCode(2, 1), p6 = GridCode(3, 0);
  auto points = [&](StripBuilder s) {
    int n = 0;
    for (std::uint32_t code : {p0, p1, p2, p3, p4, p5, p6}) s.Vertex(code, {static_cast<float>(n++), 0, 0});
    return s;
  };
  const Case cases[] = {
      {"two quads in a row", {Grid(2, 1)}, {{0, 1, 3, 2}}},
      {"two grids apart", {Grid(1, 1, NoFlags, 5), Grid(2, 1, NoFlags, 9)}, {{0, 1}, {2, 3, 5, 4}}},
      {"corners shared, no edge", {points(StripBuilder()).Triangle(p0, p1, p2).Triangle(p1, p4, p3).Triangle(p4, p6, p5).Done()},
       {{0}, {1}, {2}}},
      {"three faces on an edge",
       {points(StripBuilder()).Triangle(p0, p1, p2).Triangle(p1, p0, p3).Triangle(p0, p1, p4).Done()},
       {{0, 2}, {1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    strips.clear();
    for (const Mirevo::StripGeometry& element : c.elements) NewStrip(element);
    UseStrips();
    fabric->UpdateMesh();
    fabric->FindPieces();
    EXPECT_EQ(AllPieces(), c.pieces);
    EXPECT_EQ(fabric->GetNumPieces(), c.pieces.size());
  }
}

// Without faces there are no pieces, and the piece meshes are left as they were.
TEST_F(PieceTest, AMeshWithoutFacesHasNoPiecesAndKeepsItsPieceMeshes) {
  Voxadel::CSimpleMesh* before = fabric->GetPieceMesh(0);
  fabric->FindPieces();
  EXPECT_EQ(fabric->GetNumPieces(), 0u);
  EXPECT_EQ(fabric->GetPieceMesh(0), before);

  NewStrip(Grid(1, 1));
  NewStrip(Grid(1, 1, NoFlags, 4));
  UseStrips();
  fabric->UpdateMesh();
  fabric->FindPieces();
  ASSERT_EQ(fabric->GetNumPieces(), 2u);
  EXPECT_NE(fabric->GetPieceMesh(1), nullptr) << "one piece mesh per piece";
  fabric->SetNumElements(0);
  fabric->UpdateMesh();
  fabric->FindPieces();
  EXPECT_EQ(fabric->GetNumPieces(), 0u);
  EXPECT_NE(fabric->GetPieceMesh(1), nullptr);
}

// Each part of the generated mold is a tube of its own: the torso and each arm one piece, the torso
// first since face 0 is its.
TEST_F(PieceTest, TheGeneratedMoldIsThreePiecesTheTorsoAndTwoArms) {
  ASSERT_TRUE(mold->Load("Dat/Molds/Torso/Torso"));
  UseMoldStrips();
  fabric->UpdateMesh();
  fabric->FindPieces();
  ASSERT_EQ(fabric->GetNumPieces(), 3u);
  // The part a strip belongs to, by the section its first vertex lies on: 0 torso, 1 and 2 the arms.
  auto part = [&](ULong face) {
    const std::uint16_t section = Mirevo::CodeSection(mold->GetStrip(*fabric->GetFaceOrigin(face) & 0xFFFFu)->GetVertexCode(0));
    return section < 16 ? 0 : section < 24 ? 1 : 2;
  };
  std::set<int> parts;
  ULong faces = 0;
  for (ULong p = 0; p < 3; ++p) {
    const std::vector<std::uint32_t> piece = PieceFaces(p);
    faces += piece.size();
    std::set<int> partsOfPiece;
    for (std::uint32_t f : piece) {
      partsOfPiece.insert(part(f));
      ASSERT_EQ(fabric->GetFacePiece(f), p);
    }
    ASSERT_EQ(partsOfPiece.size(), 1u) << "piece " << p;
    parts.insert(*partsOfPiece.begin());
  }
  EXPECT_EQ(parts, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(part(PieceFaces(0).front()), 0);
  EXPECT_EQ(faces, 1408u);
  EXPECT_EQ(PieceFaces(1).size(), PieceFaces(2).size()) << "the arms mirror each other";
}

}  // namespace
