// The loosen data of a mold: its loose template file byte for byte, its counts and bits, its
// capture of a mold's loose shape and topology, and files that end before their counts say.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "LoosenDataFixture.h"
#include "support/MemoryFile.h"

namespace {

using namespace GarmentTesting;
using Math::CPoint3f;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace std::string_literals;

// ---- the file format ----

// Golden files: what a file of each kind holds, what it loads as, and what saving that writes.
TEST_F(LoosenDataTest, TemplateFilesLoadAndSaveAsTheirBytesSay) {
  struct Case {
    const char* name;
    std::string file;
    Content loaded;
    std::string saved;
  };
  // 1.0f, 2.0f, 3.0f as IEEE single floats, least significant byte first.
  const std::string point123 = "\x00\x00\x80\x3F\x00\x00\x00\x40\x00\x00\x40\x40"s;
  const std::string threeSections = "\x00\x00\x03\x00"s + "\x01\x01\x00"s + point123 + "\x00"s + "\x01\x00\x00"s;
  const Case cases[] = {
      {"no sections: four bytes", "\x00\x00\x00\x00"s, {}, "\x00\x00\x00\x00"s},
      {"with, without and empty data", threeSections, {{true, false, true}, {{{1, 2, 3}}, {}, {}}}, threeSections},
      {"a reserved word that is not 0 is skipped", U16(0xBEEF) + U16(1) + U8(1) + U16(1) + Point(1, 2, 3),
       {{true}, {{{1, 2, 3}}}}, U16(0) + U16(1) + U8(1) + U16(1) + Point(1, 2, 3)},
      {"a has-data byte of 2 is data and saves as 1", U16(0) + U16(2) + U8(2) + U16(1) + Point(-0.5f, 0, 4) + U8(255) + U16(0),
       {{true, true}, {{{-0.5f, 0, 4}}, {}}}, U16(0) + U16(2) + U8(1) + U16(1) + Point(-0.5f, 0, 4) + U8(1) + U16(0)},
      {"bytes after the last section are not data", U16(0) + U16(1) + U8(0) + "tail", {{false}, {{}}}, U16(0) + U16(1) + U8(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoPtr<Mirevo::ILoosenMoldData> loaded = NewData();
    WriteBytes("golden.pkt", c.file);
    ASSERT_TRUE(loaded->Load("golden.pkt"));
    EXPECT_EQ(ContentOf(*loaded), c.loaded);
    EXPECT_EQ(Saved(*loaded), c.saved);
  }
  EXPECT_THAT(MoldErrors(), IsEmpty());
}

// A cleared bit writes only its byte, whatever list the section holds; a set bit writes the list
// even when it is empty; points go over bit for bit, negative zero and NaN payloads included.
TEST_F(LoosenDataTest, ASaveWritesEachSectionAsItsBitSaysAndReadsBackBitForBit) {
  const float nan = std::bit_cast<float>(0x7FC01234u);
  data->SetNumSections(3);
  data->SetSectionPoints(0, {{1, 2, 3}, {-0.0f, nan, std::numeric_limits<float>::max()}});
  data->SetSectionPoints(1, {{7, 8, 9}});
  data->SetHasData(1, false);
  data->SetSectionSelected(2, true);
  const std::string expected = U16(0) + U16(3) + U8(1) + U16(2) + Point(1, 2, 3) +
                               Point(-0.0f, nan, std::numeric_limits<float>::max()) + U8(0) + U8(1) + U16(0);
  ASSERT_EQ(Saved(*data), expected);

  AutoPtr<Mirevo::ILoosenMoldData> read = NewData();
  ASSERT_TRUE(read->Load("saved.pkt"));
  EXPECT_EQ(Saved(*read, "again.pkt"), expected);
  EXPECT_THAT(std::vector<bool>({read->HasData(0), read->HasData(1), read->HasData(2)}), ElementsAre(true, false, true));
  EXPECT_FALSE(Concrete(*read).IsSelected(2)) << "selected bits are not stored";
}

// A load sets the count as SetNumSections does: lists below it stay, and a section without data
// in the file keeps the list it had.
TEST_F(LoosenDataTest, ALoadKeepsTheListsOfSectionsWithoutDataAndClearsTheSelection) {
  data->SetNumSections(2);
  data->SetSectionPoints(0, {{1, 1, 1}});
  data->SetSectionPoints(1, {{2, 2, 2}});
  data->SetSectionSelected(0, true);
  WriteBytes("t.pkt", U16(0) + U16(3) + U8(0) + U8(1) + U16(1) + Point(5, 5, 5) + U8(0));
  ASSERT_TRUE(data->Load("t.pkt"));
  EXPECT_EQ(ContentOf(*data), (Content{{false, true, false}, {{{1, 1, 1}}, {{5, 5, 5}}, {}}}));
  EXPECT_FALSE(Concrete(*data).IsSelected(0));
}

TEST_F(LoosenDataTest, AMissingFileLoadsNothingAndIsNoError) {
  data->SetNumSections(1);
  data->SetSectionPoints(0, {{1, 2, 3}});
  EXPECT_FALSE(data->Load("LooseTemplates/none.pkt"));
  EXPECT_EQ(ContentOf(*data), (Content{{true}, {{{1, 2, 3}}}}));
}

// ---- counts and bits ----

TEST_F(LoosenDataTest, SetNumSectionsSetsEveryHasDataBitClearsTheSelectionAndKeepsTheListsBelowTheCount) {
  data->SetNumSections(3);
  data->SetSectionPoints(0, {{1, 2, 3}});
  data->SetHasData(0, false);
  data->SetHasData(2, false);
  data->SetSectionSelected(1, true);

  data->SetNumSections(4);
  EXPECT_EQ(ContentOf(*data), (Content{{true, true, true, true}, {{{1, 2, 3}}, {}, {}, {}}}));
  for (std::uint16_t i = 0; i < 4; ++i) EXPECT_FALSE(Concrete(*data).IsSelected(i)) << i;

  data->SetNumSections(1);
  EXPECT_EQ(data->GetNumSections(), 1u);
  data->SetSectionSelected(0, true);
  data->ClearSelectedSections();
  EXPECT_FALSE(Concrete(*data).IsSelected(0));
}

// ---- the mold ----

class LoosenDataOfAMold : public LoosenDataTest {
protected:
  void SetUp() override {
    LoosenDataTest::SetUp();
    ASSERT_TRUE(Load(Write(files)));
  }
  MoldFiles::Mold files = SmallTorso();
};

// Every point at its place in the mold's loose mesh; what the object held before is gone.
TEST_F(LoosenDataOfAMold, ACaptureHoldsTheLooseShapeOfEverySection) {
  data->SetNumSections(20);
  data->SetHasData(3, false);
  data->SetMold(mold.Get());
  ASSERT_TRUE(data->CaptureFromMold());
  ASSERT_EQ(data->GetNumSections(), files.sections.size());
  for (std::uint16_t s = 0; s < files.sections.size(); ++s) {
    EXPECT_TRUE(data->HasData(s)) << s;
    const PointList& points = *data->GetSectionPoints(s);
    ASSERT_EQ(points.size(), files.sections[s].size()) << s;
    for (std::size_t j = 0; j < points.size(); ++j) {
      const CPoint3f loose = ToPoint(files.loosePositions[files.sections[s][j]]);
      EXPECT_NEAR(points[j].x, loose.x, 1e-4f) << s << "/" << j;
      EXPECT_NEAR(points[j].y, loose.y, 1e-4f) << s << "/" << j;
      EXPECT_NEAR(points[j].z, loose.z, 1e-4f) << s << "/" << j;
    }
  }
}

TEST_F(LoosenDataOfAMold, SetMoldCopiesTheStripTopologyAfreshAndNullChangesNothing) {
  auto expectTopologyOf = [&](Mirevo::IMold& of) {
    const Mirevo::CLoosenMoldData& concrete = Concrete(*data);
    ASSERT_EQ(concrete.StripTriangles().size(), of.GetNumStrips());
    for (std::uint16_t k = 0; k < of.GetNumStrips(); ++k) {
      Mirevo::IStrip& strip = *of.GetStrip(k);
      ASSERT_EQ(concrete.StripTriangles()[k].size(), strip.GetNumTriangles()) << k;
      for (std::uint16_t t = 0; t < strip.GetNumTriangles(); ++t) {
        const Mirevo::StripTriangle& copied = concrete.StripTriangles()[k][t];
        EXPECT_EQ(copied.code0, strip.GetTriangle(t).code0);
        EXPECT_EQ(copied.code1, strip.GetTriangle(t).code1);
        EXPECT_EQ(copied.code2, strip.GetTriangle(t).code2);
      }
    }
    ASSERT_EQ(concrete.SectionStrips().size(), of.GetNumSections());
    for (std::uint16_t s = 0; s < of.GetNumSections(); ++s) {
      std::vector<std::uint16_t> strips;
      for (ULong j = 0; j < of.GetNumSectionStrips(s); ++j) strips.push_back(of.GetSectionStrip(s, j));
      EXPECT_EQ(concrete.SectionStrips()[s], strips) << s;
    }
  };
  data->SetNumSections(2);
  data->SetHasData(1, false);
  const Content before = ContentOf(*data);

  data->SetMold(nullptr);
  EXPECT_THAT(Concrete(*data).StripTriangles(), IsEmpty());
  EXPECT_THAT(Concrete(*data).SectionStrips(), IsEmpty());

  // A larger mold first, so that the second copy must shrink and empty every list.
  AutoPtr<Mirevo::IMold> larger = NewMold();
  ASSERT_TRUE(larger->Load(Write(MoldFiles::MakeTorsoMold({6, 5, 3, 4}), "Larger").c_str()));
  data->SetMold(larger.Get());
  expectTopologyOf(*larger);
  data->SetMold(mold.Get());
  expectTopologyOf(*mold);
  EXPECT_EQ(ContentOf(*data), before) << "points, counts and bits are not touched";

  data->SetMold(nullptr);
  expectTopologyOf(*mold);
  ASSERT_TRUE(data->CaptureFromMold());
  EXPECT_EQ(data->GetNumSections(), mold->GetNumSections()) << "the mold attached before stays attached";
}

// ---- damaged files ----

// A file that ends before its counts say is refused whole before any list is sized by a count it
// cannot back, and the object keeps what it held.
TEST_F(LoosenDataTest, AFileThatEndsBeforeItsCountsSayLoadsNothing) {
  struct Case {
    const char* name;
    std::string file;
  };
  const std::string oneSection = U16(0) + U16(1);
  const Case cases[] = {
      {"empty", ""},
      {"the count cut", U16(0) + U8(1)},
      {"more sections than bytes", U16(0) + U16(5) + U8(0) + U8(0)},
      {"the largest section count and no records", U16(0) + U16(0xFFFF)},
      {"a has-data byte and no point count", oneSection + U8(1)},
      {"half a point count", oneSection + U8(1) + U8(2)},
      {"fewer points than counted", oneSection + U8(1) + U16(2) + Point(1, 2, 3)},
      {"the largest point count and one point", oneSection + U8(1) + U16(0xFFFF) + Point(1, 2, 3)},
      {"the last point one byte short", oneSection + U8(1) + U16(1) + Point(1, 2, 3).substr(0, 11)},
      {"a later section cut", U16(0) + U16(3) + U8(1) + U16(1) + Point(1, 2, 3) + U8(0)},
  };
  data->SetNumSections(2);
  data->SetSectionPoints(0, {{9, 9, 9}});
  data->SetHasData(1, false);
  data->SetSectionSelected(1, true);
  const Content before = ContentOf(*data);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearLog();
    WriteBytes("damaged.pkt", c.file);
    EXPECT_FALSE(data->Load("damaged.pkt"));
    EXPECT_EQ(ContentOf(*data), before);
    EXPECT_TRUE(Concrete(*data).IsSelected(1));
    EXPECT_THAT(MoldErrors(), ElementsAre(HasSubstr("damaged.pkt")));
  }
}

// ---- files the file system cannot make whole ----

constexpr ULong kUncooperativeFileSystem = 7713;

// A file that claims more bytes than it delivers, as one that shrank after it was opened; reads
// move at most three bytes at a time.
class CShrunkFile : public CObject<CBaseObject, FileSystem::IFile> {
public:
  CShrunkFile(std::string contents, ULong claimed) : m_contents(std::move(contents)), m_claimed(claimed) {}
  const char* GetName() override { return "CShrunkFile"; }
  FileSystem::FileDescription GetDescription() override { return {}; }
  ULong GetSize() override { return m_claimed; }
  void Reserved3() override {}
  void Reserved4() override {}
  void Reserved5() override {}
  ULong Read(void* buffer, ULong bytes) override {
    const ULong count = std::min<ULong>({bytes, 3, static_cast<ULong>(m_contents.size() - m_at)});
    std::memcpy(buffer, m_contents.data() + m_at, count);
    m_at += count;
    return count;
  }
  ULong Write(const void*, ULong) override { return 0; }
  bool Close() override { return true; }

private:
  std::string m_contents;
  ULong m_claimed;
  std::size_t m_at = 0;
};

// Knows four files: one it cannot open, one that cannot be closed whole, one on a full disk and one
// that shrank.
class CUncooperativeFileSystem : public CObject<CBaseObject, FileSystem::IFileSystem> {
public:
  const char* GetName() override { return "UncooperativeFileSystem"; }
  void Reserved1() override {}
  const char* GetRoot() override { return "Uncooperative/"; }
  bool Mount(const char*) override { return true; }
  void Reserved4() override {}
  const char* GetSystemPath(const char* virtualPath, const char*) override { return virtualPath; }
  bool ExistFile(const char* path) override {
    const std::string name = path;
    return name == "refused.pkt" || name == "unclosable.pkt" || name == "full.pkt" || name == "shrunk.pkt";
  }
  AutoPtr<FileSystem::IFile> OpenFile(const char* path, ULong) override {
    const std::string name = path;
    if (name == "shrunk.pkt") return Hand(new CShrunkFile(U16(0) + U16(2) + U8(1) + U16(1) + Point(1, 2, 3), 64));
    if (name == "refused.pkt") return AutoPtr<FileSystem::IFile>();
    auto* file = new CMemoryFile("", 0, name == "full.pkt" ? 5 : CMemoryFile::kNoLimit);
    file->closes = name != "unclosable.pkt";
    return Hand(file);
  }
  AutoPtr<FileSystem::IFileDirectory> FindDirectory(const char*) override { return {}; }

private:
  static AutoPtr<FileSystem::IFile> Hand(FileSystem::IFile* made) {
    AutoPtr<FileSystem::IFile> file(made);
    made->Release();
    return file;
  }
};

// A folder that is not there (a mold without its "LooseTemplates/" yet): the save is logged, never
// thrown at the panel that asked for it.
TEST_F(LoosenDataTest, ASaveIntoAMissingFolderIsLoggedWithItsFile) {
  data->SetNumSections(1);
  ClearLog();
  EXPECT_NO_THROW(data->Save("NoSuchFolder/t1.pkt"));
  EXPECT_THAT(MoldErrors(), ElementsAre("The loose template NoSuchFolder/t1.pkt cannot be created"));
}

class LoosenDataOnAnUncooperativeFileSystem : public LoosenDataTest {
protected:
  void SetUp() override {
    LoosenDataTest::SetUp();
    kernel.RegisterObject(
        kUncooperativeFileSystem, "None",
        [] { return static_cast<ICommon*>(static_cast<IBaseObject*>(new CUncooperativeFileSystem)); }, "");
    vfs->MountFileSystem(kUncooperativeFileSystem, "Uncooperative", "./");
  }
};

// A file is whole only once it has taken every byte and closed; the save says which it could not
// make, one line each.
TEST_F(LoosenDataOnAnUncooperativeFileSystem, ASaveThatCannotBeMadeWholeIsLoggedWithItsFile) {
  struct Case {
    const char* file;
    const char* line;
  };
  const Case cases[] = {
      {"refused.pkt", "The loose template refused.pkt cannot be created"},
      {"unclosable.pkt", "The loose template unclosable.pkt cannot be written whole"},
      {"full.pkt", "The loose template full.pkt cannot be written whole"},
  };
  data->SetNumSections(1);
  data->SetSectionPoints(0, {{1, 2, 3}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ClearLog();
    data->Save(c.file);
    EXPECT_THAT(MoldErrors(), ElementsAre(c.line));
  }
  ClearLog();
  data->Save("written.pkt");
  EXPECT_THAT(logger.lines, IsEmpty());
  EXPECT_EQ(ReadBytes("written.pkt"), U16(0) + U16(1) + U8(1) + U16(1) + Point(1, 2, 3));
}

TEST_F(LoosenDataOnAnUncooperativeFileSystem, AFileThatDeliversLessThanItsSizeLoadsNothing) {
  EXPECT_FALSE(data->Load("shrunk.pkt"));
  EXPECT_EQ(data->GetNumSections(), 0u);
  EXPECT_THAT(MoldErrors(), ElementsAre(HasSubstr("shrunk.pkt")));
}

}  // namespace
