// Every class of the GUI library made in the real program: a run tree with the stand-in root
// loads a grob whose behaviour (StandIn::CClassCensus) makes each class of the table by its
// registered name and by its class id, one object at a time, and logs what it got. The window
// manager is made, let go and made again: a second one at once is refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GUIRunTree.h"
#include "RunTree.h"

namespace {

using namespace LauncherTesting;
using namespace GUITesting;

struct Row {
  unsigned id;
  const char* name;
  const char* className;  // what GetName answers
  unsigned implId;        // what GetImplID answers
};

// The behaviours answer 0 to GetImplID: the kernel knows them by their registration only.
constexpr Row kClasses[] = {
    {665772, "Wexel::CWindowManager", "WindowManager", 665772},
    {453187, "Wexel::CEventProcessor", "CEventProcessor", 0},
    {619507, "Wexel::CButtonEventProcessor", "CButtonEventProcessor", 0},
    {209809, "Wexel::CCfgSysButtonEventProcessor", "CCfgSysButtonEventProcessor", 0},
    {7905, "Wexel::CSliderEventProcessor", "CSliderEventProcessor", 0},
    {428, "Wexel::CSliderButtonEventProcessor", "CSliderButtonEventProcessor", 0},
    {60883, "Wexel::CScrollBarEventProcessor", "CScrollBarEventProcessor", 0},
    {228821, "Wexel::CCheckButtonEventProcessor", "CCheckButtonEventProcessor", 0},
    {489930, "Wexel::CSpinnerEventProcessor", "CSpinnerEventProcessor", 0},
    {429719, "Wexel::CTestPanelEventProcessor", "CTestPanelEventProcessor", 0},
    {91645, "Wexel::CFileBrowserEventProcessor", "CFileBrowserEventProcessor", 0},
    {509888, "Wexel::CFileSelectorEventProcessor", "CFileSelectorEventProcessor", 0},
    {134003, "Wexel::CGrobPanelEventProcessor", "CGrobPanelEventProcessor", 0},
    {111878, "Wexel::CListEventProcessor", "CListEventProcessor", 0},
    {686066, "Wexel::CEditBoxEventProcessor", "CEditBoxEventProcessor", 0},
    {53528, "Wexel::CComboBoxEventProcessor", "CComboBoxEventProcessor", 0},
    {515992, "Wexel::CColorSelectorEventProcessor", "CColorSelectorEventProcessor", 0},
    {330933, "Wexel::CSelectionGroupEventProcessor", "CSelectionGroupEventProcessor", 0},
    {711823, "Wexel::CMoveEventProcessor", "CMoveEventProcessor", 0},
    {315827, "Wexel::CGrobBrowserEventProcessor", "CGrobBrowserEventProcessor", 0},
    {43610, "Wexel::CPropViewEventProcessor", "CPropViewEventProcessor", 0},
    {839234, "Wexel::CFloatPropViewEventProcessor", "CFloatPropViewEventProcessor", 0},
    {335877, "Wexel::CIntPropViewEventProcessor", "CIntPropViewEventProcessor", 0},
    {456452, "Wexel::CV4fPropViewEventProcessor", "CV4fPropViewEventProcessor", 0},
    {447388, "Wexel::CV3fPropViewEventProcessor", "CV3fPropViewEventProcessor", 0},
    {732178, "Wexel::CStringPropViewEventProcessor", "CStringPropViewEventProcessor", 0},
    {743561, "Wexel::CQuatPropViewEventProcessor", "CQuatPropViewEventProcessor", 0},
    {641602, "Wexel::CBoolPropViewEventProcessor", "CBoolPropViewEventProcessor", 0},
    {380219, "Wexel::CWindowManagerEventProcessor", "CWindowManagerEventProcessor", 0},
    {665773, "Wexel::CGrobList", "GrobList", 665773},
    {547059, "Wexel::CTreeItemEventProcessor", "CTreeItemEventProcessor", 0},
    {954590, "Wexel::CTreeViewEventProcessor", "CTreeViewEventProcessor", 0},
    {607422, "Wexel::CCollisioner", "CCollisioner", 0},
    {564972, "Wexel::CPanelContainer", "PanelContainer", 564972},
    {882966, "Wexel::CGUIText", "CGUIText", 882966},
    {60001, "Wexel::CGUIProcess", "CGUIProcess", 60001},
    {540131, "Wexel::CGUIRenderSystemClient", "CGUIRenderSystemClient", 0},
    {623780, "Wexel::CGUIRenderObject", "CGUIRenderObject", 0},
    {800355, "Wexel::CGUIOldRenderObject", "CGUIOldRenderObject", 0},
    {276520, "Wexel::CViewportContainer", "ViewportContainer", 276520},
    {276865, "Wexel::CAlertWindowEventProcessor", "CAlertWindowEventProcessor", 0},
    {867768, "Wexel::CSBPanelEventProcessor", "CSBPanelEventProcessor", 0},
    {226777, "Wexel::COptionTextEventProcessor", "COptionTextEventProcessor", 0},
    {743012, "Wexel::CProgressBarEventProcessor", "CProgressBarEventProcessor", 0},
    {201783, "Wexel::CTextListEventProcessor", "CTextListEventProcessor", 0},
    {898560, "Wexel::CFastFileSelectorEventProcessor", "CFastFileSelectorEventProcessor", 0},
};

// "<id>:<name>,..." for the census.
std::string CensusList() {
  std::string list;
  for (const Row& row : kClasses) list += (list.empty() ? "" : ",") + std::to_string(row.id) + ":" + row.name;
  return list;
}

// What the census logs for every class: made by name, then by id, each the class it should be.
std::vector<std::string> ExpectedCensus() {
  std::vector<std::string> lines;
  for (const Row& row : kClasses) {
    for (const char* how : {"name", "id"}) {
      lines.push_back(std::string("CENSUS ") + row.name + " by " + how + ": " + row.className + " " +
                      std::to_string(row.implId));
    }
  }
  return lines;
}

}  // namespace

// The table holds the library's 46 classes, each once.
TEST(GUIRegistrationRun, EveryClassOfTheLibraryIsMadeByNameAndByIdInTheRunningProgram) {
  ASSERT_EQ(std::size(kClasses), 46u);
  CRunTree tree({"StandInRoot"});
  AddGUI(tree);
  tree.WriteFile("Dat/Test/Census.Grob.qxx", R"(<Grob class="Voxadel::CBaseGrob" name="Census">
  <Object n="soEventProcessor" class="StandIn::CClassCensus"/>
</Grob>
)");
  const LauncherRun run = tree.Start({{"STANDIN_ROOT_GUI_FILES", "Dat/Test/Census.Grob.qxx"},
                                      {"STANDIN_CENSUS", CensusList()},
                                      {"VARNOTH_VIDEO", "null"},
                                      {"VARNOTH_RENDER", "egl"},
                                      {"VARNOTH_FRAME_MS", "20"},
                                      {"VARNOTH_EXIT_AFTER_FRAMES", "3"}});
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  ASSERT_THAT(run.log, ::testing::Contains("CENSUS done"));
  const std::vector<std::string> census = LinesStartingWith(run.log, "CENSUS ");
  for (const std::string& line : ExpectedCensus()) EXPECT_THAT(census, ::testing::Contains(line));
  EXPECT_EQ(census.size(), ExpectedCensus().size() + 1) << "one line per class and way, then \"CENSUS done\"";
}
