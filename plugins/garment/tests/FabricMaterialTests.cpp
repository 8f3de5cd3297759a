// The fabric's pieces dressed: one material record and subset per piece, one material for all, the
// pieces shown in colours of the garment's own generator, and a mesh per piece; over a strip of three
// quads cut apart along the two lines between them, and the generated mold.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "FabricFixture.h"
#include "Voxadel/MaterialLoading.h"
#include "colours/PieceColourGenerator.h"

namespace {

using namespace GarmentTesting;
using Math::CPoint3f;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The vertical lines at x = 1 and x = 2, flagged on both sides.
bool BetweenQuads(const GridPoint corners[3], int edge) {
  const GridPoint p = corners[edge], q = corners[(edge + 1) % 3];
  return p.i == q.i && (p.i == 1 || p.i == 2);
}

class DressedFabricTest : public FabricTest {
protected:
  // Three pieces, one quad each: faces {0, 1}, {2, 3}, {4, 5}; the points at x = 1 and x = 2 on two.
  void CutIntoThree() {
    NewStrip(Grid(3, 1, BetweenQuads));
    UseStrips();
    fabric->UpdateMesh();
    fabric->FindPieces();
    ASSERT_EQ(fabric->GetNumPieces(), 3u);
  }
  AutoPtr<Render::IMaterialResource> OtherMaterial() { return Voxadel::LoadMaterial("Dat/Shaders/VertexColor.fx"); }
  Render::IMaterialResource* Record(ULong index, std::string& name) { return fabric->GetPieceMaterialName(index, name); }
  std::string RecordName(ULong index) {
    std::string name;
    fabric->GetPieceMaterialName(index, name);
    return name;
  }
  // The colour the drawn mesh gives each face's corners.
  std::vector<std::array<ULong, 3>> DrawnColours() {
    const Voxadel::CSimpleMesh& drawn = Built(Mesh());
    std::vector<std::array<ULong, 3>> colours;
    for (ULong i = 0; i + 2 < drawn.GetNumIndices(); i += 3)
      colours.push_back({drawn.GetColor(0, drawn.GetIndex(i)), drawn.GetColor(0, drawn.GetIndex(i + 1)),
                         drawn.GetColor(0, drawn.GetIndex(i + 2))});
    return colours;
  }
};

// The generator's first draws from its seed, as the garment's colours depend on them.
TEST(PieceColourGenerator, DrawsTheSameNumbersFromItsSeedWhateverTheCLibraryDraws) {
  std::srand(99);
  Mirevo::CPieceColourGenerator generator;
  std::vector<std::uint32_t> draws;
  for (int n = 0; n < 5; ++n) {
    draws.push_back(generator.Next());
    std::rand();
  }
  EXPECT_THAT(draws, ElementsAre(87u, 5105u, 27056u, 2938u, 32501u));
  float colour[4];
  Mirevo::CPieceColourGenerator().NextColour(0.5f, colour);
  EXPECT_EQ(colour[0], 27056 * 3.0518509e-05f);
  EXPECT_EQ(colour[1], 5105 * 3.0518509e-05f);
  EXPECT_EQ(colour[2], 87 * 3.0518509e-05f);
  EXPECT_EQ(colour[3], 0.5f);
}

// Three records named "Default" over the default material, every face and element triangle in its
// piece's subset, and the drawn mesh one subset per piece once committed.
TEST_F(DressedFabricTest, ResettingThePieceMaterialsGivesEachPieceItsOwnDefaultSubset) {
  std::string name;
  Render::IMaterialResource* defaultMaterial = Record(0, name);
  ASSERT_NE(defaultMaterial, nullptr);
  CutIntoThree();
  fabric->ResetPieceMaterials();
  ASSERT_EQ(fabric->GetNumMaterials(), 3u);
  for (ULong p = 0; p < 3; ++p) {
    EXPECT_EQ(Record(p, name), defaultMaterial);
    EXPECT_EQ(name, "Default");
  }
  for (ULong f = 0; f < 6; ++f) {
    EXPECT_EQ(Mesh().GetFace(f).subset, f / 2) << f;
    EXPECT_EQ(strips[0]->GetTriangle(static_cast<std::uint16_t>(f)).subset, f / 2) << f;
  }
  fabric->UpdateMesh();
  for (ULong f = 0; f < 6; ++f) EXPECT_EQ(Mesh().GetFace(f).subset, f / 2) << "from the element triangles";
  const Voxadel::CSimpleMesh& drawn = Built(Mesh());
  ASSERT_EQ(drawn.GetNumSubsets(), 3u);
  for (ULong s = 0; s < 3; ++s) {
    AutoPtr<Render::IMaterialResource> material;
    ULong first = 0, count = 0, base = 0;
    std::string subsetName;
    drawn.GetMaterial(s, material, first, count, base, subsetName);
    EXPECT_EQ(material.Get(), defaultMaterial);
    EXPECT_EQ(first, 6 * s);
  }
}

// One record changes, subset and all; an index past the records changes nothing and reads record 0.
TEST_F(DressedFabricTest, OnePiecesMaterialIsReplacedAndIndicesPastTheRecordsAreIgnored) {
  CutIntoThree();
  fabric->ResetPieceMaterials();
  fabric->CommitMesh();
  AutoPtr<Render::IMaterialResource> silk = OtherMaterial();
  fabric->SetPieceMaterial(1, silk, "Silk");
  fabric->SetPieceMaterial(3, silk, "Lost");
  fabric->SetPieceMaterial(70000, silk, "Lost");
  std::string name;
  EXPECT_EQ(Record(1, name), silk.Get());
  EXPECT_EQ(name, "Silk");
  EXPECT_EQ(fabric->GetNumMaterials(), 3u);
  EXPECT_EQ(RecordName(2), "Default");
  EXPECT_EQ(RecordName(3), "Default") << "record 0's";
  EXPECT_EQ(RecordName(70000), "Default");
  AutoPtr<Render::IMaterialResource> drawnWith;
  ULong first = 0, count = 0, base = 0;
  Built(Mesh()).GetMaterial(1, drawnWith, first, count, base, name);
  EXPECT_EQ(drawnWith.Get(), silk.Get()) << "the render mesh's subset 1";
}

// Every element triangle, hidden ones too, goes to subset 0; record 0 takes the material or the
// default; later records stay; the faces follow at the next full rebuild.
TEST_F(DressedFabricTest, OneMaterialForAllPutsEveryTriangleInSubsetZero) {
  NewStrip(Grid(1, 1, NoFlags, 20), false);
  CutIntoThree();
  fabric->ResetPieceMaterials();
  strips[0]->SetTriangleSubset(1, 4);
  AutoPtr<Render::IMaterialResource> silk = OtherMaterial();
  fabric->SetPieceMaterial(2, silk, "Silk");
  std::string name;
  Render::IMaterialResource* defaultMaterial = Record(0, name);

  struct Case {
    const char* name;
    Render::IMaterialResource* given;
    const char* givenName;
    Render::IMaterialResource* record0;
    const char* record0Name;
  };
  const Case cases[] = {
      {"a material", silk, "Wool", silk, "Wool"},
      {"null", nullptr, "Ignored", defaultMaterial, "Default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fabric->SetSingleMaterial(c.given, c.givenName);
    for (const AutoPtr<Mirevo::IStrip>& strip : strips) {
      for (std::uint16_t t = 0; t < strip->GetNumTriangles(); ++t) EXPECT_EQ(strip->GetTriangle(t).subset, 0u);
    }
    EXPECT_EQ(Record(0, name), c.record0);
    EXPECT_EQ(name, c.record0Name);
    ASSERT_EQ(fabric->GetNumMaterials(), 3u);
    EXPECT_EQ(Record(2, name), silk.Get());
    EXPECT_EQ(name, "Silk");
  }
  EXPECT_EQ(Mesh().GetFace(5).subset, 2u) << "until the next full rebuild";
  fabric->UpdateMesh();
  for (ULong f = 0; f < Mesh().GetNumFaces(); ++f) EXPECT_EQ(Mesh().GetFace(f).subset, 0u);
}

// A fabric whose pieces were reset over no faces has no record: reading one gives nothing, setting
// a piece's changes nothing, and one material for all gives record 0 back.
TEST_F(DressedFabricTest, WithoutRecordsNothingIsReadAndOneMaterialForAllMakesRecordZero) {
  fabric->ResetPieceMaterials();
  ASSERT_EQ(fabric->GetNumMaterials(), 0u);
  std::string name = "left over";
  EXPECT_EQ(fabric->GetPieceMaterialName(0, name), nullptr);
  EXPECT_EQ(name, "");
  fabric->SetPieceMaterial(0, OtherMaterial(), "Silk");
  EXPECT_EQ(fabric->GetNumMaterials(), 0u);
  fabric->SetSingleMaterial(nullptr, nullptr);
  ASSERT_EQ(fabric->GetNumMaterials(), 1u);
  EXPECT_NE(Record(0, name), nullptr);
  EXPECT_EQ(name, "Default");
}

// Each face drawn flat in its piece's colour: the generator's first three draws make piece 0's
// colour, and so on; a point on a cut line has a colour for each piece it borders.
TEST_F(DressedFabricTest, PiecesAreColouredFromTheSeedTheSameEachTimeAndFlatPerFace) {
  struct Case {
    const char* name;
    bool half;
    std::array<ULong, 3> colours;
  };
  const Case cases[] = {
      {"half", true, {0x80D32801u, 0x8028FD17u, 0x80E0A5ADu}},
      {"nearly opaque", false, {0xF2D32801u, 0xF228FD17u, 0xF2E0A5ADu}},
  };
  CutIntoThree();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fabric->SetTransparent(true, c.half);
    EXPECT_EQ(Concrete(*fabric).Alpha(), c.half ? 0.5f : 0.95f);
    const std::vector<std::array<ULong, 3>> colours = DrawnColours();
    ASSERT_EQ(colours.size(), 6u);
    for (ULong f = 0; f < 6; ++f) {
      const ULong piece = c.colours[f / 2];
      EXPECT_THAT(colours[f], ElementsAre(piece, piece, piece)) << f;
    }
    EXPECT_EQ(Built(Mesh()).GetNumVertices(), 12u) << "8 points, the 4 on the cut lines twice";
    std::srand(1);
    std::rand();
    fabric->SetTransparent(true, c.half);
    EXPECT_EQ(DrawnColours(), colours) << "coloured again";
    fabric->FindPieces();
    EXPECT_EQ(DrawnColours(), colours) << "searched again while transparent";
  }
}

// Switching transparency off keeps the alpha and the colours; a search while it is off colours
// nothing.
TEST_F(DressedFabricTest, SwitchingTransparencyOffKeepsTheAlphaAndDoesNotRecolour) {
  CutIntoThree();
  fabric->SetTransparent(true, true);
  const std::vector<std::array<ULong, 3>> colours = DrawnColours();
  fabric->SetTransparent(false, false);
  EXPECT_FALSE(Concrete(*fabric).IsTransparent());
  EXPECT_EQ(Concrete(*fabric).Alpha(), 0.5f);
  strips[0]->ClearEdgeFlags();
  fabric->UpdateMesh();
  fabric->FindPieces();
  ASSERT_EQ(fabric->GetNumPieces(), 1u);
  EXPECT_EQ(DrawnColours(), colours);
  fabric->SetTransparent(true, true);
  for (const std::array<ULong, 3>& face : DrawnColours()) EXPECT_THAT(face, ElementsAre(0x80D32801u, 0x80D32801u, 0x80D32801u));
}

// A piece's mesh holds the piece's own vertices, numbered by first use, with their texture
// coordinates, all in subset 0 named "soMaterial"; a point on a cut line is in both pieces' meshes.
TEST_F(DressedFabricTest, APieceMeshHoldsItsPiecesVerticesOnceTheSharedOnesInBoth) {
  CutIntoThree();
  struct Case {
    ULong piece;
    std::vector<CPoint3f> vertices;  // in local order: first corners of the piece's first face first
  };
  const Case cases[] = {
      {0, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
      {1, {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}},
      {2, {{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece);
    Voxadel::CSimpleMesh* mesh = fabric->GetPieceMesh(c.piece);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(fabric->GetPieceMesh(c.piece), mesh) << "built once";
    ASSERT_EQ(mesh->GetNumVertices(), c.vertices.size());
    ASSERT_EQ(mesh->GetNumIndices(), 6u);
    std::vector<CPoint3f> drawnOrder;
    for (ULong i = 0; i < 6; ++i) {
      const CPoint3f p = mesh->GetVertex(mesh->GetIndex(i));
      EXPECT_EQ(mesh->GetTexCoord(0, mesh->GetIndex(i)), (CPoint3f{p.x, p.y, 0})) << i;
      if (std::find(drawnOrder.begin(), drawnOrder.end(), p) == drawnOrder.end()) drawnOrder.push_back(p);
    }
    EXPECT_EQ(drawnOrder, c.vertices);
    for (ULong v = 0; v < c.vertices.size(); ++v) EXPECT_EQ(mesh->GetVertex(v), c.vertices[v]) << "numbered by first use";
    ASSERT_EQ(mesh->GetNumSubsets(), 1u);
    AutoPtr<Render::IMaterialResource> material;
    ULong first = 0, count = 0, base = 0;
    std::string name;
    mesh->GetMaterial(0, material, first, count, base, name);
    EXPECT_EQ(name, "soMaterial");
    EXPECT_EQ(count, 6u);
  }

  AutoPtr<Voxadel::CSimpleMesh> before(fabric->GetPieceMesh(1));
  fabric->BuildPieceMeshes();
  EXPECT_NE(fabric->GetPieceMesh(1), before.Get()) << "built anew";
  before = fabric->GetPieceMesh(1);
  fabric->FindPieces();
  EXPECT_NE(fabric->GetPieceMesh(1), before.Get()) << "dropped by the search";
}

// Over the generated mold each piece's mesh is its faces over its own points.
TEST_F(DressedFabricTest, TheGeneratedMoldsPieceMeshesHoldTheirPiecesPoints) {
  ASSERT_TRUE(mold->Load("Dat/Molds/Torso/Torso"));
  UseMoldStrips();
  fabric->UpdateMesh();
  fabric->ResetPieceMaterials();
  ASSERT_EQ(fabric->GetNumPieces(), 3u);
  fabric->BuildPieceMeshes();
  for (ULong p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    std::set<std::uint32_t> vertices;
    std::set<std::array<float, 3>> points, meshPoints;
    const std::vector<std::uint32_t> faces = PieceFaces(p);
    for (std::uint32_t f : faces) {
      for (std::uint32_t v : Mesh().GetFace(f).v) {
        vertices.insert(v);
        const CPoint3f q = Mesh().GetVertex(v);
        points.insert({q.x, q.y, q.z});
      }
    }
    Voxadel::CSimpleMesh* mesh = fabric->GetPieceMesh(p);
    EXPECT_EQ(mesh->GetNumIndices(), 3 * faces.size());
    EXPECT_GE(mesh->GetNumVertices(), vertices.size()) << "split at texture seams only";
    for (ULong i = 0; i < mesh->GetNumVertices(); ++i) {
      const CPoint3f q = mesh->GetVertex(i);
      meshPoints.insert({q.x, q.y, q.z});
    }
    EXPECT_EQ(meshPoints, points);
  }
  EXPECT_THAT(FabricErrors(), IsEmpty());
}

}  // namespace
