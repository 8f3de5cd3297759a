// The edit-section modifier's saved form in a garment's mold pipeline ("MoldPipeline" written with
// SerializeObject into a binary or an XML chunk file): its drags come back whole in a read pipeline;
// documents written by code in the modifier's layout, saved with another mold, load and apply as
// far as the mold goes, and their offsets meet the mold's points at the first activation.
#include <filesystem>
#include <fstream>

#include "EditSectionFixture.h"
#include "EditSectionSavedForm.h"
#include "Math/PointOps.h"
#include "Mirevo/IMold.h"
#include "SavedObjects.h"
#include "SerializeHelperSTL.h"
#include "moldpipeline/MoldPipeline.h"

namespace EditSectionTesting {
namespace {

using Core::CSerializationManager;
using EditSectionSaving::CEditSectionSavedForm;
using EditSectionSaving::CMoldPipelineSavedForm;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

constexpr const char* kNode = "MoldPipeline";
constexpr const char* kFile = "garment.sav";
constexpr Pixel kUp{0, -20};

// Offsets 1, 2, 3, ... along x, y and z, so that each one is told apart.
Points Offsets(std::size_t count) {
  Points offsets;
  for (std::size_t i = 0; i < count; ++i) {
    const float k = static_cast<float>(i + 1);
    offsets.push_back({k, 2.0f * k, -k});
  }
  return offsets;
}

Points Head(const Points& points, std::size_t count) { return Points(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(count)); }

class EditSectionDocument : public EditSectionTest {
protected:
  void Save(const AutoPtr<Core::ISerializable>& object,
            CSerializationManager::SerializeMode mode = CSerializationManager::eModeBinary) {
    GarmentTesting::SaveObject(vfs->CreateFile(kFile, 34, kWritableFolder, Data().c_str(), "./"), object, kNode, mode,
                               CSerializationManager::eNoCheckTypes);
  }
  AutoPtr<Mirevo::IMoldPipeline> Read() {
    return GarmentTesting::ReadObject<Mirevo::IMoldPipeline>(vfs->OpenFile(kFile, 9), kNode);
  }
  // A document of the small torso whose edit-section modifier holds `edits`, read back.
  AutoPtr<Mirevo::IMoldPipeline> ReadWritten(const CEditSectionSavedForm& edits) {
    AutoPtr<CMoldPipelineSavedForm> document = Make<CMoldPipelineSavedForm>();
    document->path = kSmallTorso;
    AutoPtr<CEditSectionSavedForm> held = Make<CEditSectionSavedForm>(edits);
    document->modifiers.emplace_back(held.Get());
    Save(AutoPtr<Core::ISerializable>(document.Get()));
    return Read();
  }
  // The read pipeline becomes the one the test works with.
  void WorkWith(const AutoPtr<Mirevo::IMoldPipeline>& read) {
    pipeline->DeactivateCurrent();
    pipeline = read;
    modifier = read->GetModifier(0);
    pipeline->SetEnvironment(windowManagerGrob, viewport);
  }
  static Mirevo::IMold& EvaluatedOf(Mirevo::IMoldPipeline& of) { return *static_cast<Mirevo::CMoldPipeline&>(of).GetEvaluatedMold(); }
  std::string FileText() {
    std::ifstream in(root / "data" / kFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

class EditSectionRoundTrip : public EditSectionDocument,
                             public ::testing::WithParamInterface<CSerializationManager::SerializeMode> {};

// Two sections dragged and the modifier committed: the read pipeline's modifier holds the same
// state, flags and offsets, and its evaluated mold is the saved one's.
TEST_P(EditSectionRoundTrip, TheFlagsAndOffsetsOfTheDragsComeBackInAReadPipeline) {
  Activate();
  for (u16 s : {1, 2}) {
    Select({s});
    DragPoint(s, 0, kUp);
  }
  pipeline->CommitActiveModifier();
  const std::vector<bool> flags = Edits().changed;
  ASSERT_THAT(flags, ElementsAre(false, true, true, false, false, false, false, false));
  Save(AutoPtr<Core::ISerializable>(pipeline), GetParam());
  if (GetParam() == CSerializationManager::eModeXML) {
    const std::string text = FileText();
    EXPECT_THAT(text, HasSubstr("<ModifierState"));
    EXPECT_THAT(text, HasSubstr("<SectionsChanged"));
    const std::size_t first = text.find("<SectionVector");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find("<SectionVector", first + 1), std::string::npos) << "one per changed section";
  }

  AutoPtr<Mirevo::IMoldPipeline> read = Read();
  ASSERT_NE(read.Get(), nullptr);
  ASSERT_EQ(read->GetNumModifiers(), 1u);
  ASSERT_EQ(read->GetModifier(0)->GetImplID(), kEditSectionClass);
  auto& edited = *static_cast<Mirevo::CEditSectionModifier*>(read->GetModifier(0));
  EXPECT_TRUE(edited.ModifierState());
  EXPECT_EQ(edited.Edits().changed, flags);
  for (u16 s : {1, 2}) {
    EXPECT_TRUE(PointsNear(edited.Edits().displacement[s], Edits().displacement[s], 1e-5f)) << "section " << s;
  }
  for (u16 s = 0; s < Mold().GetNumSections(); ++s) {
    EXPECT_TRUE(PointsNear(ShiftTesting::PointsOf(EvaluatedOf(*read), s), ShiftTesting::PointsOf(EvaluatedOf(*pipeline), s)))
        << "section " << s;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, EditSectionRoundTrip,
                         ::testing::Values(CSerializationManager::eModeBinary, CSerializationManager::eModeXML),
                         [](const auto& info) {
                           return std::string(info.param == CSerializationManager::eModeXML ? "XML" : "Binary");
                         });

// Edits saved with a larger mold: flags for ten sections (one past the small torso's eight is
// changed), a torso ring with more offsets than points and an arm ring with fewer. They apply as far
// as both go, and one line tells of the mismatch, once.
TEST_F(EditSectionDocument, EditsSavedWithALargerMoldApplyAsFarAsTheMoldGoes) {
  CEditSectionSavedForm edits;
  edits.flags.assign(10, false);
  edits.flags[1] = edits.flags[5] = edits.flags[9] = true;
  edits.lists = {Offsets(6), Offsets(2), Offsets(3)};
  AutoPtr<Mirevo::IMoldPipeline> read;
  ASSERT_EQ(ErrorOf([&] { read = ReadWritten(edits); }), "<no error>");
  ASSERT_NE(read.Get(), nullptr);
  Mirevo::IMold& evaluated = EvaluatedOf(*read);
  for (u16 s = 0; s < evaluated.GetNumSections(); ++s) {
    Points wanted = loaded[s];
    if (s == 1) wanted = Plus(loaded[1], Head(Offsets(6), 4));
    if (s == 5) wanted = Plus(loaded[5], Offsets(2));
    EXPECT_TRUE(PointsNear(ShiftTesting::PointsOf(evaluated, s), wanted)) << "section " << s;
  }
  ASSERT_THAT(Errors(), SizeIs(1));
  EXPECT_THAT(Errors()[0], HasSubstr("10 sections"));
  // Applied again: the mismatch is not told again.
  EXPECT_TRUE(read->GetModifier(0)->ApplyTo(&evaluated));
  EXPECT_THAT(Errors(), SizeIs(1));
}

// Offsets loaded with a document meet the mold's points at the first activation: a list of one
// offset per point is kept, a longer one cut and a shorter one padded with zeros, each of those
// told; the next drag grows the kept offsets.
TEST_F(EditSectionDocument, LoadedOffsetsAreKeptOrFittedToThePointsAtTheFirstActivation) {
  CEditSectionSavedForm edits;
  edits.flags.assign(8, false);
  edits.flags[1] = edits.flags[2] = edits.flags[3] = true;
  edits.lists = {Offsets(4), Offsets(6), Offsets(2)};
  WorkWith(ReadWritten(edits));
  ASSERT_EQ(modifier->GetImplID(), kEditSectionClass);
  const std::size_t toldBefore = Errors().size();  // the read pipeline's evaluation told of section 2's list
  Activate();
  EXPECT_TRUE(PointsNear(Edits().displacement[1], Offsets(4)));
  EXPECT_TRUE(PointsNear(Edits().displacement[2], Head(Offsets(6), 4)));
  EXPECT_TRUE(PointsNear(Edits().displacement[3], {Offsets(2)[0], Offsets(2)[1], {0, 0, 0}, {0, 0, 0}}));
  std::vector<std::string> errors = Errors();
  errors.erase(errors.begin(), errors.begin() + static_cast<std::ptrdiff_t>(toldBefore));
  ASSERT_THAT(errors, SizeIs(2));
  EXPECT_THAT(errors[0], HasSubstr("6 offsets for the 4 points of section 2"));
  EXPECT_THAT(errors[1], HasSubstr("2 offsets for the 4 points of section 3"));

  Select({1});
  const CPoint3f before = PointOf(1, 0);
  DragPoint(1, 0, kUp);
  const Points wanted = {Offsets(4)[0] + (PointOf(1, 0) - before), Offsets(4)[1], Offsets(4)[2], Offsets(4)[3]};
  EXPECT_TRUE(PointsNear(Edits().displacement[1], wanted, 1e-4f));
}

}  // namespace
}  // namespace EditSectionTesting
