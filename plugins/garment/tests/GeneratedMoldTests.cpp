// The mold the build generates into the run tree, "Dat/Molds/Torso/Torso", as the program reads it:
// a torso of 16 rings of 32 points (sections 0 to 15, in planes y = const) and two arms of 8 rings
// of 16 points (16 to 23 the left, 24 to 31 the right) mirrored by one pair group.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "Math/PointOps.h"
#include "MoldFixture.h"

namespace {

using namespace GarmentTesting;
using Math::CPoint3f;
using Mirevo::CodePoint;
using Mirevo::CodeSection;

class GeneratedMold : public MoldTest {
protected:
  void SetUp() override {
    MoldTest::SetUp();
    ASSERT_TRUE(mold->Load("Dat/Molds/Torso/Torso"));
    ASSERT_THAT(MoldErrors(), ::testing::IsEmpty());
  }
};

TEST_F(GeneratedMold, HasItsSectionsStripsAndTriangles) {
  EXPECT_EQ(mold->GetNumSections(), 32u);
  ASSERT_EQ(mold->GetNumStrips(), 29u);
  ULong triangles = 0;
  for (std::uint16_t k = 0; k < 29; ++k) triangles += mold->GetStrip(k)->GetNumTriangles();
  EXPECT_EQ(triangles, 1408u);
  for (std::uint16_t s = 0; s < 32; ++s) {
    EXPECT_EQ(mold->GetSection(s)->GetNumPoints(), s < 16 ? 32 : 16) << s;
    EXPECT_TRUE(mold->GetSection(s)->GetSectionLine()->IsClosed()) << s;
  }
  EXPECT_STREQ(mold->GetFolder(), "Dat/Molds/Torso/");
  EXPECT_STREQ(mold->GetMoldName(), "Torso");
}

TEST_F(GeneratedMold, EachStripVertexCodeNamesASectionPointAtItsPosition) {
  for (std::uint16_t k = 0; k < mold->GetNumStrips(); ++k) {
    Mirevo::IStrip& strip = *mold->GetStrip(k);
    ASSERT_GT(strip.GetNumVertices(), 0u);
    for (std::uint16_t i = 0; i < strip.GetNumVertices(); ++i) {
      const std::uint32_t code = strip.GetVertexCode(i);
      ASSERT_LT(CodeSection(code), 32) << "strip " << k;
      Varnoth::AutoPtr<Mirevo::ISection> section = mold->GetSection(CodeSection(code));
      ASSERT_LT(CodePoint(code), section->GetNumPoints());
      CPoint3f point;
      section->GetPoint(point, CodePoint(code));
      EXPECT_EQ(strip.GetVertexPosition(i), point) << "strip " << k << " vertex " << i;
    }
  }
}

// The arms mirror each other section by section, and each tube is a part of its own.
TEST_F(GeneratedMold, TheArmsMirrorEachOtherAndAreTwoParts) {
  for (std::uint16_t m = 0; m < 8; ++m) {
    EXPECT_EQ(mold->GetSymmetricSection(16 + m), 24 + m);
    EXPECT_EQ(mold->GetSymmetricSection(24 + m), 16 + m);
    CPoint3f left, right;
    mold->GetSection(16 + m)->GetPoint(left, 0);
    mold->GetSection(24 + m)->GetPoint(right, 0);
    EXPECT_FLOAT_EQ(left.x, -right.x) << m;
  }
  for (std::uint16_t s = 0; s < 16; ++s) EXPECT_EQ(mold->GetSymmetricSection(s), 0xFFFF) << s;
  EXPECT_EQ(mold->GetNextSection(14), 15);
  EXPECT_EQ(mold->GetNextSection(15), -1);
  EXPECT_EQ(mold->GetPreviousSection(16), -1);
  EXPECT_EQ(mold->GetNextSection(23), -1);
  EXPECT_EQ(mold->GetPreviousSection(24), -1);
  EXPECT_EQ(mold->GetNextSection(30), 31);
  EXPECT_EQ(mold->GetNextSection(31), -1);
}

TEST_F(GeneratedMold, TorsoSectionsFaceUp) {
  for (std::uint16_t s = 0; s < 16; ++s) {
    const CPoint3f normal = mold->GetSection(s)->GetNormal();
    EXPECT_NEAR(normal.x, 0.0f, 1e-5f) << s;
    EXPECT_NEAR(normal.y, 1.0f, 1e-5f) << s;
    EXPECT_NEAR(normal.z, 0.0f, 1e-5f) << s;
  }
}

// Each tube is one texture island with one seam: a ring's points and the seam's second column.
TEST_F(GeneratedMold, EachRingNumbersItsTextureVerticesFromZeroWithTheSeamOnce) {
  std::vector<std::set<std::uint16_t>> positions(32);
  for (std::uint16_t k = 0; k < mold->GetNumStrips(); ++k) {
    Mirevo::IStrip& strip = *mold->GetStrip(k);
    for (std::uint16_t i = 0; i < strip.GetNumTextureVertices(); ++i) {
      const std::uint32_t code = strip.GetTextureVertexCode(i);
      positions[CodeSection(code)].insert(CodePoint(code));
    }
  }
  for (std::uint16_t s = 0; s < 32; ++s) {
    const std::size_t columns = (s < 16 ? 32u : 16u) + 1u;
    ASSERT_EQ(positions[s].size(), columns) << s;
    EXPECT_EQ(*positions[s].rbegin(), columns - 1) << s;
  }
}

}  // namespace
