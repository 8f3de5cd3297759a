// The fabric pipeline in a document, in both chunk file formats: its modifiers as objects of their
// own classes in "Modifiers", read back into a new pipeline that wires and applies them at the next
// BuildFabric, once; entries that hold no fabric modifier; and a list read into a live pipeline,
// which destroys the modifiers it replaces, or changes nothing when the list is damaged.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "FabricPipelineFixture.h"
#include "SerializeHelperSTL.h"

namespace {

using namespace GarmentTesting;
using Core::CSerializationManager;
using Core::ISerializable;
using SerializeHelper::CManagerAccess;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kNode = "FabricPipeline";
constexpr const char* kFile = "garment.sav";
constexpr ULong kDrapedPosClass = 90302;  // saveable, and no fabric modifier

// A saved pipeline written by hand: "Modifiers" holding the entries given (null ones written as no
// object) under a "size" of its own.
class CHandSavedFabricPipeline : public Core::CBaseSerializable {
public:
  CHandSavedFabricPipeline(std::vector<AutoPtr<ISerializable>> entries, ULong size)
      : m_entries(std::move(entries)), m_size(size) {}
  const char* GetName() override { return "CFabricPipeline"; }
  ULong GetImplID() override { return kFabricPipelineClass; }
  void Serialize(CSerializationManager& m, void* userData) override {
    CManagerAccess::OpenNode(m, "Modifiers", SerializeHelper::TVector);
    m.Serialize(m_size, "size");
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
      SerializeHelper::SerializeObject(m, m_entries[i], SerializeHelper::ItemName(static_cast<ULong>(i)).text, userData);
    }
    CManagerAccess::CloseNode(m);
  }

private:
  std::vector<AutoPtr<ISerializable>> m_entries;
  ULong m_size;
};

class FabricPipelineSaving : public FabricPipelineTest,
                             public ::testing::WithParamInterface<CSerializationManager::SerializeMode> {
protected:
  void SavePipeline(ICommon* saved) {
    WriteChunkFile(kFile, GetParam(), [&](CSerializationManager& m) {
      SerializeHelper::SerializeObject(m, AutoPtr<ICommon>(saved), kNode);
    });
  }
  void SaveByHand(std::vector<AutoPtr<ISerializable>> entries, ULong size) {
    AutoPtr<CHandSavedFabricPipeline> saved = Made<CHandSavedFabricPipeline>(std::move(entries), size);
    SavePipeline(static_cast<ISerializable*>(saved.Get()));
  }
  AutoPtr<Mirevo::IFabricPipeline> LoadPipeline() {
    AutoPtr<Mirevo::IFabricPipeline> read;
    ReadChunkFile(kFile, [&](CSerializationManager& m) { SerializeHelper::UnserializeObject(m, read, kNode); });
    return read;
  }
  // The saved list read into the pipeline the test holds, as a document read into a live object.
  void LoadInto(Mirevo::IFabricPipeline& into) {
    ReadChunkFile(kFile, [&](CSerializationManager& m) {
      ASSERT_TRUE(CManagerAccess::OpenNode(m, kNode, SerializeHelper::TUserClass));
      std::string name;
      ULong instance = 0, implID = 0;
      unsigned char version = 0;
      CManagerAccess::OpenChunk(m, name, instance, implID, version);
      As<ISerializable>(&into)->Unserialize(m, version, nullptr);
      CManagerAccess::CloseChunk(m);
      CManagerAccess::CloseNode(m);
    });
  }
  AutoPtr<ISerializable> SavedModifier(const std::string& label, bool answer = true) {
    AutoPtr<CRecordingFabricModifier> modifier = Made<CRecordingFabricModifier>(std::make_shared<Log>(), label, answer);
    return AutoPtr<ISerializable>(static_cast<ISerializable*>(modifier.Get()));
  }
  // The read modifiers, writing into the case's log from now on.
  std::vector<CRecordingFabricModifier*> Recording(Mirevo::IFabricPipeline& of) {
    std::vector<CRecordingFabricModifier*> modifiers;
    for (std::uint16_t i = 0; i < of.GetNumModifiers(); ++i) {
      modifiers.push_back(static_cast<CRecordingFabricModifier*>(of.GetModifier(i)));
      modifiers.back()->log = log;
    }
    return modifiers;
  }
  static bool XML() { return GetParam() == CSerializationManager::eModeXML; }
};

// "FabricPipeline" holds its chunk, then "Modifiers": "size" 3 and the object nodes "d0" to "d2",
// each the chunk of its modifier's class (binary chunks keep no names).
TEST_P(FabricPipelineSaving, ThreeModifiersAreSavedAsSizeThreeAndTheObjectsD0ToD2) {
  Build();
  for (const char* label : {"m0", "m1", "m2"}) Added(label);
  SavePipeline(pipeline);

  ReadChunkFile(kFile, [&](CSerializationManager& m) {
    ASSERT_TRUE(CManagerAccess::OpenNode(m, kNode, SerializeHelper::TUserClass));
    std::string name;
    ULong instance = 0, implID = 0;
    unsigned char version = 0;
    CManagerAccess::OpenChunk(m, name, instance, implID, version);
    if (XML()) {
      EXPECT_EQ(name, "CFabricPipeline");
    }
    EXPECT_EQ(implID, kFabricPipelineClass);
    EXPECT_EQ(version, 0);
    ASSERT_TRUE(CManagerAccess::OpenNode(m, "Modifiers", SerializeHelper::TVector));
    ULong size = 0;
    m.Unserialize(size, "size");
    EXPECT_EQ(size, 3u);
    for (const char* item : {"d0", "d1", "d2"}) {
      SCOPED_TRACE(item);
      ASSERT_TRUE(CManagerAccess::OpenNode(m, item, SerializeHelper::TUserClass));
      std::string itemName;
      ULong itemClass = 0;
      CManagerAccess::OpenChunk(m, itemName, instance, itemClass, version);
      if (XML()) {
        EXPECT_EQ(itemName, "CRecordingFabricModifier");
      }
      EXPECT_EQ(itemClass, kRecordingFabricModifierClass);
      std::string label;
      m.Unserialize(label, "Label");
      EXPECT_EQ(label, std::string("m") + item[1]);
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

// Read, the modifiers wait; the next BuildFabric wires each to the new working fabric and applies
// all of them to the evaluated one, a modifier that answers false included; a later build only
// hands them the new working fabric.
TEST_P(FabricPipelineSaving, ALoadedListIsAppliedOnceAtTheNextBuildFabric) {
  Build();
  Added("m0");
  Added("m1", false);
  Added("m2");
  SavePipeline(pipeline);

  AutoPtr<Mirevo::IFabricPipeline> read = LoadPipeline();
  ASSERT_NE(read.Get(), nullptr);
  ASSERT_EQ(read->GetNumModifiers(), 3u);
  std::vector<CRecordingFabricModifier*> loaded = Recording(*read);
  EXPECT_EQ(loaded[1]->label, "m1");
  EXPECT_FALSE(loaded[1]->answer);
  EXPECT_TRUE(static_cast<Mirevo::CFabricPipeline&>(*read).IsRestorePending());
  EXPECT_EQ(read->GetFabric(), nullptr);
  log->clear();  // the saved pipeline's own modifiers, as they were added

  read->BuildFabric(mold);
  Log expected;
  for (const char* label : {"m0", "m1", "m2"}) {
    for (const char* call : {"SetFabric", "SetSceneNode", "SetActionManager", "PreApply", "Apply", "PostApply"}) {
      expected.push_back(std::string(label) + "." + call);
    }
  }
  EXPECT_EQ(*log, expected);
  auto& concrete = static_cast<Mirevo::CFabricPipeline&>(*read);
  for (CRecordingFabricModifier* modifier : loaded) {
    EXPECT_EQ(modifier->fabric, concrete.GetWorkingFabric());
    EXPECT_EQ(modifier->sceneNode, concrete.GetSceneNode());
    EXPECT_EQ(modifier->manager, static_cast<Mirevo::IActionManager*>(history));
    EXPECT_THAT(modifier->fabrics, ElementsAre(read->GetFabric(), read->GetFabric(), read->GetFabric()));
  }
  EXPECT_FALSE(concrete.IsRestorePending());

  log->clear();
  read->BuildFabric(mold);
  EXPECT_THAT(*log, ElementsAre("m0.SetFabric", "m1.SetFabric", "m2.SetFabric"));
}

// Each skipped entry is logged by its name; the fabric modifier between them is kept.
TEST_P(FabricPipelineSaving, EntriesThatHoldNoFabricModifierAreSkippedAndLogged) {
  AutoPtr<ISerializable> notAModifier = Make<ISerializable>(kDrapedPosClass);
  SaveByHand({nullptr, SavedModifier("kept"), notAModifier}, 3);
  AutoPtr<Mirevo::IFabricPipeline> read = LoadPipeline();
  ASSERT_NE(read.Get(), nullptr);
  ASSERT_EQ(read->GetNumModifiers(), 1u);
  EXPECT_EQ(Recording(*read)[0]->label, "kept");
  EXPECT_THAT(MoldErrors(), ElementsAre(HasSubstr("d0: it holds no object"), HasSubstr("d2: it is no fabric modifier")));
}

// A list read into a pipeline in use: the active modifier is deactivated, and each replaced modifier
// that was ever activated (so holds its panel) is destroyed before it is let go.
TEST_P(FabricPipelineSaving, AListReadIntoALivePipelineDestroysTheReplacedModifiersThatWereActivated) {
  SaveByHand({SavedModifier("n0"), SavedModifier("n1")}, 2);
  Build();
  Added("m0");
  Added("m1");
  Added("m2");
  pipeline->SetActiveModifier(pipeline->GetModifier(2));
  pipeline->DeactivateCurrent();
  pipeline->SetActiveModifier(pipeline->GetModifier(0));
  log->clear();

  LoadInto(*pipeline);
  EXPECT_THAT(*log, ElementsAre("m0.Deactivate", "m0.Destroy", "m2.Destroy", "m0.Released", "m1.Released", "m2.Released"));
  ASSERT_EQ(pipeline->GetNumModifiers(), 2u);
  EXPECT_EQ(Recording(*pipeline)[1]->label, "n1");
  EXPECT_EQ(Concrete().ActiveIndex(), -1);
  EXPECT_FALSE(Concrete().IsConnected());
  EXPECT_TRUE(Concrete().IsRestorePending());
}

// A list that promises more entries than it holds is refused whole: the pipeline keeps its own.
TEST_P(FabricPipelineSaving, ADamagedListRaisesAndLeavesTheLivePipelineAsItWas) {
  SaveByHand({SavedModifier("n0"), SavedModifier("n1")}, 3);
  Build();
  Added("m0");
  pipeline->SetActiveModifier(pipeline->GetModifier(0));
  log->clear();

  EXPECT_THROW(LoadInto(*pipeline), Core::CException);
  EXPECT_THAT(*log, ElementsAre()) << "nothing replaced, nothing destroyed";
  ASSERT_EQ(pipeline->GetNumModifiers(), 1u);
  EXPECT_EQ(Recording(*pipeline)[0]->label, "m0");
  EXPECT_EQ(Concrete().ActiveIndex(), 0);
  EXPECT_FALSE(Concrete().IsRestorePending());
}

INSTANTIATE_TEST_SUITE_P(Formats, FabricPipelineSaving,
                         ::testing::Values(CSerializationManager::eModeBinary, CSerializationManager::eModeXML),
                         [](const auto& info) { return info.param == CSerializationManager::eModeXML ? "XML" : "Binary"; });

}  // namespace
