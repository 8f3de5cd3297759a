// The loose templates panel without its grobs: the templates it finds below a mold's folder and
// lists, the plug-in's one list they live in, their displacements for the panel's mold (templates
// of another mold among them), the current template across relists, the selection it shows, and
// the mold's shape saved as a template.
#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "LooseTemplateFixture.h"
#include "ShiftTestSupport.h"

namespace {

using namespace GarmentTesting;
using Math::CPoint3f;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using Mirevo::CLooseTemplateList;
using Mirevo::LooseTemplate;

CLooseTemplateList& Shared() { return CLooseTemplateList::Shared(); }

std::set<std::string> SharedKeys() {
  std::set<std::string> keys;
  for (std::size_t i = 0; i < Shared().Size(); ++i) keys.insert(Shared().At(i).key.c_str());
  return keys;
}

// ---- Finding and listing ----

// Only folders named "LooseTemplates" as written hold templates; any other folder is searched
// below; a mold lists the templates of its own folder's "LooseTemplates", "default" first whatever
// the names' order; a path met again in another letter case is the template already read.
TEST_F(LooseTemplateTest, ScanningFindsTheTemplatesOfEachMoldFolderAndListsDefaultFirst) {
  const MoldFiles::Mold files = SmallTorso();
  AutoPtr<Mirevo::IMold> small = MoldIn("Small", files);
  AutoPtr<Mirevo::IMold> other = MoldIn("Other", files);
  for (const char* name : {"a", "zeta", "default"}) WriteTemplate(std::string("Molds/Small/LooseTemplates/") + name + ".pkt", ShiftedTemplate(files, 1));
  WriteTemplate("Molds/Small/LooseTemplates/notes.txt", ShiftedTemplate(files, 1));
  WriteTemplate("Molds/Small/Extra/LooseTemplates/deep.pkt", ShiftedTemplate(files, 2));
  WriteTemplate("Molds/Small/Wrong/looseTemplates/ignored.pkt", ShiftedTemplate(files, 3));
  WriteTemplate("Molds/Small/Wrong/looseTemplates/LooseTemplates/inner.pkt", ShiftedTemplate(files, 3));
  WriteTemplate("Molds/Other/LooseTemplates/default.pkt", ShiftedTemplate(files, 4));
  WriteTemplate("Molds/Other/LooseTemplates/c.pkt", ShiftedTemplate(files, 4));

  Mirevo::CLooseTemplatesPanel& onSmall = NewPanel();
  onSmall.SetMold(small);
  EXPECT_THAT(ListedNames(onSmall), ElementsAre("default", "a", "zeta"));
  EXPECT_EQ(SharedKeys(), (std::set<std::string>{"molds/small/loosetemplates/a", "molds/small/loosetemplates/zeta",
                                                 "molds/small/loosetemplates/default",
                                                 "molds/small/extra/loosetemplates/deep",
                                                 "molds/small/wrong/loosetemplates/loosetemplates/inner"}));
  EXPECT_EQ(onSmall.GetListed(0).folderKey.c_str(), std::string("molds/small/loosetemplates/"));
  EXPECT_EQ(onSmall.GetListed(0).sortOrder, -1);
  EXPECT_EQ(onSmall.GetListed(1).sortOrder, 0);

  Mirevo::CLooseTemplatesPanel& onOther = NewPanel();
  onOther.SetMold(other);
  EXPECT_THAT(ListedNames(onOther), ElementsAre("default", "c"));
  EXPECT_THAT(ListedNames(onSmall), ElementsAre("default", "a", "zeta")) << "another panel's scan leaves this list";

  // The same folder named in other letters: the files are the templates read already, not read again.
  Overwrite("Molds/Small/LooseTemplates/a.pkt", "");
  const LooseTemplate* a = &onSmall.GetListed(1);
  const std::size_t known = Shared().Size();
  EXPECT_EQ(onOther.ListTemplates("MOLDS/small/"), 3u);
  EXPECT_EQ(Shared().Size(), known);
  EXPECT_EQ(&onOther.GetListed(1), a);
  EXPECT_EQ(a->data->GetNumSections(), files.sections.size()) << "the first read stands";

  // A folder that does not exist lists nothing.
  EXPECT_EQ(onOther.ListTemplates("Molds/Nowhere/"), 0u);
  EXPECT_THAT(MoldErrors(), IsEmpty());
}

// Keys are the lower-cased directory and name; a listed template is found by its key's hash.
TEST_F(LooseTemplateTest, TemplatesAreFoundByTheHashOfTheirKey) {
  const MoldFiles::Mold files = SmallTorso();
  AutoPtr<Mirevo::IMold> small = MoldIn("Small", files);
  for (const char* name : {"Flared", "DEFAULT", "b"}) WriteTemplate(std::string("Molds/Small/LooseTemplates/") + name + ".pkt", ShiftedTemplate(files, 1));
  Mirevo::CLooseTemplatesPanel& panel = NewPanel();
  panel.SetMold(small);
  ASSERT_THAT(ListedNames(panel), ElementsAre("default", "b", "flared"));
  for (ULong i = 0; i < panel.GetNumListed(); ++i) {
    const HashString key = panel.GetTemplateKey(i);
    EXPECT_EQ(panel.FindTemplate(HashString(std::string(key.c_str()))), static_cast<std::int32_t>(i)) << key.c_str();
  }
  EXPECT_EQ(std::string(panel.GetTemplateKey(2).c_str()), "molds/small/loosetemplates/flared");
  EXPECT_EQ(panel.FindTemplate(HashString("Molds/Small/LooseTemplates/Flared")), -1) << "keys are lower-cased texts";
  EXPECT_EQ(panel.FindTemplate(HashString("molds/other/loosetemplates/flared")), -1);
  EXPECT_EQ(panel.GetTemplateKey(7).GetHash(), HashString().GetHash()) << "no template there";
}

// ---- Displacements ----

// Per point: the template's point minus the mold's base point where both exist; everything the
// template or the mold lacks counts as no displacement, and nothing is read outside either.
TEST_F(LooseTemplateTest, DisplacementsCoverWhatTheTemplateAndTheMoldBothHave) {
  const MoldFiles::Mold files = SmallTorso();  // 8 sections: 4 rings of 4 points, 4 of 3
  AutoPtr<Mirevo::IMold> small = MoldIn("Small", files);
  MoldFiles::TemplateSections fitting = ShiftedTemplate(files, 2);
  MoldFiles::TemplateSections larger = fitting;
  larger[0].points.push_back({9, 9, 9});  // a point the mold's section 0 lacks
  larger[1].points.resize(2);             // points the template lacks
  larger[2].hasData = false;
  larger.push_back({true, {{5, 5, 5}}});  // sections the mold lacks
  larger.push_back({true, {{6, 6, 6}}});
  MoldFiles::TemplateSections smaller(fitting.begin(), fitting.begin() + 3);
  WriteTemplate("Molds/Small/LooseTemplates/larger.pkt", larger);
  WriteTemplate("Molds/Small/LooseTemplates/smaller.pkt", smaller);
  Mirevo::CLooseTemplatesPanel& panel = NewPanel();
  panel.SetMold(small);
  ASSERT_THAT(ListedNames(panel), ElementsAre("larger", "smaller"));

  const LooseTemplate& big = panel.GetListed(0);
  ASSERT_EQ(big.displacements.size(), 10u);
  ASSERT_EQ(big.weights.size(), 10u);
  EXPECT_THAT(big.weights[0], SizeIs(5));
  EXPECT_THAT(big.displacements[0], SizeIs(5));
  for (std::uint16_t j = 0; j < 4; ++j) {
    const CPoint3f d = big.DisplacementAt(0, j);
    EXPECT_NEAR(d.x, 2.0f, 1e-4f) << j;
    EXPECT_NEAR(d.y, 0.0f, 1e-4f) << j;
  }
  EXPECT_EQ(big.DisplacementAt(0, 4), CPoint3f(0, 0, 0)) << "the mold's section has no fifth point";
  EXPECT_THAT(big.displacements[1], SizeIs(2));
  EXPECT_EQ(big.DisplacementAt(1, 3), CPoint3f(0, 0, 0));
  EXPECT_EQ(big.DisplacementAt(2, 0), CPoint3f(0, 0, 0)) << "no data";
  EXPECT_EQ(big.DisplacementAt(8, 0), CPoint3f(0, 0, 0)) << "no such section in the mold";
  EXPECT_EQ(big.DisplacementAt(40, 0), CPoint3f(0, 0, 0));
  EXPECT_EQ(big.WeightAt(40, 0), 0.0f);

  LooseTemplate& small3 = panel.GetListed(1);
  EXPECT_THAT(small3.displacements, SizeIs(3));
  EXPECT_EQ(small3.WeightsOf(5), nullptr);
  EXPECT_EQ(small3.DisplacementAt(5, 1), CPoint3f(0, 0, 0));

  // A reset zeroes the weights and keeps their lengths; without one they stay.
  small3.weights[1][2] = 0.5f;
  panel.ComputeTemplateOffsets(small3, false);
  EXPECT_EQ(small3.WeightAt(1, 2), 0.5f);
  panel.ResetAllTemplates();
  EXPECT_EQ(small3.WeightAt(1, 2), 0.0f);
  EXPECT_THAT(small3.weights[1], SizeIs(4));

  // Choosing either and syncing a selection past its sections reads nothing outside them.
  SelectSections(*small, {1, 6, 7});
  panel.SelectTemplate(1);
  EXPECT_EQ(owner->synced, 1) << "section 1 only: the template has no 6 or 7";
  panel.SelectTemplate(0);
  EXPECT_EQ(owner->synced, 3) << "6 and 7 have data, and 1 has two points of four";
  EXPECT_THAT(panel.GetSelectedSections(), ElementsAre(1, 6, 7));
}

// ---- The current template ----

// The templates never move while the list grows and is sorted: panels keep theirs, and a relist
// keeps the current template current by its key at its new place.
TEST_F(LooseTemplateTest, TheCurrentTemplateSurvivesGrowthSortingAndRelists) {
  const MoldFiles::Mold files = SmallTorso();
  AutoPtr<Mirevo::IMold> small = MoldIn("Small", files);
  AutoPtr<Mirevo::IMold> many = MoldIn("Many", files);
  WriteTemplate("Molds/Small/LooseTemplates/a.pkt", ShiftedTemplate(files, 1));
  for (int i = 0; i < 40; ++i) WriteTemplate("Molds/Many/LooseTemplates/t" + std::to_string(i) + ".pkt", ShiftedTemplate(files, 2));
  WriteTemplate("Molds/Many/LooseTemplates/default.pkt", ShiftedTemplate(files, 3));
  WriteTemplate("Molds/Elsewhere/LooseTemplates/unlisted.pkt", ShiftedTemplate(files, 3));

  Mirevo::CLooseTemplatesPanel& panel = NewPanel();
  panel.SetMold(small);
  panel.SelectTemplate(0);
  LooseTemplate* current = panel.GetCurrentTemplate();
  ASSERT_NE(current, nullptr);
  current->weights[2][1] = 0.75f;

  Mirevo::CLooseTemplatesPanel& busy = NewPanel();
  busy.SetMold(many);  // forty-one more, "default" sorted before them all
  ASSERT_EQ(busy.GetNumListed(), 41u);
  EXPECT_EQ(busy.GetListed(0).name, "default");
  EXPECT_EQ(&Shared().At(0), &busy.GetListed(0));
  EXPECT_EQ(panel.GetCurrentTemplate(), current);
  EXPECT_EQ(current->name, "a");
  EXPECT_EQ(current->WeightAt(2, 1), 0.75f);
  EXPECT_EQ(&panel.GetListed(0), current);

  // A "default" joins the mold's folder: relisted, "a" stays current, now second.
  ASSERT_TRUE(panel.SaveFromMold("Molds/Small/LooseTemplates/default.pkt"));
  panel.SetMold(small);
  ASSERT_THAT(ListedNames(panel), ElementsAre("default", "a"));
  EXPECT_EQ(panel.GetCurrentTemplate(), current);
  EXPECT_EQ(panel.GetCurrentIndex(), 1);
  const int told = owner->told;
  panel.SelectTemplate(1);
  EXPECT_EQ(owner->told, told) << "already current";

  // A mold of another folder does not list it: no template is current there.
  panel.SetMold(many);
  EXPECT_EQ(panel.GetCurrentTemplate(), nullptr);
  EXPECT_EQ(panel.GetCurrentIndex(), -1);
  EXPECT_EQ(panel.SyncSelection(), 0);

  // No mold: nothing listed, and nothing scanned.
  const std::size_t known = Shared().Size();
  busy.SelectTemplate(3);
  busy.SetMold(nullptr);
  EXPECT_EQ(busy.GetNumListed(), 0u);
  EXPECT_EQ(busy.GetCurrentTemplate(), nullptr);
  EXPECT_EQ(Shared().Size(), known);
}

// Choosing the template already current, or none at all, changes nothing and tells nobody; a
// template's preview is built once, at its first choice.
TEST_F(LooseTemplateTest, SelectingTellsTheOwnerOnlyOfAChange) {
  const MoldFiles::Mold files = SmallTorso();
  AutoPtr<Mirevo::IMold> bare = MoldIn("Bare", files);
  AutoPtr<Mirevo::IMold> small = MoldIn("Small", files);
  WriteTemplate("Molds/Small/LooseTemplates/a.pkt", ShiftedTemplate(files, 1));
  WriteTemplate("Molds/Small/LooseTemplates/b.pkt", ShiftedTemplate(files, 2));
  Mirevo::CLooseTemplatesPanel& panel = NewPanel();
  panel.SetMold(bare);
  panel.SelectTemplate(0);
  EXPECT_EQ(owner->told, 0) << "nothing listed";
  EXPECT_EQ(panel.GetCurrentIndex(), -1);

  panel.SetMold(small);
  ASSERT_EQ(panel.GetNumListed(), 2u);
  EXPECT_FALSE(panel.GetListed(1).displayBuilt);
  panel.SelectTemplate(1);
  EXPECT_EQ(owner->told, 1);
  EXPECT_TRUE(panel.GetListed(1).displayBuilt);
  auto& data = static_cast<Mirevo::CLoosenMoldData&>(*panel.GetListed(1).data);
  Voxadel::IMeshBuffer* mesh = data.DisplayMesh();
  ASSERT_NE(mesh, nullptr);
  panel.SelectTemplate(1);
  panel.SelectTemplate(2);
  panel.SelectTemplate(static_cast<ULong>(-1));
  EXPECT_EQ(owner->told, 1);
  panel.SelectTemplate(0);
  panel.SelectTemplate(1);
  EXPECT_EQ(owner->told, 3);
  EXPECT_EQ(data.DisplayMesh(), mesh) << "built once";
}

// Every selected section is marked in the template; only those it has data for are counted.
TEST_F(LooseTemplateTest, SyncSelectionCountsTheSelectedSectionsWithData) {
  const MoldFiles::Mold files = SmallTorso();
  AutoPtr<Mirevo::IMold> small = MoldIn("Small", files);
  MoldFiles::TemplateSections sections = ShiftedTemplate(files, 1);
  for (std::size_t s = 4; s < sections.size(); ++s) sections[s] = {};  // the arms without data
  WriteTemplate("Molds/Small/LooseTemplates/torso.pkt", sections);
  Mirevo::CLooseTemplatesPanel& panel = NewPanel();
  panel.SetMold(small);
  EXPECT_EQ(panel.SyncSelection(), 0) << "no current template";
  panel.SelectTemplate(0);

  SelectSections(*small, {1, 5, 2});
  EXPECT_EQ(panel.SyncSelection(), 2);
  EXPECT_THAT(panel.GetSelectedSections(), ElementsAre(1, 2));
  auto& data = static_cast<Mirevo::CLoosenMoldData&>(*panel.GetCurrentTemplate()->data);
  EXPECT_TRUE(data.IsSelected(5));
  EXPECT_FALSE(data.IsSelected(0));
  SelectSections(*small, {});
  EXPECT_EQ(panel.SyncSelection(), 0);
  EXPECT_FALSE(data.IsSelected(1));
}

// ---- Saving ----

// The mold's current shape goes to the file as the mold pipeline writes it; the next scan lists a
// new file, and a file listed already keeps the content read first.
TEST_F(LooseTemplateTest, ASavedTemplateIsListedAtTheNextScanAndAFailedSaveIsReported) {
  const MoldFiles::Mold files = SmallTorso();
  AutoPtr<Mirevo::IMold> small = MoldIn("Small", files);
  std::filesystem::create_directories(OnDisk("Molds/Small/LooseTemplates"));
  Mirevo::CLooseTemplatesPanel& panel = NewPanel();
  panel.SetMold(small);
  EXPECT_EQ(panel.GetNumListed(), 0u);

  small->GetSection(1)->SetPoint(0, 1, 2, 3);
  small->GetSection(6)->SetState(false);
  ASSERT_TRUE(panel.SaveFromMold("Molds/Small/LooseTemplates/prueba1.pkt"));
  EXPECT_EQ(panel.ListTemplates(small->GetFolder()), 1u);
  ASSERT_THAT(ListedNames(panel), ElementsAre("prueba1"));
  Mirevo::ILoosenMoldData& saved = *panel.GetListed(0).data;
  ASSERT_EQ(saved.GetNumSections(), 8u);
  EXPECT_FALSE(saved.HasData(6));
  EXPECT_EQ(saved.GetSectionPoints(1)->front(), CPoint3f(1, 2, 3));
  for (std::uint16_t s : {0, 1, 5, 7}) {
    EXPECT_EQ(*saved.GetSectionPoints(s), ShiftTesting::PointsOf(*small, s)) << s;
  }

  small->GetSection(1)->SetPoint(0, 7, 7, 7);
  ASSERT_TRUE(panel.SaveFromMold("Molds/Small/LooseTemplates/prueba1.pkt"));
  panel.ListTemplates(small->GetFolder());
  EXPECT_EQ(panel.GetListed(0).data->GetSectionPoints(1)->front(), CPoint3f(1, 2, 3)) << "read once for the run";

  // A folder stands where the file would go.
  std::filesystem::create_directories(OnDisk("Molds/Small/LooseTemplates/blocked.pkt"));
  ClearLog();
  EXPECT_FALSE(panel.SaveFromMold("Molds/Small/LooseTemplates/blocked.pkt"));
  EXPECT_THAT(MoldErrors(), ElementsAre(HasSubstr("Molds/Small/LooseTemplates/blocked.pkt cannot be created")));
}

}  // namespace
