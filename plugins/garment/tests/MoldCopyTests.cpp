// The mold copy and the rebuild of its strips, over the generated mold and small folders: the copy's
// sections are its own and equal to the source's, its strips are the source's very objects, and
// rebuilding them on the copy shows the copy's section edits through the source.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MoldFixture.h"
#include "StripFixtures.h"
#include "strips/StripSnapshot.h"

namespace {

using namespace GarmentTesting;
using Math::CPoint3f;
using Mirevo::CodePoint;
using Mirevo::CodeSection;
using Mirevo::IMold;
using Mirevo::IStrip;
using Mirevo::MakeVertexCode;
using Mirevo::StripGeometry;
using u16 = std::uint16_t;

// A code's point: the section point that it names.
CPoint3f NamedPoint(IMold& mold, std::uint32_t code) {
  CPoint3f point;
  mold.GetSection(CodeSection(code))->GetPoint(point, CodePoint(code));
  return point;
}

std::vector<u16> SectionStripsOf(IMold& mold, u16 section) {
  std::vector<u16> strips;
  for (ULong j = 0; j < mold.GetNumSectionStrips(section); ++j) strips.push_back(mold.GetSectionStrip(section, j));
  return strips;
}

bool Touches(IMold& mold, u16 section, u16 strip) {
  const std::vector<u16> strips = SectionStripsOf(mold, section);
  return std::find(strips.begin(), strips.end(), strip) != strips.end();
}

// The strip's lists but for its vertex positions, which follow the sections.
void ExpectSameShape(IStrip& strip, const StripGeometry& expected, const std::string& where) {
  const StripGeometry actual = Mirevo::TakeStripGeometry(strip);
  EXPECT_EQ(actual.codes, expected.codes) << where;
  EXPECT_EQ(Words(actual.triangles), Words(expected.triangles)) << where;
  EXPECT_EQ(actual.textureCodes, expected.textureCodes) << where;
  EXPECT_EQ(actual.texturePositions, expected.texturePositions) << where;
  EXPECT_EQ(Words(actual.textureTriangles), Words(expected.textureTriangles)) << where;
}

// Every vertex of every strip on the point its code names on the mold's sections.
void ExpectStripsOnSections(IMold& strips, IMold& sections) {
  for (u16 k = 0; k < strips.GetNumStrips(); ++k) {
    IStrip& strip = *strips.GetStrip(k);
    for (u16 j = 0; j < strip.GetNumVertices(); ++j) {
      EXPECT_EQ(strip.GetVertexPosition(j), NamedPoint(sections, strip.GetVertexCode(j))) << "strip " << k << " vertex " << j;
    }
  }
}

// Release answers the count left.
Long References(ICommon& object) {
  object.AddReference();
  return object.Release();
}

// ==== The molds of the table ====

struct MoldCase {
  const char* name;
  bool generated;           // the run tree's mold, else a small folder written by the test
  std::int64_t closedFlag;  // of the small folder
  bool pairGroups;          // of the small folder
};

void PrintTo(const MoldCase& c, std::ostream* out) { *out << c.name; }

const MoldCase kMolds[] = {
    {"Generated", true, 1, true},
    {"SmallTorso", false, 1, true},
    {"OpenCurves", false, 0, true},
    {"NoPairGroups", false, 1, false},
};

class MoldCopy : public MoldTest, public ::testing::WithParamInterface<MoldCase> {
protected:
  void SetUp() override {
    MoldTest::SetUp();
    ASSERT_TRUE(Load(SourcePrefix()));
    copy = NewMold();
  }
  void TearDown() override {
    copy = nullptr;
    MoldTest::TearDown();
  }

  std::string SourcePrefix() {
    if (GetParam().generated) return "Dat/Molds/Torso/Torso";
    MoldFiles::Mold files = SmallTorso();
    files.closedFlag = GetParam().closedFlag;
    if (!GetParam().pairGroups) files.groups.clear();
    return Write(files);
  }

  // A loaded mold's sections are on, and so are its copy's.
  void CopyAndSwitchOn() { copy->CopyFrom(mold.Get()); }

  // A section and point in the middle of the torso, and the strips of the section.
  u16 MiddleSection() { return static_cast<u16>(GetParam().generated ? 10 : 2); }

  AutoPtr<IMold> copy;
};

TEST_P(MoldCopy, HasSectionsOfItsOwnEqualToTheSourcesAndTheSourcesVeryStrips) {
  copy->CopyFrom(mold.Get());
  ASSERT_EQ(copy->GetNumSections(), mold->GetNumSections());
  for (u16 s = 0; s < mold->GetNumSections(); ++s) {
    const std::string where = "section " + std::to_string(s);
    AutoPtr<Mirevo::ISection> original = mold->GetSection(s), copied = copy->GetSection(s);
    EXPECT_NE(copied.Get(), original.Get()) << where;
    EXPECT_NE(copied->GetSectionLine().Get(), original->GetSectionLine().Get()) << where;
    EXPECT_EQ(copied->GetSectionLine()->IsClosed(), GetParam().closedFlag == 1) << where;
    ASSERT_EQ(copied->GetNumPoints(), original->GetNumPoints()) << where;
    for (u16 j = 0; j < original->GetNumPoints(); ++j) {
      CPoint3f point, copiedPoint, offset, copiedOffset;
      original->GetPoint(point, j);
      copied->GetPoint(copiedPoint, j);
      original->GetPointDirection(offset, j);
      copied->GetPointDirection(copiedOffset, j);
      EXPECT_EQ(copiedPoint, point) << where << " point " << j;
      EXPECT_EQ(copiedOffset, offset) << where << " point " << j;
      EXPECT_EQ(copied->GetBasePosition(j), original->GetBasePosition(j)) << where << " point " << j;
    }
    EXPECT_TRUE(copied->GetState()) << where;
    EXPECT_EQ(copy->GetSymmetricSection(s), mold->GetSymmetricSection(s)) << where;
    EXPECT_EQ(copy->GetNextSection(s), mold->GetNextSection(s)) << where;
    EXPECT_EQ(copy->GetPreviousSection(s), mold->GetPreviousSection(s)) << where;
    EXPECT_EQ(SectionStripsOf(*copy, s), SectionStripsOf(*mold, s)) << where;
    EXPECT_FALSE(copy->IsSectionChanged(s)) << where;
  }
  ASSERT_EQ(copy->GetNumStrips(), mold->GetNumStrips());
  for (u16 k = 0; k < mold->GetNumStrips(); ++k) EXPECT_EQ(copy->GetStrip(k), mold->GetStrip(k)) << "strip " << k;
}

// A section switched off on the source stays off on the copy, so the copy's first rebuild empties
// only the strips on it.
TEST_P(MoldCopy, CarriesTheSourcesSwitchedOffSectionsIntoItsFirstRebuild) {
  const u16 off = MiddleSection();
  mold->GetSection(off)->SetState(false);
  copy->CopyFrom(mold.Get());
  copy->RebuildStrips();
  for (u16 s = 0; s < copy->GetNumSections(); ++s) EXPECT_EQ(copy->GetSection(s)->GetState(), s != off) << "section " << s;
  for (u16 k = 0; k < copy->GetNumStrips(); ++k) {
    EXPECT_EQ(copy->GetStrip(k)->GetNumTriangles() == 0, Touches(*copy, off, k)) << "strip " << k;
  }
}

// The first copy's strips are let go: each strip is held once by the source and once by the copy.
TEST_P(MoldCopy, CopyingTwiceListsEachStripOnce) {
  copy->CopyFrom(mold.Get());
  copy->CopyFrom(mold.Get());
  ASSERT_EQ(copy->GetNumStrips(), mold->GetNumStrips());
  for (u16 k = 0; k < mold->GetNumStrips(); ++k) EXPECT_EQ(References(*mold->GetStrip(k)), 2) << "strip " << k;
  for (u16 s = 0; s < mold->GetNumSections(); ++s) {
    EXPECT_EQ(SectionStripsOf(*copy, s), SectionStripsOf(*mold, s)) << "section " << s;
  }
}

TEST_P(MoldCopy, APointMovedOnTheCopyMovesTheStripVerticesCodedOnItSeenThroughTheSource) {
  CopyAndSwitchOn();
  const u16 section = MiddleSection(), point = 1;
  CPoint3f before;
  mold->GetSection(section)->GetPoint(before, point);
  const CPoint3f moved{before.x + 3, before.y - 2, before.z + 1};
  copy->GetSection(section)->SetPoint(point, moved.x, moved.y, moved.z);
  copy->RebuildStrips();

  CPoint3f source;
  mold->GetSection(section)->GetPoint(source, point);
  EXPECT_EQ(source, before) << "the source's section keeps its point";
  int seen = 0;
  for (u16 k = 0; k < mold->GetNumStrips(); ++k) {
    IStrip& strip = *mold->GetStrip(k);
    for (u16 j = 0; j < strip.GetNumVertices(); ++j) {
      const std::uint32_t code = strip.GetVertexCode(j);
      const bool onMoved = code == MakeVertexCode(section, point);
      seen += onMoved ? 1 : 0;
      EXPECT_EQ(strip.GetVertexPosition(j), onMoved ? moved : NamedPoint(*mold, code)) << "strip " << k << " vertex " << j;
    }
  }
  EXPECT_EQ(seen, 2) << "the point lies on the strips on both sides of its section";
}

// Off empties the strips on the section; on again brings them back whole at the points the
// sections have then.
TEST_P(MoldCopy, ASectionSwitchedOffEmptiesItsStripsAndBackOnRestoresThemAtTheCurrentPoints) {
  CopyAndSwitchOn();
  std::vector<StripGeometry> before;
  for (u16 k = 0; k < mold->GetNumStrips(); ++k) before.push_back(Mirevo::TakeStripGeometry(*mold->GetStrip(k)));
  const u16 off = MiddleSection();
  copy->GetSection(off)->SetState(false);
  copy->RebuildStrips();
  for (u16 k = 0; k < copy->GetNumStrips(); ++k) {
    IStrip& strip = *copy->GetStrip(k);
    const bool touches = Touches(*copy, off, k);
    EXPECT_EQ(strip.IsVisible(), !touches) << "strip " << k;
    EXPECT_EQ(strip.GetNumVertices() == 0 && strip.GetNumTriangles() == 0, touches) << "strip " << k;
  }

  CPoint3f point;
  copy->GetSection(off)->GetPoint(point, 0);
  copy->GetSection(off)->SetPoint(0, point.x, point.y + 5, point.z);
  copy->GetSection(static_cast<u16>(off + 1))->SetPoint(0, point.x, point.y + 9, point.z);
  copy->GetSection(off)->SetState(true);
  copy->RebuildStrips();
  for (u16 k = 0; k < copy->GetNumStrips(); ++k) {
    EXPECT_TRUE(copy->GetStrip(k)->IsVisible()) << "strip " << k;
    ExpectSameShape(*copy->GetStrip(k), before[k], "strip " + std::to_string(k));
  }
  ExpectStripsOnSections(*mold, *copy);
}

TEST_P(MoldCopy, ARebuildWithoutChangedBitsStillRefreshesEveryEnabledStrip) {
  CopyAndSwitchOn();
  for (u16 s = 0; s < copy->GetNumSections(); ++s) {
    AutoPtr<Mirevo::ISection> section = copy->GetSection(s);
    for (u16 j = 0; j < section->GetNumPoints(); ++j) {
      CPoint3f point;
      section->GetPoint(point, j);
      section->SetPoint(j, point.x * 1.5f, point.y + s, point.z - j);
    }
  }
  copy->RebuildStrips();
  ExpectStripsOnSections(*mold, *copy);
  for (u16 k = 0; k < mold->GetNumStrips(); ++k) EXPECT_FALSE(mold->GetStrip(k)->IsChanged()) << "strip " << k;
}

// The incremental rebuild moves the strips on changed sections only; the others keep the positions
// the last rebuild gave them, even where a section moved without being marked.
TEST_P(MoldCopy, AChangedOnlyRebuildMovesJustTheStripsOnChangedSections) {
  CopyAndSwitchOn();
  const u16 changed = MiddleSection(), unmarked = 0;
  for (const u16 s : {changed, unmarked}) {
    CPoint3f point;
    copy->GetSection(s)->GetPoint(point, 0);
    copy->GetSection(s)->SetPoint(0, point.x, point.y + 3, point.z);
  }
  std::vector<StripGeometry> before;
  for (u16 k = 0; k < copy->GetNumStrips(); ++k) before.push_back(Mirevo::TakeStripGeometry(*copy->GetStrip(k)));
  copy->SetSectionChanged(changed, true);
  copy->RebuildChangedStrips();
  for (u16 k = 0; k < copy->GetNumStrips(); ++k) {
    IStrip& strip = *copy->GetStrip(k);
    EXPECT_EQ(strip.IsChanged(), Touches(*copy, changed, k)) << "strip " << k;
    if (Touches(*copy, changed, k)) {
      for (u16 j = 0; j < strip.GetNumVertices(); ++j) {
        EXPECT_EQ(strip.GetVertexPosition(j), NamedPoint(*copy, strip.GetVertexCode(j))) << "strip " << k << " vertex " << j;
      }
    } else {
      EXPECT_EQ(Mirevo::TakeStripGeometry(strip).positions, before[k].positions) << "strip " << k;
    }
  }
  copy->RebuildStrips();
  ExpectStripsOnSections(*mold, *copy);
}

// Whatever the cutter did to it, a cut strip comes back as it was copied, and stays cut.
TEST_P(MoldCopy, ACutStripIsRestoredWhole) {
  CopyAndSwitchOn();
  const u16 k = 1;
  IStrip& strip = *copy->GetStrip(k);
  const StripGeometry before = Mirevo::TakeStripGeometry(strip);
  strip.SetCut(true);
  strip.RemoveTriangle(0);
  strip.AddVertex((40u << 15) | k, CPoint3f{1, 2, 3});
  strip.SetNumTextureVertices(1);
  copy->RebuildStrips();
  EXPECT_TRUE(strip.IsCut());
  ExpectSameShape(strip, before, "the cut strip");
  ExpectStripsOnSections(*mold, *copy);
}

// The flag a strip had before the rebuild counts for nothing.
TEST_P(MoldCopy, TheChangedFlagMarksExactlyTheEnabledStripsTouchingAChangedSection) {
  CopyAndSwitchOn();
  const u16 middle = MiddleSection();
  const u16 last = static_cast<u16>(copy->GetNumSections() - 1);
  copy->GetStrip(0)->SetChanged(true);
  copy->SetSectionChanged(middle, true);
  copy->SetSectionChanged(last, true);
  copy->GetSection(last)->SetState(false);  // changed, but off
  copy->RebuildStrips();
  for (u16 k = 0; k < copy->GetNumStrips(); ++k) {
    IStrip& strip = *copy->GetStrip(k);
    EXPECT_EQ(strip.IsVisible(), !Touches(*copy, last, k)) << "strip " << k;
    if (strip.IsVisible()) {
      EXPECT_EQ(strip.IsChanged(), Touches(*copy, middle, k)) << "strip " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Molds, MoldCopy, ::testing::ValuesIn(kMolds),
                         [](const ::testing::TestParamInfo<MoldCase>& info) { return std::string(info.param.name); });

// ==== Codes the sections do not hold exactly ====

class MoldCopyCodes : public MoldTest {
protected:
  void SetUp() override {
    MoldTest::SetUp();
    ASSERT_TRUE(Load(Write(SmallTorso())));
    copy = NewMold();
  }
  void TearDown() override {
    copy = nullptr;
    MoldTest::TearDown();
  }

  // Vertex j of strip k given the code before the copy is made, so that its snapshot holds it.
  void Recode(u16 k, u16 j, std::uint32_t code) {
    IStrip& strip = *mold->GetStrip(k);
    strip.SetVertex(j, strip.GetVertexPosition(j), code);
  }
  // The first vertex of strip k on the section, and its point.
  u16 VertexOn(u16 k, u16 section) {
    IStrip& strip = *mold->GetStrip(k);
    for (u16 j = 0; j < strip.GetNumVertices(); ++j)
      if (CodeSection(strip.GetVertexCode(j)) == section) return j;
    ADD_FAILURE() << "strip " << k << " has no vertex on section " << section;
    return 0;
  }

  AutoPtr<IMold> copy;
};

// The small torso's rings have 4 points: a position past point 3 names none of them.
struct BetweenCase {
  const char* name;
  u16 point;
  std::uint32_t fraction;  // in 1/1024 of a point step
};

void PrintTo(const BetweenCase& c, std::ostream* out) { *out << c.name; }

const BetweenCase kBetween[] = {
    {"JustPastAPoint", 1, 1},
    {"Halfway", 1, 512},
    {"JustBeforeTheNext", 1, 1023},
    {"PastTheLastPoint", 3, 700},
};

class BetweenPoints : public MoldCopyCodes, public ::testing::WithParamInterface<BetweenCase> {};

// A position between two points snaps to the lower, also on a cut strip restored whole.
TEST_P(BetweenPoints, SnapDownToTheLowerPoint) {
  const BetweenCase& c = GetParam();
  const u16 section = 1;
  const std::uint32_t code = MakeVertexCode(section, c.point) + (c.fraction << 15);
  for (const u16 k : {u16(0), u16(1)}) Recode(k, VertexOn(k, section), code);
  copy->CopyFrom(mold.Get());
  copy->GetStrip(1)->SetCut(true);
  CPoint3f point;
  copy->GetSection(section)->GetPoint(point, c.point);
  copy->GetSection(section)->SetPoint(c.point, point.x + 4, point.y, point.z);
  copy->RebuildStrips();
  for (const u16 k : {u16(0), u16(1)}) {
    IStrip& strip = *mold->GetStrip(k);
    const u16 j = VertexOn(k, section);
    EXPECT_EQ(strip.GetVertexCode(j), code) << "strip " << k;
    EXPECT_EQ(strip.GetVertexPosition(j), (CPoint3f{point.x + 4, point.y, point.z})) << "strip " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, BetweenPoints, ::testing::ValuesIn(kBetween),
                         [](const ::testing::TestParamInfo<BetweenCase>& info) { return std::string(info.param.name); });

// A code naming a section past the mold's, or a point past its section's, moves nothing: the vertex
// keeps its place (a cut strip: its place when copied), every other vertex follows the sections.
TEST_F(MoldCopyCodes, AVertexWhoseCodeNamesNoSectionPointIsSkipped) {
  const u16 pastSections = VertexOn(0, 0), pastPoints = VertexOn(1, 2);
  const CPoint3f keptSection = mold->GetStrip(0)->GetVertexPosition(pastSections);
  const CPoint3f keptPoint = mold->GetStrip(1)->GetVertexPosition(pastPoints);
  Recode(0, pastSections, MakeVertexCode(0x7FFF, 0));
  Recode(1, pastPoints, MakeVertexCode(2, 40));
  copy->CopyFrom(mold.Get());
  for (u16 s = 0; s < mold->GetNumSections(); ++s) {
    EXPECT_EQ(SectionStripsOf(*copy, s), SectionStripsOf(*mold, s)) << "section " << s;
  }
  copy->GetStrip(1)->SetCut(true);
  for (u16 s = 0; s < copy->GetNumSections(); ++s) {
    AutoPtr<Mirevo::ISection> section = copy->GetSection(s);
    for (u16 j = 0; j < section->GetNumPoints(); ++j) {
      CPoint3f point;
      section->GetPoint(point, j);
      section->SetPoint(j, point.x, point.y + 1, point.z);
    }
  }
  mold->GetStrip(1)->SetVertexPosition(pastPoints, CPoint3f{7, 7, 7});
  copy->RebuildStrips();

  for (u16 k = 0; k < 2; ++k) {
    IStrip& strip = *mold->GetStrip(k);
    const u16 skipped = k == 0 ? pastSections : pastPoints;
    for (u16 j = 0; j < strip.GetNumVertices(); ++j) {
      const CPoint3f expected = j == skipped ? (k == 0 ? keptSection : keptPoint) : NamedPoint(*copy, strip.GetVertexCode(j));
      EXPECT_EQ(strip.GetVertexPosition(j), expected) << "strip " << k << " vertex " << j;
    }
  }
}

// Only a copy has snapshots: on the loaded mold a rebuild touches neither flags nor vertices.
TEST_F(MoldCopyCodes, ARebuildOfAMoldWithoutSnapshotsDoesNothing) {
  mold->GetSection(1)->SetState(false);
  mold->SetSectionChanged(2, true);
  mold->GetStrip(3)->SetVisible(false);
  mold->GetStrip(4)->SetCut(true);
  CPoint3f point;
  mold->GetSection(2)->GetPoint(point, 0);
  mold->GetSection(2)->SetPoint(0, point.x + 1, point.y, point.z);
  std::vector<StripGeometry> before;
  for (u16 k = 0; k < mold->GetNumStrips(); ++k) before.push_back(Mirevo::TakeStripGeometry(*mold->GetStrip(k)));

  mold->RebuildStrips();
  for (u16 k = 0; k < mold->GetNumStrips(); ++k) {
    IStrip& strip = *mold->GetStrip(k);
    const std::string where = "strip " + std::to_string(k);
    ExpectSameShape(strip, before[k], where);
    EXPECT_EQ(Mirevo::TakeStripGeometry(strip).positions, before[k].positions) << where;
    EXPECT_EQ(strip.IsVisible(), k != 3) << where;
    EXPECT_FALSE(strip.IsChanged()) << where;
  }
}

}  // namespace
