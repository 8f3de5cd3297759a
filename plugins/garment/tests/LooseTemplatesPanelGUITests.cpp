// The loose templates panel on the screen: its grobs loaded from the shipped file under the
// shipped window manager (with the GUI, the viewport library and this plug-in registered as the
// program registers them), its list box filled with the mold's templates and clicked through the
// window, the preview showing the current template, and the reload button clicked after templates
// were saved beside the others.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GarmentPluginsFolder.h"
#include "Kelm/KelmNotifications.h"
#include "LooseTemplateFixture.h"
#include "Mirevo/IBaseEventProcessor.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IViewport.h"
#include "WindowManagerFixtures.h"

using namespace WexelTesting;
using Mouse = Kelm::CMouseMsgNotificationInfo;

namespace {

namespace fs = std::filesystem;

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using GarmentTesting::CCountingOwner;

constexpr ULong kMoldClass = 309723;
constexpr const char* kToolsKernelFile = "Dat/Grobs/Instances/Tools/MirevoToolsKernel.Grob.qxx";
constexpr const char* kTemplates = "Molds/Small/LooseTemplates/";

std::string NameOf(Voxadel::IGrob* grob) { return grob != nullptr ? grob->GetInstanceName() : "(none)"; }

class LooseTemplatesPanelGUITest : public WindowManagerTest {
protected:
  void SetUp() override {
    WindowManagerTest::SetUp();
    if (HasFatalFailure()) return;
    GarmentTesting::RegisterGarmentPlugins(kernel, root);
    // The tools kernel first, as the root process loads it: viewports find it.
    toolsKernel = Load(kToolsKernelFile, "ToolsKernel");
    ASSERT_NE(toolsKernel, nullptr);
    LoadWindowManager();
    if (HasFatalFailure()) return;
    // Templates are saved where the program saves its files: the data folder as the working folder.
    const fs::path previous = fs::current_path();
    fs::current_path(Data());
    vfs->MountFileSystem(kDataFolder, "./", "./");
    fs::current_path(previous);

    files = MoldFiles::MakeTorsoMold({4, 4, 2, 3});
    fs::create_directories(fs::path(Data()) / kTemplates);
    ASSERT_TRUE(MoldFiles::WriteMoldFolder(Data() + "/Molds/Small/Small", files));
    for (const char* name : {"a", "default"}) {
      ASSERT_TRUE(MoldFiles::WriteTemplateFile(Data() + "/" + kTemplates + name + ".pkt", GarmentTesting::ShiftedTemplate(files, 1)));
    }
    mold = AutoPtr<Mirevo::IMold>(kernel.CreateObject(kMoldClass));
    ASSERT_NE(mold.Get(), nullptr);
    ASSERT_TRUE(mold->Load("Molds/Small/Small"));
    owner = new CCountingOwner;
    owner->Release();
    panel = GarmentTesting::MakePanel(owner);
    panel->SetMold(mold);
  }
  void TearDown() override {
    panel = nullptr;
    owner = nullptr;
    EXPECT_EQ(Mirevo::CLooseTemplateList::Shared().Size(), 0u);
    mold = nullptr;
    toolsKernel = nullptr;
    WindowManagerTest::TearDown();
  }

  Voxadel::IGrob* Control(const char* name) {
    Voxadel::IGrob* grob = panel->GetPanelGrob();
    for (ULong i = 0; grob != nullptr && i < ContainerOf(grob)->GetNumSubGrobs(); ++i) {
      if (NameOf(Child(grob, i)) == name) return Child(grob, i);
    }
    return nullptr;
  }
  bool OnScreen() {
    for (ULong i = 0; i < wmContainer->GetNumSubGrobs(); ++i) {
      if (wmContainer->GetSubGrob(i) == panel->GetPanelGrob()) return true;
    }
    return false;
  }
  // The texts of the list box's items, in order.
  std::vector<std::string> Items() {
    Voxadel::IGrob* list = Control("HormasListBox");
    Voxadel::IGrob* inner = list != nullptr ? Child(list, 0) : nullptr;
    std::vector<std::string> texts;
    for (ULong i = 0; inner != nullptr && i < ContainerOf(inner)->GetNumSubGrobs(); ++i) {
      texts.push_back(Value<std::string>(Child(inner, i), "sText"));
    }
    return texts;
  }
  Long ListSelection() { return Value<Long>(Control("HormasListBox"), "ListData.iSelectedItem"); }

  void SendMouse(Long type, Long x, Long y) {
    windowMouse.type = type;
    windowMouse.x = x;
    windowMouse.y = y;
    kelm->Send(windowMouse);
  }
  void Click(Long x, Long y) {
    for (Long type : {Mouse::eMouseMove, Mouse::eLButtonDown, Mouse::eLButtonUp}) SendMouse(type, x, y);
  }
  Math::CPoint3f PanelPlace() { return Value<Math::CPoint3f>(panel->GetPanelGrob(), "p3Position"); }
  // A point of a control, from its top left corner, on the screen.
  void ClickIn(const char* control, Long dx, Long dy) {
    const Math::CPoint3f panelAt = PanelPlace();
    const Math::CPoint3f at = Value<Math::CPoint3f>(Control(control), "p3Position");
    Click(static_cast<Long>(panelAt.x + at.x) + dx, static_cast<Long>(panelAt.y + at.y) + dy);
  }
  // The middle of the list's item at that row, rows 17 apart.
  void ClickItem(Long row) { ClickIn("HormasListBox", 40, 17 * row + 8); }
  void ClickReload() { ClickIn("reloadButton", 48, 15); }
  Render::IRenderSystemClient* Previewed() {
    Mirevo::ISceneGraphNode* root = panel->GetPreviewViewport()->GetSceneRoot();
    return root != nullptr ? root->GetContent() : nullptr;
  }
  Render::IRenderSystemClient* ClientOf(ULong listed) {
    return As<Render::IRenderSystemClient>(panel->GetListed(listed).data);
  }

  AutoPtr<Voxadel::IGrob> toolsKernel;
  MoldFiles::Mold files;
  AutoPtr<Mirevo::IMold> mold;
  AutoPtr<CCountingOwner> owner;
  AutoPtr<Mirevo::CLooseTemplatesPanel> panel;
  Mouse windowMouse;
};

// The foot of the left column, under the modifier's panel; the list box shows the mold's templates,
// "default" first and chosen, and the preview shows it.
TEST_F(LooseTemplatesPanelGUITest, ShowPutsThePanelInTheLeftColumnAndChoosesTheFirstTemplate) {
  panel->Show();
  ASSERT_TRUE(OnScreen());
  Voxadel::IGrob* grob = panel->GetPanelGrob();
  EXPECT_EQ(NameOf(grob), "LoosePluginViewport2");
  const Math::CPoint3f place = PanelPlace();
  EXPECT_EQ(place.x, 0.0f);
  EXPECT_GE(place.y, 192.0f + 106.0f) << "below a modifier panel as tall as the shift panel";
  EXPECT_LE(place.x + Value<float>(grob, "fWidth"), 300.0f);
  EXPECT_EQ(place.y + Value<float>(grob, "fHeight"), 768.0f);
  std::vector<std::string> names;
  for (ULong i = 0; i < ContainerOf(grob)->GetNumSubGrobs(); ++i) names.push_back(NameOf(Child(grob, i)));
  EXPECT_THAT(names, IsSupersetOf({"LoosePluginViewport2Container", "HormasListBox", "reloadButton"}));

  EXPECT_THAT(Items(), ElementsAre("default", "a"));
  EXPECT_EQ(ListSelection(), 0);
  EXPECT_EQ(panel->GetCurrentIndex(), 0);
  EXPECT_EQ(owner->told, 1);
  ASSERT_NE(panel->GetPreviewViewport(), nullptr);
  EXPECT_EQ(Previewed(), ClientOf(0));
  EXPECT_EQ(panel->GetPreviewViewport()->GetViewportMode(), Mirevo::eModeOrbit);

  panel->Hide();
  EXPECT_FALSE(OnScreen());
  panel->Show();
  EXPECT_TRUE(OnScreen());
  EXPECT_EQ(panel->GetPanelGrob(), grob) << "built once";
  EXPECT_EQ(owner->told, 1) << "the current template chosen again changes nothing";
  EXPECT_EQ(Previewed(), ClientOf(0));
}

// A click on an item makes its template current and previews it; a click on the current one tells
// nobody.
TEST_F(LooseTemplatesPanelGUITest, ClickingAnItemChoosesItsTemplate) {
  panel->Show();
  ASSERT_EQ(owner->told, 1);
  ClickItem(1);
  EXPECT_EQ(ListSelection(), 1);
  EXPECT_EQ(panel->GetCurrentIndex(), 1);
  EXPECT_EQ(panel->GetCurrentTemplate()->name, "a");
  EXPECT_EQ(owner->told, 2);
  EXPECT_EQ(Previewed(), ClientOf(1));
  ClickItem(0);
  EXPECT_EQ(panel->GetCurrentIndex(), 0);
  EXPECT_EQ(owner->told, 3);
  panel->SelectTemplate(0);
  EXPECT_EQ(owner->told, 3);
}

// The reload button lists a template saved since, and one that cannot be read whole (logged, with
// no sections), keeping the chosen template chosen in the list.
TEST_F(LooseTemplatesPanelGUITest, ReloadListsNewTemplatesAndKeepsTheChosenOne) {
  panel->Show();
  ClickItem(1);
  ASSERT_EQ(panel->GetCurrentTemplate()->name, "a");
  const int told = owner->told;
  ASSERT_TRUE(panel->SaveFromMold(std::string(kTemplates) + "prueba1.pkt"));
  AutoPtr<FileSystem::IFile> damaged = vfs->CreateFile((std::string(kTemplates) + "damaged.pkt").c_str(), 34, kDataFolder, "./", "./");
  ASSERT_NE(damaged.Get(), nullptr);
  const char bytes[] = {0, 0, 5, 0, 1};
  damaged->Write(bytes, sizeof bytes);
  ASSERT_TRUE(damaged->Close());
  damaged = nullptr;

  ClickReload();
  EXPECT_THAT(Items(), ElementsAre("default", "a", "damaged", "prueba1"));
  EXPECT_EQ(panel->GetCurrentTemplate()->name, "a");
  EXPECT_EQ(panel->GetCurrentIndex(), 1);
  EXPECT_EQ(ListSelection(), 1);
  EXPECT_EQ(owner->told, told);
  EXPECT_EQ(panel->GetListed(2).data->GetNumSections(), 0u);
  std::vector<std::string> errors;
  for (std::size_t i = 0; i < logger.lines.size(); ++i) {
    if (logger.types[i] == ILogger::eMsgError) errors.push_back(logger.lines[i]);
  }
  EXPECT_THAT(errors, ElementsAre(HasSubstr("damaged.pkt ends before its counts say")));

  ClickItem(3);
  EXPECT_EQ(panel->GetCurrentTemplate()->name, "prueba1");
  EXPECT_EQ(Previewed(), ClientOf(3));
}

// The panel gone, its list box's choices reach nothing, and the plug-in's list is emptied.
TEST_F(LooseTemplatesPanelGUITest, APanelThatGoesLeavesItsGrobsQuiet) {
  panel->Show();
  AutoPtr<Voxadel::IGrob> list = Control("HormasListBox");
  AutoPtr<Voxadel::IGrob> grob = panel->GetPanelGrob();
  panel = nullptr;
  EXPECT_EQ(Mirevo::CLooseTemplateList::Shared().Size(), 0u);
  list->SetProperty("ListData.iSelectedItem", Long{1});
  EXPECT_EQ(owner->told, 1);
  if (grob->GetParent() != nullptr) grob->GetParent()->RemoveSubGrob(grob);
}

}  // namespace
