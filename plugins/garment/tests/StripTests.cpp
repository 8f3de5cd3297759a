// Strips made through the kernel: their flags and row counters, lookups by code, the triangle
// lists kept parallel, and the removal of vertices no triangle uses.
#include <functional>
#include <string>
#include <vector>

#include "GarmentKernel.h"
#include "Mirevo/IStrip.h"
#include "StripFixtures.h"

namespace {

using namespace GarmentTesting;
using Math::CPoint3f;
using Mirevo::IStrip;
using Mirevo::StripMapTriangle;
using Mirevo::StripTriangle;

// Each test makes its strips through NewStrip and fills them itself, so the flags, lists and row
// counters it checks start from the state of a new strip.
class StripTest : public GarmentKernel {
protected:
  AutoPtr<IStrip> NewStrip() { return Make<IStrip>(kStripClass); }
};

// Reads the codes in index order, so comparing the result with a list checks the number of
// vertices, which ones they are and their order at once. TextureCodes does the same for the
// texture vertices.
std::vector<std::uint32_t> VertexCodes(IStrip& strip) {
  std::vector<std::uint32_t> codes;
  for (std::uint16_t i = 0; i < strip.GetNumVertices(); ++i) codes.push_back(strip.GetVertexCode(i));
  return codes;
}

std::vector<std::uint32_t> TextureCodes(IStrip& strip) {
  std::vector<std::uint32_t> codes;
  for (std::uint16_t i = 0; i < strip.GetNumTextureVertices(); ++i) codes.push_back(strip.GetTextureVertexCode(i));
  return codes;
}

TEST_F(StripTest, ANewStripIsVisibleUncutUnchangedAndEmptyWithBothRowsAtZero) {
  AutoPtr<IStrip> strip = NewStrip();
  EXPECT_TRUE(strip->IsVisible());
  EXPECT_FALSE(strip->IsCut());
  EXPECT_FALSE(strip->IsChanged());
  EXPECT_EQ(strip->GetStripId(), 0u);
  // The counts are unsigned, so a sum of zero of these small numbers means that each of the three
  // is zero.
  EXPECT_EQ(strip->GetNumVertices() + strip->GetNumTriangles() + strip->GetNumTextureVertices(), 0u);
  EXPECT_EQ(strip->NewRow(), 0u);
  EXPECT_EQ(strip->NewTextureRow(), 0u);
}

// A code's row is its bits from 15 up, as 16 bits. Adding or setting a vertex keeps the counter
// one past the highest row; setting a texture vertex counts one per call whatever its code.
TEST_F(StripTest, TheRowCountersFollowTheirRules) {
  struct Case {
    std::string name;
    std::function<void(IStrip&)> fill;
    std::uint16_t nextRow, nextTextureRow;
  };
  // The expected rows follow from the codes. In the mold vertex case, section 3 point 2 has row
  // 2048 (1024 for each point), so the next row is 2049; the section sits in the bits below the
  // row and does not count.
  const Case cases[] = {
      {"vertices of rows 3, 1 and 7",
       [](IStrip& s) {
         // The shift puts the number straight into the row bits. Row 1 after row 3 must not lower
         // the counter, and row 7 then raises it to 8.
         for (std::uint32_t row : {3u, 1u, 7u}) s.AddVertex(row << 15, {});
       },
       8, 0},
      {"set vertices of rows 2 and 9",
       [](IStrip& s) {
         // SetVertex writes to an existing index, so the list is sized first. The higher row is
         // set first: the counter reaches 10 at row 9 and has to stay there when row 2 follows.
         s.SetNumVertices(2);
         s.SetVertex(0, {}, 9u << 15);
         s.SetVertex(1, {}, 2u << 15);
       },
       10, 0},
      {"a mold vertex: section 3 point 2", [](IStrip& s) { s.AddVertex(Mirevo::MakeVertexCode(3, 2), {}); }, 2049, 0},
      {"texture vertices of rows 4 and 0",
       [](IStrip& s) {
         // Adding goes by the row in the code, unlike setting: row 4 gives 5, where a count of the
         // calls would give 2, and row 0 after it does not lower the counter.
         s.AddTextureVertex(4u << 15, {});
         s.AddTextureVertex(0, {});
       },
       0, 5},
      {"five texture vertices set, codes ignored",
       [](IStrip& s) {
         s.SetNumTextureVertices(5);
         // The code's row 1000 would put the counter at 1001 if it were read; five calls leave it
         // at 5.
         for (std::uint16_t i = 0; i < 5; ++i) s.SetTextureVertex(i, {}, 1000u << 15);
       },
       0, 5},
      {"rows handed out first", [](IStrip& s) { s.NewRow(), s.NewRow(), s.AddVertex(1u << 15, {}); }, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoPtr<IStrip> strip = NewStrip();
    c.fill(*strip);
    // NewRow returns the counter and then advances it, so the second call gives one more. The cast
    // brings the int sum back to the 16 bits of a row. The texture counter is read after both
    // calls and must not have moved with them.
    EXPECT_EQ(strip->NewRow(), c.nextRow);
    EXPECT_EQ(strip->NewRow(), static_cast<std::uint16_t>(c.nextRow + 1));
    EXPECT_EQ(strip->NewTextureRow(), c.nextTextureRow);
  }
}

// Lookups search from the front; a missing code reads as the origin, in both lists.
TEST_F(StripTest, FindingByCodeTakesTheFirstVertexWithIt) {
  AutoPtr<IStrip> strip = NewStrip();
  strip->AddVertex(5, {1, 0, 0});
  strip->AddVertex(6, {2, 0, 0});
  strip->AddVertex(5, {3, 0, 0});
  strip->AddTextureVertex(5, {0.5f, 0.25f, 0});
  EXPECT_EQ(strip->FindVertexPosition(5), (CPoint3f{1, 0, 0}));
  EXPECT_EQ(strip->FindVertexPosition(6), (CPoint3f{2, 0, 0}));
  EXPECT_EQ(strip->FindVertexPosition(7), (CPoint3f{0, 0, 0}));
  EXPECT_EQ(strip->FindTextureVertexPosition(5), (CPoint3f{0.5f, 0.25f, 0}));
  // Code 6 belongs to a vertex but to no texture vertex, so the origin here shows that the two
  // lists are searched apart.
  EXPECT_EQ(strip->FindTextureVertexPosition(6), (CPoint3f{0, 0, 0}));
}

TEST_F(StripTest, TheTriangleNormalIsTheUnscaledCrossProductOfItsCorners) {
  struct Case {
    std::string name;
    StripTriangle triangle;
    CPoint3f normal;
  };
  // The normal is (second - first) x (third - first). For the scaled case that is (2,0,0) x
  // (0,1,0) = (0,0,2), twice the triangle's area. Code 9 is missing and reads as the origin, where
  // vertex 1 also lies, so that case gives the unit triangle's normal.
  const Case cases[] = {
      {"unit triangle", {1, 2, 3}, {0, 0, 1}},
      {"turned the other way", {1, 3, 2}, {0, 0, -1}},
      {"scaled", {1, 4, 3}, {0, 0, 2}},
      {"degenerate", {1, 2, 2}, {0, 0, 0}},
      {"a corner no vertex has: at the origin", {9, 2, 3}, {0, 0, 1}},
  };
  AutoPtr<IStrip> strip = NewStrip();
  strip->AddVertex(1, {0, 0, 0});
  strip->AddVertex(2, {1, 0, 0});
  strip->AddVertex(3, {0, 1, 0});
  strip->AddVertex(4, {2, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The vertices are shared by the cases; emptying the triangle list puts each case's triangle
    // at index 0, where the normal is asked for.
    strip->SetNumTriangles(0);
    strip->AddTriangle(c.triangle);
    EXPECT_EQ(strip->GetTriangleNormal(0), c.normal);
  }
}

// Growing gives triangles without flags, subset or piece and texture triangles tagged
// 0xFFFFFFFF; shrinking drops from the end of both; removing one removes its texture triangle.
TEST_F(StripTest, BothTriangleListsResizeAndLoseEntriesTogether) {
  AutoPtr<IStrip> strip = NewStrip();
  FillStrip(*strip, SampleStrip());
  const std::uint16_t count = static_cast<std::uint16_t>(strip->GetNumTriangles());
  ASSERT_EQ(count, 3u);
  strip->SetNumTriangles(5);
  ASSERT_EQ(strip->GetNumTriangles(), 5u);
  for (std::uint16_t i = count; i < 5; ++i) {
    const StripTriangle added = strip->GetTriangle(i);
    EXPECT_EQ(added.subset, 0u);
    EXPECT_EQ(added.piece, 0u);
    for (std::uint16_t k = 0; k < 3; ++k) EXPECT_EQ(strip->GetEdgeFlag(i, k), 0u);
    EXPECT_EQ(strip->GetTextureTriangle(i).tag, 0xFFFFFFFFu);
  }
  EXPECT_EQ(strip->GetTextureTriangle(1).tag, SampleStrip().textureTriangles[1].tag) << "kept";

  // Shrinking drops the two triangles added above and leaves the sample's three. Removing index 1
  // then leaves the sample's triangles 0 and 2, with the tags 11 and 13.
  strip->SetNumTriangles(3);
  strip->RemoveTriangle(1);
  ASSERT_EQ(strip->GetNumTriangles(), 2u);
  const Mirevo::StripGeometry sample = SampleStrip();
  for (std::uint16_t i = 0; i < 2; ++i) {
    const std::size_t from = i == 0 ? 0 : 2;
    EXPECT_EQ(strip->GetTriangle(i).code0, sample.triangles[from].code0) << i;
    EXPECT_EQ(strip->GetTextureTriangle(i).code0, sample.textureTriangles[from].code0) << i;
    EXPECT_EQ(strip->GetTextureTriangle(i).tag, sample.textureTriangles[from].tag) << i;
  }
}

// The edge flags, subsets and pieces are fields of the triangle record.
TEST_F(StripTest, FlagsSubsetsAndPiecesAreWrittenIntoTheirTriangles) {
  AutoPtr<IStrip> strip = NewStrip();
  // The setters below write into existing triangles, so the list is sized before they are called.
  strip->SetNumTriangles(2);
  strip->SetEdgeFlag(1, 2, 7);
  strip->SetTriangleSubset(1, 4);
  strip->SetTrianglePiece(0, 9);
  EXPECT_EQ(strip->GetTriangle(1).edgeFlags[2], 7u);
  EXPECT_EQ(strip->GetTriangle(1).subset, 4u);
  EXPECT_EQ(strip->GetTrianglePiece(0), 9u);
  strip->ClearEdgeFlags();
  EXPECT_EQ(strip->GetEdgeFlag(1, 2), 0u);
  EXPECT_EQ(strip->GetTriangle(1).subset, 4u);
}

// Vertices that no triangle names go; so do texture vertices no texture triangle of a live triangle
// names. The survivors keep their order.
TEST_F(StripTest, RemoveUnusedVerticesKeepsWhatTheTrianglesNameInOrder) {
  struct Case {
    std::string name;
    std::function<void(IStrip&)> fill;
    std::vector<std::uint32_t> vertices, textureVertices;
  };
  const Case cases[] = {
      {"unused vertices among used ones",
       [](IStrip& s) {
         // Codes 99 and 98 are named by no triangle and go. The triangle names 12 first, yet the
         // result is 10, 11, 12: the order is that of the vertex list, not of the triangle's
         // corners.
         for (std::uint32_t code : {10u, 99u, 11u, 98u, 12u}) s.AddVertex(code, {});
         for (std::uint32_t code : {20u, 97u, 21u, 22u}) s.AddTextureVertex(code, {});
         s.AddTriangle({12, 10, 11});
         s.AddTextureTriangle({21, 22, 20});
       },
       {10, 11, 12},
       {20, 21, 22}},
      {"a texture triangle past the triangles does not count",
       [](IStrip& s) {
         for (std::uint32_t code : {1u, 2u, 3u}) s.AddVertex(code, {});
         for (std::uint32_t code : {4u, 5u, 6u, 7u}) s.AddTextureVertex(code, {});
         s.AddTriangle({1, 2, 3});
         s.AddTextureTriangle({4, 5, 6});
         // This texture triangle has index 1 while the strip has one triangle, so it keeps nothing
         // alive and texture vertex 7 goes.
         s.AddTextureTriangle({7, 7, 7});
       },
       {1, 2, 3},
       {4, 5, 6}},
      {"no triangles: every vertex goes",
       [](IStrip& s) {
         s.AddVertex(1, {});
         s.AddTextureVertex(2, {});
       },
       {},
       {}},
      {"no vertices: the texture vertices stay, used or not",
       [](IStrip& s) {
         // With no vertex in the strip the texture vertices are left alone, while in the case
         // before a single unused vertex is enough for both lists to be emptied.
         s.AddTextureVertex(2, {});
         s.AddTextureVertex(3, {});
       },
       {},
       {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoPtr<IStrip> strip = NewStrip();
    c.fill(*strip);
    // Taken before the removal so that the counter can be compared after it. In the first case the
    // codes are all of row 0, so this gives 1 and the next call must give 2; a counter worked out
    // again from the surviving vertices would give 1 once more.
    const std::uint16_t row = strip->NewRow();
    strip->RemoveUnusedVertices();
    EXPECT_EQ(VertexCodes(*strip), c.vertices);
    EXPECT_EQ(TextureCodes(*strip), c.textureVertices);
    EXPECT_EQ(strip->NewRow(), static_cast<std::uint16_t>(row + 1)) << "the counters stay";
  }
}

// Clear empties the four lists and both counters; the flags and the id are the strip's own.
TEST_F(StripTest, ClearEmptiesTheListsAndCountersButKeepsFlagsAndId) {
  AutoPtr<IStrip> strip = NewStrip();
  FillStrip(*strip, SampleStrip());
  // The flags and the id are set to the opposite of what a new strip has, so a Clear that reset
  // them would show below.
  strip->SetVisible(false);
  strip->SetCut(true);
  strip->SetChanged(true);
  strip->SetStripId(17);
  strip->Clear();
  EXPECT_EQ(strip->GetNumVertices(), 0u);
  EXPECT_EQ(strip->GetNumTextureVertices(), 0u);
  EXPECT_EQ(strip->GetNumTriangles(), 0u);
  // The texture triangles are checked through their tags: with one triangle added, sizing to 1
  // brings the texture list to the same length. An entry left from the sample would still stand at
  // index 0 with its tag 11, while a newly made one has 0xFFFFFFFF.
  strip->AddTriangle({});
  strip->SetNumTriangles(1);
  EXPECT_EQ(strip->GetTextureTriangle(0).tag, 0xFFFFFFFFu) << "the texture triangles were emptied too";
  EXPECT_EQ(strip->NewRow(), 0u);
  EXPECT_EQ(strip->NewTextureRow(), 0u);
  EXPECT_FALSE(strip->IsVisible());
  EXPECT_TRUE(strip->IsCut());
  EXPECT_TRUE(strip->IsChanged());
  EXPECT_EQ(strip->GetStripId(), 17u);
}

}  // namespace
