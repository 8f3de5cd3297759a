#pragma once
// Loose templates panels over tiny mold folders that a test writes into its data folder, with
// template files written by code beside them; an owner that only counts what the panel tells it;
// and the sections of a mold selected as its line collection selects them.
#include <filesystem>
#include <string>
#include <vector>

#include "LoosenDataFixture.h"
#include "Mirevo/ILineCollection.h"
#include "Mirevo/IModifier.h"
#include "MoldFiles.h"
#include "Render/IRenderSystemClient.h"
#include "loosetemplates/LooseTemplatesPanel.h"

namespace GarmentTesting {

// Stands for the loose modifier: counts the panel's calls and, as the modifier does, syncs the
// panel's selection when told.
class CCountingOwner : public CObject<CBaseObject, Mirevo::IMoldModifier> {
public:
  const char* GetName() override { return "CountingOwner"; }
  std::uint16_t GetOrder() override { return 100; }
  void SetEnvironment(Voxadel::IGrob*, Mirevo::IViewport*) override {}
  void Create() override {}
  void Destroy() override {}
  void Activate() override {}
  void Deactivate() override {}
  bool Apply(ICommon*) override { return true; }
  bool ApplyTo(Mirevo::IMold*) override { return true; }
  void SetMold(Mirevo::IMold*) override {}
  void SetSceneNode(Mirevo::ISceneGraphNode*) override {}
  void SetActionManager(Mirevo::IActionManager*) override {}
  void OnSelectionChanged() override {
    ++told;
    if (panel != nullptr) synced = panel->SyncSelection();
  }
  bool IsModified() override { return false; }

  int told = 0;
  std::uint16_t synced = 0;
  Mirevo::CLooseTemplatesPanel* panel = nullptr;  // not counted: the test holds it
};

// A panel made as the loose modifier makes it: the creation's reference handed to the holder.
inline AutoPtr<Mirevo::CLooseTemplatesPanel> MakePanel(CCountingOwner* owner) {
  AutoPtr<Mirevo::CLooseTemplatesPanel> panel(new Mirevo::CLooseTemplatesPanel(owner));
  panel->Release();
  if (owner != nullptr) owner->panel = panel.Get();
  return panel;
}

// The names of a panel's listed templates, in list order.
inline std::vector<std::string> ListedNames(const Mirevo::CLooseTemplatesPanel& panel) {
  std::vector<std::string> names;
  for (ULong i = 0; i < panel.GetNumListed(); ++i) names.push_back(panel.GetListed(i).name);
  return names;
}

// The mold's selection set through its line collection, as clicks leave it.
inline void SelectSections(Mirevo::IMold& mold, const std::vector<std::uint16_t>& sections) {
  auto* client = static_cast<Render::IRenderSystemClient*>(mold.GetInterface(Render::IRenderSystemClient::iid));
  Render::IRenderSystemClient* lines = nullptr;
  Math::CTransformf transform{};
  client->GetSubObject(0, lines, transform);
  auto* collection = static_cast<Mirevo::ILineCollection*>(lines->GetInterface(Mirevo::ILineCollection::iid));
  collection->ClearSelection();
  for (std::uint16_t s : sections) collection->SelectLine(s, true);
}

// Template files per section: with data the section's points, moved by `offset`.
inline MoldFiles::TemplateSections ShiftedTemplate(const MoldFiles::Mold& mold, float offset) {
  MoldFiles::TemplateSections sections;
  for (const std::vector<std::uint32_t>& section : mold.sections) {
    MoldFiles::TemplateSection written{true, {}};
    for (std::uint32_t vertex : section) {
      const MoldFiles::Vec3& p = mold.body.positions[vertex];
      written.points.push_back({p.x + offset, p.y, p.z});
    }
    sections.push_back(std::move(written));
  }
  return sections;
}

class LooseTemplateTest : public LoosenDataTest {
protected:
  void SetUp() override {
    LoosenDataTest::SetUp();
    owner = new CCountingOwner;
    owner->Release();  // the creation's reference
  }
  void TearDown() override {
    panels.clear();
    owner = nullptr;
    EXPECT_EQ(Mirevo::CLooseTemplateList::Shared().Size(), 0u) << "the last panel empties the plug-in's list";
    LoosenDataTest::TearDown();
  }

  // The mold folder "Molds/<name>/" with its files, and the mold loaded from it.
  AutoPtr<Mirevo::IMold> MoldIn(const std::string& name, const MoldFiles::Mold& files = SmallTorso()) {
    AutoPtr<Mirevo::IMold> loaded = NewMold();
    EXPECT_TRUE(loaded->Load(Write(files, name).c_str()));
    return loaded;
  }
  void WriteTemplate(const std::string& path, const MoldFiles::TemplateSections& sections) {
    std::filesystem::create_directories(std::filesystem::path(OnDisk(path)).parent_path());
    ASSERT_TRUE(MoldFiles::WriteTemplateFile(OnDisk(path), sections));
  }
  Mirevo::CLooseTemplatesPanel& NewPanel() {
    panels.push_back(MakePanel(owner));
    return *panels.back();
  }

  AutoPtr<CCountingOwner> owner;
  std::vector<AutoPtr<Mirevo::CLooseTemplatesPanel>> panels;
};

}  // namespace GarmentTesting
