// The tools' notification records: each carries its own class id, and a copy holds its own
// references and lists, so a listener may keep it after the sender's record is gone.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "Mirevo/ToolNotificationInfos.h"

namespace {

using Varnoth::Math::CPoint3f;
using Varnoth::ULong;

// A curve that only knows its points and tells when it is destroyed.
class CTestLine final : public Varnoth::CObject<Varnoth::CBaseObject, Mirevo::I3DPolyline> {
public:
  // The flag belongs to the test, not to the line, so it can still be read once the line is gone.
  // It is held by reference and must outlive the line.
  explicit CTestLine(bool& destroyed) : m_destroyed(destroyed) {}
  ~CTestLine() override { m_destroyed = true; }
  const char* GetName() override { return "CTestLine"; }

  // Only the point list works here, through SetNumPoints, GetNumPoints, SetPoint, GetPoint and
  // AddPoint. The other setters do nothing and their getters answer fixed values.
  void SetNumSubdivisions(ULong) override {}
  ULong GetNumSubdivisions() override { return 1; }
  CPoint3f GetSegmentPoint(ULong, float) override { return {}; }
  CPoint3f GetCurvePoint(float) override { return {}; }
  void ReservedOperation(ULong, ULong, ULong) override {}
  float GetLength() override { return 0; }
  CPoint3f GetUniformPoint(float) override { return {}; }
  void Close() override {}
  bool IsClosed() override { return false; }
  void Update() override {}
  void SetNumPoints(ULong count) override { m_points.resize(count); }
  ULong GetNumPoints() override { return static_cast<ULong>(m_points.size()); }
  // at() throws for an index past the last point, so a wrong index fails the test instead of
  // touching memory outside the vector.
  void SetPoint(ULong index, const CPoint3f& point) override { m_points.at(index) = point; }
  CPoint3f GetPoint(ULong index) override { return m_points.at(index); }
  void AddPoint(const CPoint3f& point) override { m_points.push_back(point); }
  ULong InsertPoint(ULong, const CPoint3f&) override { return GetNumPoints(); }
  void DeletePoint(ULong) override {}
  void SetColor(ULong) override {}
  ULong GetColor() override { return 0; }
  void ClearSelection() override {}
  bool HasSegmentColors() override { return false; }
  void SetSegmentColors(bool) override {}
  void SetSegmentColor(ULong, ULong) override {}
  ULong GetSegmentColor(ULong) override { return 0; }
  void SetFlag(bool) override {}
  bool GetFlag() override { return false; }
  const char* GetEditionToolName() override { return ""; }
  void SetAuxValue(Varnoth::Long) override {}
  Varnoth::Long GetAuxValue() override { return 0; }

private:
  bool& m_destroyed;
  std::vector<CPoint3f> m_points;
};

TEST(ToolRecords, EachRecordCarriesItsOwnClassId) {
  // Each id is read from a fresh temporary, so it is what the default constructor leaves in
  // m_uiCID. Both arrays must name the classes in the same order, as they are compared by index.
  const ULong ids[] = {Mirevo::CLinesToolsNotificationInfo().m_uiCID, Mirevo::CLinesEditionToolsNotificationInfo().m_uiCID,
                       Mirevo::CLooseToolsNotificationInfo().m_uiCID, Mirevo::CLooseToolsUpdateNotificationInfo().m_uiCID,
                       Mirevo::CMoldToolsNotificationInfo().m_uiCID};
  const ULong statics[] = {Mirevo::CLinesToolsNotificationInfo::CID, Mirevo::CLinesEditionToolsNotificationInfo::CID,
                           Mirevo::CLooseToolsNotificationInfo::CID, Mirevo::CLooseToolsUpdateNotificationInfo::CID,
                           Mirevo::CMoldToolsNotificationInfo::CID};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ids[i], statics[i]) << i;
  // The set drops duplicates, so a size below 5 means that two record classes share an id, which
  // the comparison above cannot show.
  EXPECT_EQ(std::set<ULong>(std::begin(ids), std::end(ids)).size(), 5u);
}

TEST(ToolRecords, ACopiedLinesRecordKeepsItsCurvesAfterTheFirstIsGone) {
  bool destroyed = false;
  auto* line = new CTestLine(destroyed);  // the creator's reference
  line->AddPoint({1, 2, 3});
  auto first = std::make_unique<Mirevo::CLinesToolsNotificationInfo>();
  EXPECT_EQ(first->curve.Get(), nullptr);
  EXPECT_EQ(first->polyline.Get(), nullptr);
  EXPECT_TRUE(first->toolName.empty());
  // The same line goes into both fields, so the record holds two references beside the creator's
  // one, and its copy adds two more.
  first->curve = line;
  first->polyline = line;
  first->toolName = "3DPolyLineTool";

  auto copy = std::make_unique<Mirevo::CLinesToolsNotificationInfo>(*first);
  // With the first record and the creator's reference gone, only the copy can keep the line alive.
  first.reset();
  line->Release();
  // This is an ASSERT because the next checks call into the line through the copy, which must not
  // happen once the line is destroyed.
  ASSERT_FALSE(destroyed);
  EXPECT_EQ(copy->m_uiCID, Mirevo::CLinesToolsNotificationInfo::CID);
  EXPECT_EQ(copy->curve->GetPoint(0), (CPoint3f{1, 2, 3}));
  EXPECT_EQ(copy->polyline->GetNumPoints(), 1u);
  EXPECT_EQ(copy->toolName, "3DPolyLineTool");
  copy.reset();
  EXPECT_TRUE(destroyed);  // the copy held the last references
}

TEST(ToolRecords, ACopiedMoldRecordHoldsItsObject) {
  bool destroyed = false;
  auto* object = new CTestLine(destroyed);
  auto first = std::make_unique<Mirevo::CMoldToolsNotificationInfo>();
  EXPECT_EQ(first->object.Get(), nullptr);
  first->object = static_cast<Mirevo::I3DPolyline*>(object);
  first->text = "mold";
  // The creator lets go before the copy is made, so for a moment the first record alone keeps the
  // object alive.
  object->Release();
  Mirevo::CMoldToolsNotificationInfo copy(*first);
  first.reset();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(copy.text, "mold");
  // Emptying the field gives up the last reference while the record itself lives on, so the object
  // goes here and not at the end of the scope.
  copy.object = nullptr;
  EXPECT_TRUE(destroyed);
}

TEST(ToolRecords, CopiesOwnTheirLists) {
  Mirevo::CLinesEditionToolsNotificationInfo edition;
  edition.indices = {3, 1};
  Mirevo::CLinesEditionToolsNotificationInfo editionCopy(edition);
  // The source is emptied after the copy; a copy sharing its storage would now be empty too.
  edition.indices.clear();
  EXPECT_EQ(editionCopy.indices, (std::vector<std::uint32_t>{3, 1}));

  Mirevo::CMoldOffsetTable offsets{{0.5f}};
  Mirevo::CLooseToolsNotificationInfo loose;
  EXPECT_TRUE(loose.sections.empty());
  loose.sections = {4, 2};
  // The record keeps a plain pointer to a local table, which is declared before both records and
  // so outlives them.
  loose.offsets = &offsets;
  loose.count = 2;
  Mirevo::CLooseToolsNotificationInfo looseCopy(loose);
  // The source now holds 4, 2, 7, while the copy must still hold 4, 2.
  loose.sections.push_back(7);
  EXPECT_EQ(looseCopy.sections, (std::vector<std::uint16_t>{4, 2}));
  EXPECT_EQ(looseCopy.offsets, &offsets);  // the mold's table itself, changed in place
  EXPECT_EQ(looseCopy.count, 2u);
  EXPECT_EQ(looseCopy.m_uiCID, Mirevo::CLooseToolsNotificationInfo::CID);
}

}  // namespace
