// The mold pipeline with the real shift and delete-section modifiers, saved as a garment saves it
// ("MoldPipeline" written with SerializeObject into a binary or an XML chunk file) and read into a
// new pipeline: the nodes of both modifiers are there, and the new pipeline's evaluated mold has the
// saved one's section points and states.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Kelm/IKelmSubSystem.h"
#include "Mirevo/IDeleteSectionModifier.h"
#include "Mirevo/IShiftModifier.h"
#include "ModifierDriving.h"
#include "MoldPipelineFixture.h"
#include "SavedObjects.h"
#include "SerializeHelperSTL.h"

namespace {

using namespace GarmentTesting;
using Core::CSerializationManager;
using Math::CPoint3f;
using SerializeHelper::CManagerAccess;
using ::testing::HasSubstr;

constexpr ULong kShiftClass = 160676;
constexpr ULong kDeleteSectionClass = 880433;
constexpr ULong kGrobManagerClass = 737427;
constexpr const char* kNode = "MoldPipeline";
constexpr const char* kFile = "garment.sav";

struct SectionShape {
  std::vector<CPoint3f> points;
  bool on;
  bool operator==(const SectionShape&) const = default;
};
void PrintTo(const SectionShape& s, std::ostream* out) {
  *out << (s.on ? "on" : "off");
  for (const CPoint3f& p : s.points) *out << " (" << p.x << ", " << p.y << ", " << p.z << ")";
}

// The grob manager runs, so that the modifiers load their panels when they are made active.
class MoldPipelineDocument : public MoldPipelineTest,
                             public ::testing::WithParamInterface<CSerializationManager::SerializeMode> {
protected:
  void SetUp() override {
    MoldPipelineTest::SetUp();
    grobs = kernel.CreateObject(kGrobManagerClass);
    ASSERT_NE(grobs.Get(), nullptr);
    grobs->Init();
  }
  void TearDown() override {
    pipeline = nullptr;
    shift = nullptr;
    remove = nullptr;
    if (grobs != nullptr) grobs->Shutdown();
    grobs = nullptr;
    MoldPipelineTest::TearDown();
  }

  // Sections 1 and 5 shifted by a drag of the shift panel's slider, section 2 deleted, each
  // modifier's work committed.
  void EditWithBothModifiers() {
    SetSmallTorso();
    shift = Make<Mirevo::IShiftModifier>(kShiftClass);
    remove = Make<Mirevo::IDeleteSectionModifier>(kDeleteSectionClass);
    ASSERT_NE(shift.Get(), nullptr);
    ASSERT_NE(remove.Get(), nullptr);
    pipeline->AddModifier(shift);
    pipeline->AddModifier(remove);

    pipeline->SetActiveModifier(shift);
    GarmentPrograms::SelectSections(Working(), {1, 5});
    GarmentPrograms::DragShift(static_cast<Mirevo::CShiftModifier&>(*shift), 0.25f);
    pipeline->CommitActiveModifier();

    pipeline->SetActiveModifier(remove);
    GarmentPrograms::SelectSections(Working(), {2});
    remove->DeleteSelectedSections();
    pipeline->CommitActiveModifier();
  }
  static std::vector<SectionShape> Shapes(Mirevo::IMold& mold) {
    std::vector<SectionShape> shapes;
    for (std::uint16_t s = 0; s < mold.GetNumSections(); ++s) shapes.push_back({Points(mold, s), mold.GetSection(s)->GetState()});
    return shapes;
  }
  void Save() {
    SaveObject(vfs->CreateFile(kFile, 34, kWritableFolder, Data().c_str(), "./"), pipeline, kNode, GetParam(),
               CSerializationManager::eNoCheckTypes);
  }
  AutoPtr<Mirevo::IMoldPipeline> Read() { return ReadObject<Mirevo::IMoldPipeline>(vfs->OpenFile(kFile, 9), kNode); }
  // The saved list's "size" and the class of its first entry, read node by node; the entries' own
  // nodes are the modifiers' to read.
  std::pair<ULong, ULong> SavedListHead() {
    CSerializationManager m;
    m.UnserializeBegin(vfs->OpenFile(kFile, 9));
    EXPECT_TRUE(CManagerAccess::OpenNode(m, kNode, SerializeHelper::TUserClass));
    std::string name;
    ULong instance = 0, implID = 0;
    unsigned char version = 0;
    CManagerAccess::OpenChunk(m, name, instance, implID, version);
    std::string path;
    m.Unserialize(path, "OriginalData");
    EXPECT_EQ(path, "Molds/Small/Small");
    EXPECT_TRUE(CManagerAccess::OpenNode(m, "Modifiers", SerializeHelper::TVector));
    ULong size = 0;
    m.Unserialize(size, "size");
    EXPECT_TRUE(CManagerAccess::OpenNode(m, "d0", SerializeHelper::TUserClass));
    CManagerAccess::OpenChunk(m, name, instance, implID, version);
    return {size, implID};
  }
  std::string FileText() { return ReadText(root / "data" / kFile); }
  static std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  AutoPtr<Kelm::IKelmSubSystem> grobs;
  AutoPtr<Mirevo::IShiftModifier> shift;
  AutoPtr<Mirevo::IDeleteSectionModifier> remove;
};

TEST_P(MoldPipelineDocument, AReadPipelineEvaluatesToTheSavedShapeOfEverySection) {
  EditWithBothModifiers();
  const std::vector<SectionShape> saved = Shapes(Evaluated());
  ASSERT_FALSE(saved[2].on);
  ASSERT_NE(saved[1].points, Points(Working(), 0)) << "edited";
  Save();

  EXPECT_EQ(SavedListHead(), std::make_pair(ULong{2}, kShiftClass));
  if (GetParam() == CSerializationManager::eModeXML) {
    const std::string text = FileText();
    for (const char* node : {"<OriginalData", "<Modifiers", "<size", "<d0", "<d1", "<ModifierState", "<NumSections",
                             "<Sections", "<Parameters", "<SectionsState"}) {
      EXPECT_THAT(text, HasSubstr(node));
    }
  }

  AutoPtr<Mirevo::IMoldPipeline> read = Read();
  ASSERT_NE(read.Get(), nullptr);
  ASSERT_EQ(read->GetNumModifiers(), 2u);
  EXPECT_EQ(read->GetModifier(0)->GetImplID(), kShiftClass);
  EXPECT_EQ(read->GetModifier(1)->GetImplID(), kDeleteSectionClass);
  auto& concrete = *static_cast<Mirevo::CMoldPipeline*>(read.Get());
  EXPECT_EQ(Shapes(*concrete.GetEvaluatedMold()), saved);
}

INSTANTIATE_TEST_SUITE_P(Formats, MoldPipelineDocument,
                         ::testing::Values(CSerializationManager::eModeBinary, CSerializationManager::eModeXML),
                         [](const auto& info) {
                           return std::string(info.param == CSerializationManager::eModeXML ? "XML" : "Binary");
                         });

}  // namespace
