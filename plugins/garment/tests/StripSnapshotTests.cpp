// A strip taken into a snapshot and written back, through the strip's interface as the modifiers
// and undo actions do: every list, the texture lists included, and the changed flag as the caller
// asks.
#include <string>

#include "GarmentKernel.h"
#include "StripFixtures.h"
#include "strips/StripSnapshot.h"

namespace {

using namespace GarmentTesting;
using Mirevo::ChangedFlag;
using Mirevo::IStrip;
using Mirevo::StripGeometry;

void ExpectSameLists(const StripGeometry& actual, const StripGeometry& expected) {
  EXPECT_EQ(actual.positions, expected.positions);
  EXPECT_EQ(actual.codes, expected.codes);
  EXPECT_EQ(Words(actual.triangles), Words(expected.triangles));
  EXPECT_EQ(actual.texturePositions, expected.texturePositions);
  EXPECT_EQ(actual.textureCodes, expected.textureCodes);
  EXPECT_EQ(Words(actual.textureTriangles), Words(expected.textureTriangles));
}

class StripSnapshotTest : public GarmentKernel {
protected:
  AutoPtr<IStrip> NewStrip() { return Make<IStrip>(kStripClass); }
};

TEST_F(StripSnapshotTest, ASnapshotHoldsEveryListAndTheChangedFlag) {
  for (bool changed : {true, false}) {
    SCOPED_TRACE(changed);
    StripGeometry sample = SampleStrip();
    sample.changed = changed;
    AutoPtr<IStrip> strip = NewStrip();
    FillStrip(*strip, sample);
    const StripGeometry taken = Mirevo::TakeStripGeometry(*strip);
    ExpectSameLists(taken, sample);
    EXPECT_EQ(taken.changed, changed);
  }
}

// Written over a strip holding something else (more of everything, other flags), the snapshot's
// lists replace the strip's; the changed flag is kept, taken from the snapshot or set, as asked;
// the other flags and the id stay. Taken again, the strip gives the same snapshot.
TEST_F(StripSnapshotTest, WritingBackReplacesEveryListAndTreatsTheChangedFlagAsAsked) {
  struct Case {
    std::string name;
    ChangedFlag flag;
    bool stripChanged, snapshotChanged, expected;
  };
  const Case cases[] = {
      {"kept", ChangedFlag::Kept, false, true, false},
      {"from a changed snapshot", ChangedFlag::FromSnapshot, false, true, true},
      {"from an unchanged snapshot", ChangedFlag::FromSnapshot, true, false, false},
      {"set, as an undo does", ChangedFlag::Set, false, false, true},
  };
  StripGeometry other = SampleStrip();
  other.positions.push_back({7, 7, 7});
  other.codes.push_back(Mirevo::MakeVertexCode(9, 9));
  other.triangles.push_back({1, 2, 3, {1, 1, 1}, 3, 3});
  other.textureTriangles.push_back({4, 5, 6, 99});
  other.texturePositions.push_back({0.9f, 0.9f, 0});
  other.textureCodes.push_back(8);
  other.triangles[0].subset = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StripGeometry snapshot = SampleStrip();
    snapshot.changed = c.snapshotChanged;
    other.changed = c.stripChanged;
    AutoPtr<IStrip> strip = NewStrip();
    FillStrip(*strip, other);
    strip->SetVisible(false);
    strip->SetCut(true);
    strip->SetStripId(6);
    Mirevo::WriteStripGeometry(*strip, snapshot, c.flag);
    const StripGeometry taken = Mirevo::TakeStripGeometry(*strip);
    ExpectSameLists(taken, snapshot);
    EXPECT_EQ(taken.changed, c.expected);
    EXPECT_FALSE(strip->IsVisible());
    EXPECT_TRUE(strip->IsCut());
    EXPECT_EQ(strip->GetStripId(), 6u);
  }
}

// Written into a fresh strip, a snapshot leaves the row counters where a copy leaves them: one past
// the highest row, and one texture row per texture vertex.
TEST_F(StripSnapshotTest, AFreshStripWrittenFromASnapshotCountsItsRowsAsACopy) {
  AutoPtr<IStrip> strip = NewStrip();
  const StripGeometry sample = SampleStrip();
  Mirevo::WriteStripGeometry(*strip, sample, ChangedFlag::FromSnapshot);
  EXPECT_EQ(strip->NewRow(), 1025u) << "section point 1 is row 1024";
  EXPECT_EQ(strip->NewTextureRow(), sample.texturePositions.size());
}

}  // namespace
