// The loose modifier's saved weights: a garment's mold pipeline with the loose modifier saved as a
// garment saves it ("MoldPipeline" in a binary or an XML chunk file) and read into a new pipeline;
// and saved forms no drag could leave, written by a stand-in and read into a loose modifier that is
// applied to the mold.
#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "ConfigSystem.h"
#include "LooseModifierFixture.h"
#include "LooseSavedForm.h"
#include "Mirevo/IMoldPipeline.h"
#include "SavedObjects.h"
#include "SerializeHelperSTL.h"
#include "moldpipeline/MoldPipeline.h"

namespace {

using namespace LooseTesting;
using Core::CSerializationManager;
using LooseSaving::Pair;
using SerializeHelper::CManagerAccess;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::SizeIs;

constexpr ULong kPipelineClass = 74494;
constexpr const char* kActionManagerKey = "Mirevo.ActionManager";
constexpr const char* kNode = "MoldPipeline";

// The loose modifier's nodes, as the first modifier of a saved pipeline holds them.
struct LooseNodes {
  bool state = false;
  // The mold's own section count, 8 for the small torso, not the number of entries in `sections`.
  u16 sectionCount = 0;
  std::vector<u16> sections;
  // Runs parallel to `sections`: entry i is the number of template and weights pairs saved for
  // section i of that list.
  std::vector<u16> pairCounts;
  // One list for each section whose pair count is not 0, so it can be shorter than `sections`.
  std::vector<std::vector<Pair>> parameters;
  // Compares member by member, the weights exactly and without tolerance, so a second save has to
  // reproduce the same floats.
  bool operator==(const LooseNodes&) const = default;
};

class LooseSavingTest : public LooseModifierTest {
protected:
  void SetUp() override {
    LooseModifierTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the rest of this
    // setup has to stop by itself.
    if (HasFatalFailure()) return;
    MountWritable();
    // The pipeline tests never hand a history to the modifier; it is offered through the
    // configuration under this key. `Load` below calls SetActionManager instead.
    Config().AddPropertyObject(kActionManagerKey, history->GetInterface(ICommon::iid));
  }

  // The key the templates panel gives a template of the test's mold: its lower-cased folder and name.
  std::string KeyOf(const std::string& name) const {
    std::string key = moldFolder + "LooseTemplates/" + name;
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
  }
  std::vector<Points> Shapes(Mirevo::IMold& of) {
    std::vector<Points> shapes;
    // The index in the result is the section number. The points are copied, so a result kept from
    // before a save is unaffected by later changes to the mold.
    for (u16 s = 0; s < of.GetNumSections(); ++s) shapes.push_back(ShiftTesting::PointsOf(of, s));
    return shapes;
  }
  std::string FileText(const char* file) {
    // Opened as binary so that the bytes come back unchanged on Windows too. A file that can't be
    // opened gives an empty text, which a HasSubstr check rejects.
    std::ifstream in(std::filesystem::path(Data()) / file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  template <class T>
  void SaveObject(const char* file, const AutoPtr<T>& object, const char* node, CSerializationManager::SerializeMode mode) {
    GarmentTesting::SaveObject(vfs->CreateFile(file, 34, kWritableFolder, Data().c_str(), "./"), object, node, mode,
                               CSerializationManager::eCheckTypes);
  }
  template <class T>
  AutoPtr<T> ReadObject(const char* file, const char* node) {
    // No mode is passed on reading, so the same call serves binary and XML files.
    return GarmentTesting::ReadObject<T>(vfs->OpenFile(file, 9), node);
  }
};

// ================================================================================================
// In a garment's mold pipeline

class LoosePipelineSaving : public LooseSavingTest,
                            public ::testing::WithParamInterface<CSerializationManager::SerializeMode> {
protected:
  // The pipeline's own loose modifier takes the place of the fixture's, on the pipeline's working
  // mold.
  void SetUp() override {
    LooseSavingTest::SetUp();
    if (HasFatalFailure()) return;
    pipeline = kernel.CreateObject(kPipelineClass);
    ASSERT_NE(pipeline.Get(), nullptr);
    ASSERT_TRUE(pipeline->SetMold((moldFolder + "Small").c_str()));
    pipeline->SetEnvironment(windowManagerGrob, nullptr);
    // The fixture's modifier is taken down before its pointer is overwritten; from here on the
    // inherited helpers reach the new one.
    modifier->Destroy();
    modifier = kernel.CreateObject(kLooseClass);
    // The first modifier added has index 0, which `LooseOf` and the node "d0" in `ReadNodes` both
    // rely on.
    pipeline->AddModifier(modifier);
    // Select, PointsOf and BasePoints work on `mold`, so it has to be the pipeline's own mold for
    // the drags to be seen there.
    mold = pipeline->GetMold();
  }
  void TearDown() override {
    // Deactivated while both pipelines are still held; clearing the flag then records that no
    // modifier is active when the base TearDown runs.
    if (activated) modifier->Deactivate();
    activated = false;
    read = nullptr;
    pipeline = nullptr;
    LooseSavingTest::TearDown();
  }

  static Mirevo::IMold& Evaluated(Mirevo::IMoldPipeline& of) {
    // The evaluated mold is reached through the concrete class. It is the one compared before and
    // after a load, while the drags work on the mold from GetMold.
    return *static_cast<Mirevo::CMoldPipeline&>(of).GetEvaluatedMold();
  }
  static Mirevo::CLooseModifier& LooseOf(Mirevo::IMoldPipeline& of) {
    // The cast is unchecked: modifier 0 must be a loose modifier.
    return static_cast<Mirevo::CLooseModifier&>(*of.GetModifier(0));
  }
  void Save(const char* file, Mirevo::IMoldPipeline* what) { SaveObject(file, AutoPtr<Mirevo::IMoldPipeline>(what), kNode, GetParam()); }
  AutoPtr<Mirevo::IMoldPipeline> Read(const char* file) { return ReadObject<Mirevo::IMoldPipeline>(file, kNode); }
  // Walks the file by hand down to the first modifier, without creating a pipeline, so a test sees
  // the stored nodes themselves and not what a loaded modifier makes of them.
  LooseNodes ReadNodes(const char* file) {
    CSerializationManager m;
    m.UnserializeBegin(vfs->OpenFile(file, 9));
    std::string name, moldPath;
    ULong instance = 0, implID = 0, size = 0;
    unsigned char version = 0;
    EXPECT_TRUE(CManagerAccess::OpenNode(m, kNode, SerializeHelper::TUserClass));
    CManagerAccess::OpenChunk(m, name, instance, implID, version);
    // The mold path here and the modifier count below are read in their turn, but their values are
    // not used.
    m.Unserialize(moldPath, "OriginalData");
    EXPECT_TRUE(CManagerAccess::OpenNode(m, "Modifiers", SerializeHelper::TVector));
    m.Unserialize(size, "size");
    EXPECT_TRUE(CManagerAccess::OpenNode(m, "d0", SerializeHelper::TUserClass));
    // Overwrites the values of the pipeline's chunk, so the two checks below are about the
    // modifier's class and version.
    CManagerAccess::OpenChunk(m, name, instance, implID, version);
    EXPECT_EQ(implID, kLooseClass);
    EXPECT_EQ(version, 0);
    LooseNodes nodes;
    m.Unserialize(nodes.state, "ModifierState");
    // A modifier saved without weights has no further nodes; the remaining members keep their
    // empty defaults.
    if (!nodes.state) return nodes;
    m.Unserialize(nodes.sectionCount, "NumSections");
    SerializeHelper::UnserializeItem(m, nodes.sections, "Sections", nullptr);
    SerializeHelper::UnserializeItem(m, nodes.pairCounts, "SectionMolds", nullptr);
    SerializeHelper::UnserializeItem(m, nodes.parameters, "Parameters", nullptr);
    return nodes;
  }

  // Sections 1 and 2 loosened by half toward "default" and fully toward "wide", the loose modifier's
  // work committed and the garment saved.
  void SaveEditedGarment() {
    pipeline->SetActiveModifier(modifier);
    // Set by hand because the pipeline activates the modifier here, not the fixture's `Activate`.
    // If a later step fails, TearDown still deactivates it.
    activated = true;
    Select({1, 2});
    Drag(0.5f);
    Choose("wide");
    Select({1, 2});
    Drag(1.0f);
    pipeline->CommitActiveModifier();
    activated = false;
    // Taken after the commit and just before the save, as the shapes a loaded garment has to
    // reproduce.
    saved = Shapes(Evaluated(*pipeline));
    Save("garment.sav", pipeline);
  }
  // The modifier the fixture's helpers work from now on: the read pipeline's, on its working mold.
  void WorkOnRead() {
    read->SetEnvironment(windowManagerGrob, nullptr);
    // Must come before the helpers are used again: Select, Drag, Slider and Templates all go
    // through `modifier`, which until now was the first pipeline's.
    modifier = &LooseOf(*read);
    mold = read->GetMold();
    read->SetActiveModifier(modifier);
    activated = true;
  }

  AutoPtr<Mirevo::IMoldPipeline> pipeline;
  AutoPtr<Mirevo::IMoldPipeline> read;
  std::vector<Points> saved;
};

TEST_P(LoosePipelineSaving, ANeverDraggedModifierSavesOnlyItsStateAndReadsBackInactive) {
  Save("garment.sav", pipeline);
  const LooseNodes nodes = ReadNodes("garment.sav");
  EXPECT_FALSE(nodes.state);
  // Node names are looked for as tags in the XML form only.
  if (GetParam() == CSerializationManager::eModeXML) {
    EXPECT_THAT(FileText("garment.sav"), HasSubstr("<ModifierState"));
    EXPECT_THAT(FileText("garment.sav"), Not(HasSubstr("<NumSections")));
  }
  read = Read("garment.sav");
  ASSERT_NE(read.Get(), nullptr);
  EXPECT_FALSE(LooseOf(*read).IsActive());
  EXPECT_EQ(Shapes(Evaluated(*read)), Shapes(Evaluated(*pipeline)));
}

TEST_P(LoosePipelineSaving, TheSavedWeightsComeBackIntoANewPipelineAndADragContinuesFromThem) {
  SaveEditedGarment();
  const LooseNodes nodes = ReadNodes("garment.sav");
  EXPECT_TRUE(nodes.state);
  EXPECT_EQ(nodes.sectionCount, 8);
  EXPECT_THAT(nodes.sections, ElementsAre(1, 2));
  EXPECT_THAT(nodes.pairCounts, ElementsAre(2, 2));
  // Pairs stand in the order of the template list, "default" before "wide", with one weight for
  // each of the ring's four points. Both sections got the same drags, so both have the same pairs.
  const std::vector<Pair> pairs = {{KeyOf("default"), {0.5f, 0.5f, 0.5f, 0.5f}}, {KeyOf("wide"), {1, 1, 1, 1}}};
  EXPECT_THAT(nodes.parameters, ElementsAre(pairs, pairs));
  if (GetParam() == CSerializationManager::eModeXML) {
    for (const char* node : {"<SectionMolds", "<Parameters", "<first", "<second"}) EXPECT_THAT(FileText("garment.sav"), HasSubstr(node));
  }

  Templates().ResetAllTemplates();  // the plug-in's templates forget the weights
  read = Read("garment.sav");
  ASSERT_NE(read.Get(), nullptr);
  // Exact equality: the loaded weights and base positions must give the very same floats as before
  // the save.
  EXPECT_EQ(Shapes(Evaluated(*read)), saved);
  Mirevo::CLooseTemplatesPanel& loaded = *LooseOf(*read).GetTemplatesPanel();
  ASSERT_EQ(loaded.GetNumListed(), 2u);
  EXPECT_TRUE(WeightsNear(*loaded.GetListed(0).WeightsOf(1), {0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_TRUE(WeightsNear(*loaded.GetListed(1).WeightsOf(2), {1, 1, 1, 1}));

  WorkOnRead();
  Select({1});
  EXPECT_EQ(Templates().GetCurrentTemplate(), &Template("default"));
  EXPECT_EQ(Slider(), 0.5f) << "the saved weights' mean";
  // Changes the current template "default" only, from 0.5 to 1. The weight of 1 for "wide" comes
  // from the file and must still be there after the drag.
  Drag(1.0f);
  EXPECT_TRUE(WeightsNear(WeightsOf("default", 1), {1, 1, 1, 1}));
  EXPECT_TRUE(WeightsNear(WeightsOf("wide", 1), {1, 1, 1, 1}));
  const Points base = BasePoints(1);
  Points both(base.size());
  for (std::size_t j = 0; j < base.size(); ++j) {
    const CPoint3f& d = defaultShape[1][j];
    const CPoint3f& w = wideShape[1][j];
    // Displacements add up, they are not averaged. For point 0 of section 1, "default" gives (0.5,
    // 2, -0.5) and "wide" (2, 0, 1), so the point ends (2.5, 2, 0.5) away from its base.
    both[j] = Loosened(base[j], {{1.0f, {d.x - base[j].x, d.y - base[j].y, d.z - base[j].z}},
                                 {1.0f, {w.x - base[j].x, w.y - base[j].y, w.z - base[j].z}}});
  }
  EXPECT_TRUE(PointsNear(PointsOf(1), both));
}

TEST_P(LoosePipelineSaving, SavingALoadedUneditedModifierWritesTheSameNodesAgain) {
  SaveEditedGarment();
  read = Read("garment.sav");
  ASSERT_NE(read.Get(), nullptr);
  // The read pipeline is saved without being activated, so the weights must pass from the loaded
  // form to the new one with no drag to rebuild them.
  Save("again.sav", read);
  EXPECT_EQ(ReadNodes("again.sav"), ReadNodes("garment.sav"));
}

INSTANTIATE_TEST_SUITE_P(Formats, LoosePipelineSaving,
                         ::testing::Values(CSerializationManager::eModeBinary, CSerializationManager::eModeXML),
                         [](const auto& info) {
                           // The name becomes part of the test's name, where GoogleTest accepts
                           // only letters, digits and underscores.
                           return std::string(info.param == CSerializationManager::eModeXML ? "XML" : "Binary");
                         });

// ================================================================================================
// Saved forms no drag leaves

class LooseSavedForms : public LooseSavingTest {
protected:
  // The form saved, read back as a loose modifier, wired as its pipeline wires it after a load and
  // applied to the mold.
  void Load(const LooseSaving::CLooseSavedForm& form) {
    AutoPtr<LooseSaving::CLooseSavedForm> stand(new LooseSaving::CLooseSavedForm(form));
    // The new object already counts one reference and the AutoPtr adds its own; giving the first
    // back leaves the pointer as sole owner.
    stand->Release();
    SaveObject("loose.sav", stand, "Loose", CSerializationManager::eModeBinary);
    // Read through the modifier's interface, so what was written from the form comes back as a
    // real loose modifier.
    loaded = ReadObject<Mirevo::ILooseModifier>("loose.sav", "Loose");
    ASSERT_NE(loaded.Get(), nullptr);
    loaded->SetMold(mold);
    loaded->SetActionManager(history);
    // Comes last, since the mold and the history have to be set before the saved weights are
    // applied.
    loaded->ApplyTo(mold);
  }
  Mirevo::CLooseModifier& Loaded() { return static_cast<Mirevo::CLooseModifier&>(*loaded); }
  static LooseSaving::CLooseSavedForm Form(std::vector<u16> sections, std::vector<u16> pairCounts,
                                           std::vector<std::vector<Pair>> parameters) {
    LooseSaving::CLooseSavedForm form;
    // Matches the small torso. The lists are passed on unchecked, so a caller keeps `pairCounts`
    // as long as `sections`.
    form.sectionCount = 8;
    form.sections = std::move(sections);
    form.pairCounts = std::move(pairCounts);
    form.parameters = std::move(parameters);
    return form;
  }
  void TearDown() override {
    loaded = nullptr;
    LooseSavingTest::TearDown();
  }

  // Separate from the fixture's `modifier`, though both use the same mold: the loaded weights are
  // asked of `Loaded()`, not of the fixture's helpers such as WeightsOf.
  AutoPtr<Mirevo::ILooseModifier> loaded;
};

// A template that is gone from the mold's folder takes no part; the key stays in the saved form.
TEST_F(LooseSavedForms, ASavedKeyThatNamesNoListedTemplateLoosensWithTheOthersOnly) {
  Load(Form({1}, {2}, {{{KeyOf("default"), {0.5f, 0.5f, 0.5f, 0.5f}}, {KeyOf("gone"), {1, 1, 1, 1}}}}));
  ASSERT_EQ(Loaded().GetTemplatesPanel()->GetTemplateKey(0).c_str(), KeyOf("default"));
  // Halfway to "default" and no further: the full weights under the missing key add nothing.
  EXPECT_TRUE(PointsNear(PointsOf(1), TowardTemplate(1, defaultShape, 0.5f)));
  // Brings the saved form up to date as a save would, so the next checks see what would be
  // written.
  Loaded().PreSerialize();
  ASSERT_THAT(Loaded().GetSavedWeights().parameters, SizeIs(1));
  EXPECT_EQ(Loaded().GetSavedWeights().parameters[0][1].first, KeyOf("gone")) << "saved again as it was read";
}

// "Parameters" holds pairs only for the sections whose count is not 0.
TEST_F(LooseSavedForms, ParametersHoldPairsOnlyForSectionsThatHaveThemAndAreReadInTurn) {
  // Section 1 has count 0 and takes no list, so section 2 takes the first ("default" at 1) and
  // section 3 the second ("wide" at 0.5). Indexing the lists by section position would give
  // section 1 the weights of section 2.
  Load(Form({1, 2, 3}, {0, 1, 1},
            {{{KeyOf("default"), {1, 1, 1, 1}}}, {{KeyOf("wide"), {0.5f, 0.5f, 0.5f, 0.5f}}}}));
  EXPECT_TRUE(PointsNear(PointsOf(1), BasePoints(1)));
  EXPECT_TRUE(PointsNear(PointsOf(2), defaultShape[2]));
  EXPECT_TRUE(PointsNear(PointsOf(3), TowardTemplate(3, wideShape, 0.5f)));
  Mirevo::CLooseTemplatesPanel& panel = *Loaded().GetTemplatesPanel();
  EXPECT_TRUE(WeightsNear(*panel.GetListed(0).WeightsOf(2), {1, 1, 1, 1}));
  EXPECT_TRUE(WeightsNear(*panel.GetListed(1).WeightsOf(3), {0.5f, 0.5f, 0.5f, 0.5f}));
}

// Saved sections at or past the mold's section count are skipped, told in one log line.
TEST_F(LooseSavedForms, SavedSectionsTheMoldLacksAreSkippedWithOneLogLine) {
  const std::vector<Pair> full = {{KeyOf("default"), {1, 1, 1, 1}}};
  // Valid sections are 0 to 7, so 8 is the first one past the end and 999 lies far beyond; section
  // 1 must still be loosened.
  Load(Form({1, 8, 999}, {1, 1, 1}, {full, full, full}));
  EXPECT_TRUE(PointsNear(PointsOf(1), defaultShape[1]));
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("do not fit a mold of 8 sections: 2 saved sections skipped")));
  // Applying again must not repeat the message, so the count of log lines stays at one.
  loaded->Apply(nullptr);
  EXPECT_THAT(Errors(), SizeIs(1));
}

}  // namespace
