// The mold pipeline in a document, in both chunk file formats: its mold path and its modifiers as
// objects of their own classes, read back into a new pipeline that loads the mold again, wires the
// modifiers and applies their saved state to the evaluated mold; an entry that holds no object,
// one that is no mold modifier, and a mold that no longer loads.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "MoldPipelineFixture.h"
#include "SerializeHelperSTL.h"

namespace {

using namespace GarmentTesting;
using Core::CSerializationManager;
using Core::ISerializable;
using Math::CPoint3f;
using SerializeHelper::CManagerAccess;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kNode = "MoldPipeline";
constexpr const char* kFile = "garment.sav";
constexpr ULong kDrapedPosClass = 90302;  // saveable, and no mold modifier

// A saved pipeline written by hand: its mold path and the list of entries as given (null entries
// written as no object).
class CHandSavedPipeline : public Core::CBaseSerializable {
public:
  CHandSavedPipeline(std::string path, std::vector<AutoPtr<ISerializable>> entries)
      : m_path(std::move(path)), m_entries(std::move(entries)) {}
  const char* GetName() override { return "CMoldPipeline"; }
  ULong GetImplID() override { return kPipelineClass; }
  unsigned char GetVersion() override { return 1; }
  void Serialize(CSerializationManager& m, void* userData) override {
    m.Serialize(m_path, "OriginalData");
    SerializeHelper::SerializeItem(m, m_entries, "Modifiers", userData);
  }

private:
  std::string m_path;
  std::vector<AutoPtr<ISerializable>> m_entries;
};

std::vector<CPoint3f> MovedX(std::vector<CPoint3f> points, float dx) {
  for (CPoint3f& p : points) p.x += dx;
  return points;
}

class MoldPipelineSaving : public MoldPipelineTest,
                           public ::testing::WithParamInterface<CSerializationManager::SerializeMode> {
protected:
  template <class Body>
  void Save(Body body) {
    CSerializationManager manager;
    manager.SerializeBegin(vfs->CreateFile(kFile, 34, kWritableFolder, Data().c_str(), "./"), GetParam(),
                           CSerializationManager::eCheckTypes);
    body(manager);
    manager.SerializeEnd();
  }
  template <class Body>
  void Load(Body body) {
    CSerializationManager manager;
    manager.UnserializeBegin(vfs->OpenFile(kFile, 9));
    body(manager);
    manager.UnserializeEnd();
  }
  void SavePipeline(ICommon* saved) {
    Save([&](CSerializationManager& m) { SerializeHelper::SerializeObject(m, AutoPtr<ICommon>(saved), kNode); });
  }
  AutoPtr<Mirevo::IMoldPipeline> LoadPipeline() {
    AutoPtr<Mirevo::IMoldPipeline> read;
    Load([&](CSerializationManager& m) { SerializeHelper::UnserializeObject(m, read, kNode); });
    return read;
  }
  void SaveByHand(const std::string& path, std::vector<AutoPtr<ISerializable>> entries) {
    AutoPtr<CHandSavedPipeline> saved = Made<CHandSavedPipeline>(path, std::move(entries));
    SavePipeline(static_cast<ISerializable*>(saved.Get()));
  }
  static bool XML() { return GetParam() == CSerializationManager::eModeXML; }
  static CRecordingModifier& Recording(Mirevo::IMoldPipeline& of, std::uint16_t index) {
    return *static_cast<CRecordingModifier*>(of.GetModifier(index));
  }
};

// "MoldPipeline" holds its chunk, then "OriginalData" and "Modifiers": "size" 2 and the object
// nodes "d0" and "d1", each the chunk of its modifier's class (binary chunks keep no names).
TEST_P(MoldPipelineSaving, TheMoldPathAndTheModifiersAreSavedAsObjectsOfTheirClasses) {
  const std::string prefix = Write(SmallTorso());
  ASSERT_TRUE(pipeline->SetMold(prefix.c_str()));
  Added(1, 1.5f);
  Added(2, -2.0f);
  SavePipeline(pipeline);

  Load([&](CSerializationManager& m) {
    ASSERT_TRUE(CManagerAccess::OpenNode(m, kNode, SerializeHelper::TUserClass));
    std::string name;
    ULong instance = 0, implID = 0;
    unsigned char version = 0;
    CManagerAccess::OpenChunk(m, name, instance, implID, version);
    if (XML()) {
      EXPECT_EQ(name, "CMoldPipeline");
    }
    EXPECT_EQ(implID, kPipelineClass);
    EXPECT_EQ(version, 1);
    std::string path;
    m.Unserialize(path, "OriginalData");
    EXPECT_EQ(path, prefix);
    ASSERT_TRUE(CManagerAccess::OpenNode(m, "Modifiers", SerializeHelper::TVector));
    ULong size = 0;
    m.Unserialize(size, "size");
    EXPECT_EQ(size, 2u);
    for (const char* item : {"d0", "d1"}) {
      SCOPED_TRACE(item);
      ASSERT_TRUE(CManagerAccess::OpenNode(m, item, SerializeHelper::TUserClass));
      std::string itemName;
      ULong itemClass = 0;
      CManagerAccess::OpenChunk(m, itemName, instance, itemClass, version);
      if (XML()) {
        EXPECT_EQ(itemName, "CRecordingModifier");
      }
      EXPECT_EQ(itemClass, kRecordingModifierClass);
      std::uint16_t section = 0;
      m.Unserialize(section, "Section");
      float step = 0;
      m.Unserialize(step, "Step");
      bool answer = false;
      m.Unserialize(answer, "Answer");
      CManagerAccess::CloseChunk(m);
      CManagerAccess::CloseNode(m);
    }
    CManagerAccess::CloseNode(m);
    CManagerAccess::CloseChunk(m);
    CManagerAccess::CloseNode(m);
  });
}

// The new pipeline loads the mold of the path; each modifier gets the working mold, the scene node
// and the history, and its saved state is applied to the evaluated mold, whose shape after it is
// kept; nothing creates the modifiers again or gives them an environment.
TEST_P(MoldPipelineSaving, AReadPipelineLoadsItsMoldAndAppliesEachModifiersStateToTheEvaluatedMold) {
  SetSmallTorso();
  Added(1, 1.5f);
  Added(2, -2.0f);
  const std::vector<CPoint3f> loaded1 = Points(Working(), 1), loaded2 = Points(Working(), 2);
  SavePipeline(pipeline);

  AutoPtr<Mirevo::IMoldPipeline> read = LoadPipeline();
  ASSERT_NE(read.Get(), nullptr);
  ASSERT_NE(read.Get(), pipeline.Get());
  ASSERT_EQ(read->GetNumModifiers(), 2u);
  auto& concrete = *static_cast<Mirevo::CMoldPipeline*>(read.Get());
  Mirevo::IMold& evaluated = *concrete.GetEvaluatedMold();
  for (std::uint16_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    CRecordingModifier& modifier = Recording(*read, i);
    EXPECT_EQ(modifier.section, i + 1);
    EXPECT_EQ(modifier.step, i == 0 ? 1.5f : -2.0f);
    EXPECT_THAT(modifier.calls, ElementsAre("SetMold", "SetSceneNode", "SetActionManager", "ApplyTo"));
    EXPECT_EQ(modifier.mold, read->GetMold());
    EXPECT_EQ(modifier.manager, static_cast<Mirevo::IActionManager*>(history));
    EXPECT_THAT(modifier.applied, ElementsAre(&evaluated));
  }

  ASSERT_EQ(read->GetMold()->GetNumSections(), 8u);
  EXPECT_EQ(Points(*read->GetMold(), 1), loaded1) << "the working mold stays as loaded";
  EXPECT_EQ(Points(evaluated, 1), MovedX(loaded1, 1.5f));
  EXPECT_EQ(Points(evaluated, 2), MovedX(loaded2, -2.0f));
  const Mirevo::CMoldSnapshots& shapes = concrete.Snapshots();
  ASSERT_EQ(shapes.Count(), 3u);
  EXPECT_EQ(shapes.At(0)[1].points, loaded1);
  EXPECT_EQ(shapes.At(1)[1].points, MovedX(loaded1, 1.5f));
  EXPECT_EQ(shapes.At(1)[2].points, loaded2);
  EXPECT_EQ(shapes.At(2)[2].points, MovedX(loaded2, -2.0f));
}

// A pipeline without modifiers saves "size" 0 and reads back to the one shape of its mold.
TEST_P(MoldPipelineSaving, APipelineWithoutModifiersReadsBackToOneShape) {
  SetSmallTorso();
  SavePipeline(pipeline);
  Load([&](CSerializationManager& m) {
    ASSERT_TRUE(CManagerAccess::OpenNode(m, kNode, SerializeHelper::TUserClass));
    std::string name;
    ULong instance = 0, implID = 0;
    unsigned char version = 0;
    CManagerAccess::OpenChunk(m, name, instance, implID, version);
    std::string path;
    m.Unserialize(path, "OriginalData");
    ASSERT_TRUE(CManagerAccess::OpenNode(m, "Modifiers", SerializeHelper::TVector));
    ULong size = 7;
    m.Unserialize(size, "size");
    EXPECT_EQ(size, 0u);
  });
  AutoPtr<Mirevo::IMoldPipeline> read = LoadPipeline();
  ASSERT_NE(read.Get(), nullptr);
  EXPECT_EQ(read->GetNumModifiers(), 0u);
  const Mirevo::CMoldSnapshots& shapes = static_cast<Mirevo::CMoldPipeline*>(read.Get())->Snapshots();
  ASSERT_EQ(shapes.Count(), 1u);
  ASSERT_EQ(shapes.At(0).size(), 8u);
  EXPECT_EQ(shapes.At(0)[3].points, Points(Working(), 3));
}

// An entry that holds no object is dropped, with a line naming it; the others are read.
TEST_P(MoldPipelineSaving, AnEntryThatHoldsNoObjectIsDroppedWithALogLine) {
  const std::string prefix = Write(SmallTorso());
  SaveByHand(prefix, {nullptr, Made<CRecordingModifier>(2, 3.0f)});
  AutoPtr<Mirevo::IMoldPipeline> read = LoadPipeline();
  ASSERT_NE(read.Get(), nullptr);
  ASSERT_EQ(read->GetNumModifiers(), 1u);
  EXPECT_EQ(Recording(*read, 0).section, 2);
  EXPECT_EQ(static_cast<Mirevo::CMoldPipeline*>(read.Get())->Snapshots().Count(), 2u);
  EXPECT_THAT(MoldErrors(), ElementsAre(HasSubstr("d0")));
}

// An object of another kind in the list is refused as a modifier that cannot be made.
TEST_P(MoldPipelineSaving, AnEntryThatIsNoMoldModifierIsRefused) {
  const std::string prefix = Write(SmallTorso());
  SaveByHand(prefix, {Make<ISerializable>(kDrapedPosClass)});
  try {
    LoadPipeline();
    ADD_FAILURE() << "read";
  } catch (const Core::CException& error) {
    EXPECT_THAT(error.GetDescription(), HasSubstr("Unable to create object with implid 90302"));
  }
}

// A document whose mold does not load is refused, naming the mold, so that the application keeps
// the garment it shows; one that loads reads whole.
TEST_P(MoldPipelineSaving, ADocumentWhoseMoldDoesNotLoadIsRefusedNamingTheMold) {
  Write(SmallTorso());
  SaveByHand("Molds/Gone/Gone", {Made<CRecordingModifier>(2, 3.0f)});
  try {
    LoadPipeline();
    ADD_FAILURE() << "read";
  } catch (const Core::CException& error) {
    EXPECT_THAT(error.GetDescription(), HasSubstr("Molds/Gone/Gone"));
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, MoldPipelineSaving,
                         ::testing::Values(CSerializationManager::eModeBinary, CSerializationManager::eModeXML),
                         [](const auto& info) {
                           return std::string(info.param == CSerializationManager::eModeXML ? "XML" : "Binary");
                         });

}  // namespace
