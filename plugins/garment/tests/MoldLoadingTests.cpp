// A mold read from small mold folders written by the mold files' writer: the vertex codes of strip
// vertices and texture vertices, sections and their parts and mirrors, strips and the sections'
// strip lists, a second load, the folder and name taken from the path.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "Math/PointOps.h"
#include "MoldFixture.h"
#include "mold/MoldPath.h"

namespace {

using namespace GarmentTesting;
using Math::CPoint3f;
using Mirevo::CodePoint;
using Mirevo::CodePosition;
using Mirevo::CodeSection;
using Mirevo::MakeVertexCode;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each coordinate is compared with gtest's float equality, within four units in the last place, so
// values near zero get practically no slack. These checks do not end the test, and a failure is
// reported at these lines, so `what` has to tell which point or loop pass it came from.
void ExpectSamePoint(const CPoint3f& actual, const CPoint3f& expected, const std::string& what) {
  EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
  EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
  EXPECT_FLOAT_EQ(actual.z, expected.z) << what;
}

// Each strip vertex's code names a point of a section whose loaded position is the vertex's own.
void ExpectCodesNameSectionPoints(Mirevo::IMold& mold, const std::vector<Mirevo::StripVertex>& vertices,
                                  const std::string& where) {
  // The asserts follow the order the lookups need: the section index is checked before GetSection,
  // the point index before GetPoint. A failed ASSERT leaves only this helper, so the calling test
  // goes on with its next strip. An empty vertex list passes without checking anything.
  for (const Mirevo::StripVertex& vertex : vertices) {
    ASSERT_NE(vertex.code & Mirevo::kSectionPointBit, 0u) << where;
    ASSERT_LT(CodeSection(vertex.code), mold.GetNumSections()) << where;
    Varnoth::AutoPtr<Mirevo::ISection> section = mold.GetSection(CodeSection(vertex.code));
    // A position that is not a multiple of 1024 would lie between two points, and the point number
    // alone would not name the vertex's place.
    ASSERT_EQ(CodePosition(vertex.code) % 1024, 0) << where << ": points lie at whole steps";
    ASSERT_LT(CodePoint(vertex.code), section->GetNumPoints()) << where;
    CPoint3f point;
    section->GetPoint(point, CodePoint(vertex.code));
    ExpectSamePoint(vertex.position, point, where);
    // Straight after a load the base position and the current point must agree, since nothing has
    // moved the section yet.
    ExpectSamePoint(section->GetBasePosition(CodePoint(vertex.code)), point, where);
  }
}

// Adds nothing to MoldTest but gives these tests a suite name of their own; gtest groups tests by
// fixture class, and the fault tests already use MoldTest directly.
class MoldLoading : public MoldTest {};

TEST_F(MoldLoading, AStripVertexCarriesTheCodeOfItsSectionPointAndItsPosition) {
  const MoldFiles::Mold files = SmallTorso();
  ASSERT_TRUE(Load(Write(files)));
  ASSERT_EQ(mold->GetNumSections(), 8u);
  ASSERT_EQ(mold->GetNumStrips(), 5u);

  // Section 3 point 2 lies on the band between rings 2 and 3, strip 2.
  const std::uint32_t code = 0x84000003u;
  // The literal pins the bit layout: 0x84000003 is 0x80000000 + 2 * 0x02000000 + 3, with point 2
  // in the middle term and section 3 in the low bits. Checking only that CodeSection and CodePoint
  // undo MakeVertexCode would let all three change together unnoticed.
  EXPECT_EQ(MakeVertexCode(3, 2), code);
  EXPECT_EQ(CodeSection(code), 3);
  EXPECT_EQ(CodePoint(code), 2);
  bool found = false;
  for (const Mirevo::StripVertex& vertex : StripVertices(*mold, 2)) {
    if (vertex.code != code) continue;
    found = true;
    // The expected position goes through the written files: sections[3][2] is a mesh vertex index,
    // and that index picks the body position.
    ExpectSamePoint(vertex.position, ToPoint(files.body.positions[files.sections[3][2]]), "section 3 point 2");
  }
  // Without this check a strip lacking the code would skip every pass of the loop and the test
  // would still succeed.
  EXPECT_TRUE(found);
  for (std::uint16_t k = 0; k < mold->GetNumStrips(); ++k) {
    ExpectCodesNameSectionPoints(*mold, StripVertices(*mold, k), "strip " + std::to_string(k));
    EXPECT_EQ(mold->GetStrip(k)->GetStripId(), k);
  }
}

// Loaded sections are switched on: white, pickable, and their strips kept by a rebuild.
TEST_F(MoldLoading, SectionsAreOnAndHoldTheBodyPointsInFileOrderAndTheirOffsetsToTheLooseMesh) {
  const MoldFiles::Mold files = SmallTorso();
  ASSERT_TRUE(Load(Write(files)));
  for (std::uint16_t s = 0; s < mold->GetNumSections(); ++s) {
    Varnoth::AutoPtr<Mirevo::ISection> section = mold->GetSection(s);
    ASSERT_EQ(section->GetNumPoints(), files.sections[s].size());
    EXPECT_TRUE(section->GetSectionLine()->IsClosed());
    EXPECT_TRUE(section->GetState());
    EXPECT_TRUE(section->GetSectionLine()->GetFlag());
    EXPECT_EQ(section->GetSectionLine()->GetColor(), 0xFFFFFFFFu);
    for (std::uint16_t j = 0; j < section->GetNumPoints(); ++j) {
      // The file's section entry is an index into both meshes, so one number finds the body point
      // and its loose counterpart. This works only because the two meshes have the same vertex
      // count and order.
      const std::uint32_t vertex = files.sections[s][j];
      const std::string where = "section " + std::to_string(s) + " point " + std::to_string(j);
      CPoint3f point, offset;
      section->GetPoint(point, j);
      section->GetPointDirection(offset, j);
      ExpectSamePoint(point, ToPoint(files.body.positions[vertex]), where);
      // The direction is the full difference, loose minus body, and is not scaled to unit length.
      ExpectSamePoint(offset, ToPoint(files.loosePositions[vertex]) - ToPoint(files.body.positions[vertex]), where);
    }
  }
}

// Strips are bands between neighbouring rings: a ring's vertices belong to the strips on both
// sides, and the ring lists both, in strip order.
TEST_F(MoldLoading, ASectionListsTheStripsOnItAscendingAndABorderVertexIsInBothStrips) {
  ASSERT_TRUE(Load(Write(SmallTorso())));
  // Rings 0 and 3 end the torso and touch one band each, while rings 1 and 2 lie between two. Each
  // arm has just two rings and so one band: strip 3 for sections 4 and 5, strip 4 for sections 6
  // and 7.
  EXPECT_THAT(SectionStrips(0), ElementsAre(0));
  EXPECT_THAT(SectionStrips(1), ElementsAre(0, 1));
  EXPECT_THAT(SectionStrips(2), ElementsAre(1, 2));
  EXPECT_THAT(SectionStrips(3), ElementsAre(2));
  EXPECT_THAT(SectionStrips(4), ElementsAre(3));
  EXPECT_THAT(SectionStrips(7), ElementsAre(4));

  // The set drops repeated codes, so it can only show that a code is present; repeats are caught
  // by the size of the plain vector further down.
  auto codes = [&](std::uint16_t strip) {
    std::set<std::uint32_t> set;
    for (const Mirevo::StripVertex& vertex : StripVertices(*mold, strip)) set.insert(vertex.code);
    return set;
  };
  const std::uint32_t border = MakeVertexCode(1, 3);
  EXPECT_EQ(codes(0).count(border), 1u);
  EXPECT_EQ(codes(1).count(border), 1u);
  EXPECT_EQ(StripVertices(*mold, 0).size(), 8u) << "a vertex shared by faces is listed once";
  // A band between two rings of four points is four quads, cut into 8 triangles. Their 24 corners
  // come down to the 8 distinct vertices counted above.
  EXPECT_EQ(mold->GetStrip(0)->GetNumTriangles(), 8u);
}

// A texture vertex is coded on the section of the body vertex at the same corner, numbered per
// section in the order the faces first use texture vertices, not in the order of their indices.
TEST_F(MoldLoading, TextureVerticesAreNumberedPerSectionInTheOrderTheFacesFirstUseThem) {
  // Two open rows of three points, one section each. The texture coordinates differ in their first
  // component, so a position identifies its texture vertex, and the faces use the indices out of
  // order so that numbering by index would give other codes.
  MoldFiles::Mold files;
  files.closedFlag = 0;
  files.body.positions = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
  files.loosePositions = files.body.positions;
  files.body.texCoords = {{0.0f, 1, 0}, {0.1f, 1, 0}, {0.2f, 1, 0}, {0.3f, 0, 0}, {0.4f, 0, 0}, {0.5f, 0, 0}};
  files.sections = {{0, 1, 2}, {3, 4, 5}};
  // Face 0 (0, 1, 4) with texture vertices (5, 3, 0); face 1 (0, 4, 3) with (5, 0, 1).
  files.body.faces = {{{0, 1, 4}, {5, 3, 0}}, {{0, 4, 3}, {5, 0, 1}}};
  files.strips = {{0, 1}};
  ASSERT_TRUE(Load(Write(files)));

  ASSERT_EQ(mold->GetNumStrips(), 1u);
  const std::vector<Mirevo::StripVertex> texture = StripTextureVertices(*mold, 0);
  ASSERT_EQ(texture.size(), 4u);
  // Traced by face corner: texture vertex 5 sits at body vertex 0, giving section 0 number 0; 3 at
  // vertex 1, section 0 number 1; 0 at vertex 4, section 1 number 0. Face 1 meets 5 and 0 again,
  // which adds nothing, then 1 at vertex 3, section 1 number 1.
  const std::uint32_t expected[4] = {MakeVertexCode(0, 0), MakeVertexCode(0, 1), MakeVertexCode(1, 0),
                                     MakeVertexCode(1, 1)};
  const std::uint32_t texVertex[4] = {5, 3, 0, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(texture[i].code, expected[i]) << "texture vertex " << texVertex[i];
    ExpectSamePoint(texture[i].position, ToPoint(files.body.texCoords[texVertex[i]]), "texture vertex");
  }
  // Face 1 has texture vertices (5, 0, 1), which are entries 0, 2 and 3 of the expected codes.
  const Mirevo::StripMapTriangle second = mold->GetStrip(0)->GetTextureTriangle(1);
  EXPECT_EQ(second.code0, expected[0]);
  EXPECT_EQ(second.code1, expected[2]);
  EXPECT_EQ(second.code2, expected[3]);
  const Mirevo::StripTriangle first = mold->GetStrip(0)->GetTriangle(0);
  EXPECT_EQ(first.code0, MakeVertexCode(0, 0));
  EXPECT_EQ(first.code1, MakeVertexCode(0, 1));
  // Body vertex 4 is point 1 of section 1, although the texture vertex at that same corner is
  // number 0 there. The two numberings are independent and must not be exchanged.
  EXPECT_EQ(first.code2, MakeVertexCode(1, 1));
  EXPECT_EQ(first.edgeFlags[0] | first.edgeFlags[1] | first.edgeFlags[2], 0);
  EXPECT_EQ(first.subset, 0u);
  EXPECT_EQ(first.piece, 0u);
}

// ------------------------------------------------------------------------------------------------
// The sections file's edge cases.

struct ClosedCase {
  // The raw number written to the file, so that values other than 0 and 1 can be tried.
  std::int64_t flag;
  bool closed;
};

class ClosedFlag : public MoldLoading, public ::testing::WithParamInterface<ClosedCase> {};

// A flag of 2 does not refuse the folder: the load succeeds and the curves stay open. The flag is
// compared with one, not tested for being nonzero.
TEST_P(ClosedFlag, OnlyOneClosesTheCurves) {
  MoldFiles::Mold files = SmallTorso();
  files.closedFlag = GetParam().flag;
  ASSERT_TRUE(Load(Write(files)));
  for (std::uint16_t s = 0; s < mold->GetNumSections(); ++s) {
    EXPECT_EQ(mold->GetSection(s)->GetSectionLine()->IsClosed(), GetParam().closed) << s;
  }
}

// The flag becomes part of the test name, and gtest accepts only letters, digits and underscores
// there, so a negative flag would need another way of naming.
INSTANTIATE_TEST_SUITE_P(Flags, ClosedFlag,
                         ::testing::Values(ClosedCase{0, false}, ClosedCase{1, true}, ClosedCase{2, false}),
                         [](const auto& info) { return "Flag" + std::to_string(info.param.flag); });

TEST_F(MoldLoading, ASectionOfNoPointsIsStillASectionWithItsLine) {
  MoldFiles::Mold files = SmallTorso();
  // The vector type is spelled out because a bare {} would select the initializer-list overload of
  // insert and add no section at all.
  files.sections.insert(files.sections.begin() + 4, std::vector<std::uint32_t>{});
  // The empty section at index 4 pushes the arms to sections 5, 6 and 7, 8, so both run starts
  // move up by one.
  files.groups[0].b = 5;
  files.groups[0].c = 7;
  ASSERT_TRUE(Load(Write(files)));
  ASSERT_EQ(mold->GetNumSections(), 9u);
  EXPECT_EQ(mold->GetSection(4)->GetNumPoints(), 0);
  EXPECT_EQ(mold->GetSection(4)->GetSectionLine()->GetNumPoints(), 0u);
  EXPECT_THAT(SectionStrips(4), IsEmpty());
  // The sections after it keep their file positions, in their codes too.
  EXPECT_THAT(SectionStrips(5), ElementsAre(3));
  EXPECT_EQ(CodeSection(StripVertices(*mold, 3).front().code), 5);
  EXPECT_EQ(mold->GetSymmetricSection(5), 7);
}

// Vertex codes are assigned in file order and a later section overwrites an earlier one. Ring 3
// already has points 0 to 3, so the shared vertex becomes its point 4, and the code for section 1
// point 2 disappears from the strip.
TEST_F(MoldLoading, AVertexListedByTwoSectionsTakesTheLaterOnesCode) {
  MoldFiles::Mold files = SmallTorso();
  const std::uint32_t shared = files.sections[1][2];
  files.sections[3].push_back(shared);  // point 4 of section 3
  ASSERT_TRUE(Load(Write(files)));
  std::set<std::uint32_t> codes;
  for (const Mirevo::StripVertex& vertex : StripVertices(*mold, 0)) codes.insert(vertex.code);
  EXPECT_EQ(codes.count(MakeVertexCode(3, 4)), 1u);
  EXPECT_EQ(codes.count(MakeVertexCode(1, 2)), 0u);
  EXPECT_THAT(SectionStrips(3), ElementsAre(0, 1, 2)) << "strips 0 and 1 use the vertex, now on section 3";
}

TEST_F(MoldLoading, WithoutPairGroupsEverySectionIsInOnePartAndHasNoMirror) {
  MoldFiles::Mold files = SmallTorso();
  files.groups.clear();
  ASSERT_TRUE(Load(Write(files)));
  // Needs at least one section: with none, the subtraction would wrap to 65535.
  const std::uint16_t last = static_cast<std::uint16_t>(mold->GetNumSections() - 1);
  for (std::uint16_t s = 0; s < last; ++s) EXPECT_EQ(mold->GetNextSection(s), s + 1);
  for (std::uint16_t s = 1; s <= last; ++s) EXPECT_EQ(mold->GetPreviousSection(s), s - 1);
  // The neighbour queries answer -1 for no section, but the mirror query answers 0xFFFF, so the
  // two results need different checks.
  EXPECT_EQ(mold->GetNextSection(last), -1);
  EXPECT_EQ(mold->GetPreviousSection(0), -1);
  for (std::uint16_t s = 0; s <= last; ++s) EXPECT_EQ(mold->GetSymmetricSection(s), 0xFFFF);
}

// Group g makes its runs parts 2g + 1 and 2g + 2: the torso (part 0) and the arms are parts apart.
TEST_F(MoldLoading, PairGroupsMirrorTheirRunsAndMakeThemParts) {
  MoldFiles::Mold files = SmallTorso();
  // With zero pairs the run start 60000 is accepted, though it is far past the last section. The
  // group still takes index 0 and with it parts 1 and 2, so "Arms" becomes group 1 with parts 3
  // and 4.
  files.groups.insert(files.groups.begin(), MoldFiles::PairGroup{"Nothing", 0, 1, 60000});
  ASSERT_TRUE(Load(Write(files)));
  // Pair i joins section b + i with c + i in both directions: with a = 2, b = 4 and c = 6 that is
  // 4 with 6 and 5 with 7.
  EXPECT_EQ(mold->GetSymmetricSection(4), 6);
  EXPECT_EQ(mold->GetSymmetricSection(5), 7);
  EXPECT_EQ(mold->GetSymmetricSection(6), 4);
  EXPECT_EQ(mold->GetSymmetricSection(7), 5);
  EXPECT_EQ(mold->GetSymmetricSection(1), 0xFFFF) << "a group of no pairs changes nothing";
  EXPECT_EQ(mold->GetNextSection(2), 3);
  // Section 4 follows in the file but belongs to another part, and the walk to the next or
  // previous section stops at a part's edge.
  EXPECT_EQ(mold->GetNextSection(3), -1);
  EXPECT_EQ(mold->GetPreviousSection(4), -1);
  EXPECT_EQ(mold->GetNextSection(4), 5);
  EXPECT_EQ(mold->GetNextSection(5), -1);
  EXPECT_EQ(mold->GetPreviousSection(7), 6);
  EXPECT_EQ(mold->GetPreviousSection(6), -1);
}

// ------------------------------------------------------------------------------------------------
// The strips file's edge cases.

TEST_F(MoldLoading, AnEmptyStripsFileGivesSectionsAndNoStrips) {
  // An empty file is a valid list of no strips, so the load answers true; a missing file answers
  // false.
  const std::string prefix = Write(SmallTorso());
  Overwrite(prefix + "Strips.txt", "");
  EXPECT_TRUE(Load(prefix));
  EXPECT_EQ(mold->GetNumSections(), 8u);
  EXPECT_EQ(mold->GetNumStrips(), 0u);
  EXPECT_THAT(SectionStrips(1), IsEmpty());
}

TEST_F(MoldLoading, AStripOfNoFacesIsEmptyAndStillTakesTheNextIndex) {
  MoldFiles::Mold files = SmallTorso();
  files.strips.insert(files.strips.begin() + 1, std::vector<std::uint32_t>{});
  ASSERT_TRUE(Load(Write(files)));
  ASSERT_EQ(mold->GetNumStrips(), 6u);
  EXPECT_EQ(mold->GetStrip(1)->GetNumTriangles(), 0u);
  EXPECT_EQ(mold->GetStrip(1)->GetNumVertices(), 0u);
  EXPECT_EQ(mold->GetStrip(1)->GetStripId(), 1);
  EXPECT_EQ(mold->GetStrip(2)->GetStripId(), 2);
  // The empty strip at index 1 moves the former strip 1 to index 2, so ring 1 now lies between
  // strips 0 and 2.
  EXPECT_THAT(SectionStrips(1), ElementsAre(0, 2));
}

// False does not always mean an empty mold. Here the sections and their pairs stay usable and
// nothing is logged, whereas a damaged strips file clears the mold and logs one line.
TEST_F(MoldLoading, AMissingStripsFileKeepsTheSectionsAndAnswersFalseUnlogged) {
  const std::string prefix = Write(SmallTorso());
  Remove(prefix + "Strips.txt");
  EXPECT_FALSE(Load(prefix));
  EXPECT_EQ(mold->GetNumSections(), 8u);
  EXPECT_EQ(mold->GetNumStrips(), 0u);
  EXPECT_EQ(mold->GetSymmetricSection(4), 6);
  EXPECT_THAT(MoldErrors(), IsEmpty());
}

TEST_F(MoldLoading, AMissingSectionsFileChangesNothingButTheNamesAndAnswersFalseUnlogged) {
  ASSERT_TRUE(Load(Write(SmallTorso())));
  // This folder would give 3 + 4 = 7 sections and 2 + 2 = 4 strips, so the counts of 8 and 5 below
  // can only come from the first load.
  const std::string other = Write(MoldFiles::MakeTorsoMold({3, 5, 2, 3}), "Other");
  Remove(other + "Secciones.txt");
  EXPECT_FALSE(Load(other));
  EXPECT_EQ(mold->GetNumSections(), 8u);
  EXPECT_EQ(mold->GetNumStrips(), 5u);
  EXPECT_STREQ(mold->GetMoldName(), "Other");
  EXPECT_THAT(MoldErrors(), IsEmpty());
}

// ------------------------------------------------------------------------------------------------
// A second load, and the names.

TEST_F(MoldLoading, ASecondLoadRebuildsEverythingFromTheNewFolder) {
  ASSERT_TRUE(Load(Write(SmallTorso())));
  mold->SetSectionChanged(2, true);
  // Copied by value, because the box is compared after the second load and a kept pointer could
  // show the new box on both sides.
  const Math::CAABBox first = *mold->GetBoundingBox();

  // Three torso rings of five points and three rings of four for each arm: 3 + 6 = 9 sections and
  // 2 + 2 + 2 = 6 strips. The counts differ from the first mold's, so leftovers would show.
  MoldFiles::Mold files = MoldFiles::MakeTorsoMold({3, 5, 3, 4});
  files.groups.clear();
  ASSERT_TRUE(Load(Write(files, "Second")));

  EXPECT_EQ(mold->GetNumSections(), 9u);
  EXPECT_EQ(mold->GetNumStrips(), 6u);
  EXPECT_EQ(mold->GetSection(0)->GetNumPoints(), 5);
  EXPECT_EQ(mold->GetSymmetricSection(4), 0xFFFF);
  EXPECT_EQ(mold->GetNextSection(2), 3) << "no groups: one part";
  EXPECT_THAT(SectionStrips(3), ElementsAre(2));
  EXPECT_FALSE(mold->IsSectionChanged(2));
  // Section 8 did not exist in the first mold, so the changed marks must cover the new section
  // count as well as being cleared.
  EXPECT_FALSE(mold->IsSectionChanged(8));
  for (std::uint16_t k = 0; k < mold->GetNumStrips(); ++k) {
    ExpectCodesNameSectionPoints(*mold, StripVertices(*mold, k), "strip " + std::to_string(k));
  }
  EXPECT_STREQ(mold->GetMoldName(), "Second");
  EXPECT_STREQ(mold->GetFolder(), "Molds/Second/");
  EXPECT_NE(*mold->GetBoundingBox(), first) << "the curves are the new ones";
}

TEST_F(MoldLoading, ChangedBitsAreOnePerSectionAndClearTogether) {
  ASSERT_TRUE(Load(Write(SmallTorso())));
  mold->SetSectionChanged(0, true);
  mold->SetSectionChanged(7, true);
  // Clearing the last section's mark must leave the others as they are; section 3 is marked only
  // afterwards, so 0 tests what was set before the clearing and 3 what is set after it.
  mold->SetSectionChanged(7, false);
  mold->SetSectionChanged(3, true);
  EXPECT_TRUE(mold->IsSectionChanged(0));
  EXPECT_TRUE(mold->IsSectionChanged(3));
  EXPECT_FALSE(mold->IsSectionChanged(7));
  mold->ClearChangedSections();
  for (std::uint16_t s = 0; s < 8; ++s) EXPECT_FALSE(mold->IsSectionChanged(s)) << s;
}

TEST_F(MoldLoading, TheFolderAndNameComeFromThePathEvenWhenTheLoadFails) {
  ASSERT_TRUE(Load(Write(SmallTorso())));
  EXPECT_STREQ(mold->GetFolder(), "Molds/Small/");
  EXPECT_STREQ(mold->GetMoldName(), "Small");
  // No such folder was written. The names are taken from the path before the outcome is known, so
  // they no longer describe the sections still held from the earlier load.
  EXPECT_FALSE(mold->Load("Molds/None/Gone"));
  EXPECT_STREQ(mold->GetFolder(), "Molds/None/");
  EXPECT_STREQ(mold->GetMoldName(), "Gone");
}

struct PathCase {
  const char* path;
  const char* folder;
  const char* name;
};

// Splitting a path needs neither a kernel nor a mold, so this fixture does not build on MoldTest.
class MoldPathSplit : public ::testing::TestWithParam<PathCase> {};

TEST_P(MoldPathSplit, KeepsTheFolderWithItsSeparatorAndTheNameWithoutExtensionOrDrive) {
  const Mirevo::MoldPathParts parts = Mirevo::SplitMoldPath(GetParam().path);
  EXPECT_EQ(parts.folder, GetParam().folder);
  EXPECT_EQ(parts.name, GetParam().name);
}

// The split is at the last separator of either kind, and the separators stay as written:
// "Molds\Mixed/Name.v2" gives "Molds\Mixed/" and "Name". The drive "C:" is dropped from the
// folder, and a path ending in a separator has an empty name.
INSTANTIATE_TEST_SUITE_P(Paths, MoldPathSplit,
                         ::testing::Values(PathCase{"Dat/Molds/Torso/Torso", "Dat/Molds/Torso/", "Torso"},
                                           PathCase{"C:\\Molds\\Torso\\Torso", "\\Molds\\Torso\\", "Torso"},
                                           PathCase{"Molds\\Mixed/Name.v2", "Molds\\Mixed/", "Name"},
                                           PathCase{"Torso", "", "Torso"}, PathCase{"Molds/", "Molds/", ""},
                                           PathCase{"", "", ""}));

}  // namespace
