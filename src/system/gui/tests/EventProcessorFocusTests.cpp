// The keyboard focus along a panel -> panel -> widget tree under the window manager: a click asks
// for it, the four-message exchange moves it and every ancestor follows in "LocalState.bSelected";
// a grob that takes no focus hands it back, one that moves or leaves with its panel gives it up
// along the chain it left, and a window manager that is going or missing is never asked.
#include <gmock/gmock.h>

#include "BehaviourTestSupport.h"

using namespace WexelTesting;
using Voxadel::IGrob;

namespace {

class EventProcessorFocusTest : public BehaviourTest {
protected:
  // Outer holds Inner, which holds two widgets and a label that takes no focus; Side is empty.
  void LoadScene() {
    outer = LoadUnder(Panel("Outer", {Panel("Inner", {Widget("Button"), Widget("Other"),
                                                      Widget("Label", BoolProperty("LocalState.bSelectable", false))})}));
    side = LoadUnder(Panel("Side", {}));
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(side, nullptr);
    inner = Find("Outer/Inner");
    button = Find("Outer/Inner/Button");
    other = Find("Outer/Inner/Other");
    label = Find("Outer/Inner/Label");
    LogEvents({outer, inner, button, other, label, side});
  }
  void TearDown() override {
    outer = side = nullptr;
    BehaviourTest::TearDown();
  }

  // Which of the scene's grobs read "LocalState.bSelected" true.
  std::vector<std::string> SelectedGrobs() {
    std::vector<std::string> selected;
    for (IGrob* grob : {outer.Get(), inner, button, other, label, side.Get()}) {
      if (Selected(grob)) selected.push_back(grob->GetInstanceName());
    }
    return selected;
  }
  std::string Focus() { return keeper->focus != 0 ? NameOf(Long(keeper->focus)) : "none"; }
  IGrob* FrontOf(IGrob* panel) {
    Voxadel::IGrobContainer* container = ContainerOf(panel);
    return container->GetSubGrob(container->GetNumSubGrobs() - 1);
  }

  AutoPtr<IGrob> outer, side;
  IGrob* inner = nullptr;
  IGrob* button = nullptr;
  IGrob* other = nullptr;
  IGrob* label = nullptr;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(EventProcessorFocusTest, AClickTakesTheFocusThroughTheExchangeAndItsAncestorsFollow) {
  LoadScene();
  Click(button);
  EXPECT_EQ(log, (Log{"WindowManager SetFocusMsg Button", "WindowManager GetFocusMsg Button", "Outer geGetFocus",
                      "Inner geGetFocus", "Button geGetFocus"}));
  EXPECT_EQ(Focus(), "Button");
  EXPECT_EQ(SelectedGrobs(), (Names{"Outer", "Inner", "Button"}));
  EXPECT_EQ(FrontOf(inner), button);

  log.clear();
  Click(other);
  EXPECT_EQ(log, (Log{"WindowManager SetFocusMsg Other", "WindowManager LostFocusMsg Button", "Outer geLostFocus",
                      "Inner geLostFocus", "Button geLostFocus", "WindowManager GetFocusMsg Other", "Outer geGetFocus",
                      "Inner geGetFocus", "Other geGetFocus"}));
  EXPECT_EQ(Focus(), "Other");
  EXPECT_EQ(SelectedGrobs(), (Names{"Outer", "Inner", "Other"}));
  EXPECT_EQ(FrontOf(inner), other);
}

// Stored so, or made so after the load: the grob hands the focus straight back.
TEST_F(EventProcessorFocusTest, AClickOnAGrobThatTakesNoFocusEndsInKillFocusAndSelectsNothing) {
  for (bool madeSoLater : {false, true}) {
    SCOPED_TRACE(madeSoLater ? "made unselectable after the load" : "stored unselectable");
    LoadScene();
    IGrob* clicked = madeSoLater ? button : label;
    if (madeSoLater) button->SetProperty("LocalState.bSelectable", false);
    log.clear();
    Click(clicked);
    const std::string name = clicked->GetInstanceName();
    EXPECT_EQ(log, (Log{"WindowManager SetFocusMsg " + name, "WindowManager KillFocusMsg " + name}));
    EXPECT_EQ(Focus(), "none");
    EXPECT_THAT(SelectedGrobs(), ::testing::IsEmpty());
    ContainerOf(windowManagerGrob)->ClearSubGrobs();
  }
}

// The old parent hears "LostFocusMsg" while the grob changes parent; the new one hears nothing.
TEST_F(EventProcessorFocusTest, AFocusedGrobMovedToAnotherPanelClearsTheChainItLeft) {
  LoadScene();
  Click(button);
  log.clear();
  ContainerOf(side)->AddSubGrob(button);
  ASSERT_EQ(Find("Side/Button"), button);
  EXPECT_EQ(log, (Log{"WindowManager KillFocusMsg Button", "WindowManager LostFocusMsg Button", "Outer geLostFocus",
                      "Inner geLostFocus", "Button geLostFocus"}));
  EXPECT_EQ(Focus(), "none");
  EXPECT_THAT(SelectedGrobs(), ::testing::IsEmpty());
}

// A panel taken out of the window manager but kept alive gives up the focus its widget holds.
TEST_F(EventProcessorFocusTest, APanelRemovedWhileItsWidgetHasTheFocusClearsTheWholeChain) {
  LoadScene();
  Click(button);
  log.clear();
  ContainerOf(windowManagerGrob)->RemoveSubGrob(outer);
  EXPECT_EQ(log, (Log{"WindowManager KillFocusMsg Outer", "WindowManager LostFocusMsg Button", "Outer geLostFocus",
                      "Inner geLostFocus", "Button geLostFocus"}));
  EXPECT_EQ(Focus(), "none");
  EXPECT_THAT(SelectedGrobs(), ::testing::IsEmpty());
}

// The window manager lets its panels go after the grob manager has forgotten it: its behaviour is
// asked nothing more, and nothing it held reaches a grob that is going.
TEST_F(EventProcessorFocusTest, DestroyingTheWindowManagerWhileAWidgetHasTheFocusAsksItNothing) {
  LoadScene();
  Click(button);
  outer = side = nullptr;
  log.clear();
  DestroyWindowManager();
  EXPECT_THAT(log, ::testing::IsEmpty());
}

// A grob placed nowhere takes the focus alone; destroyed with it, it gives it back.
TEST_F(EventProcessorFocusTest, AGrobWithoutParentKeepsTheFocusToItselfAndGivesItBackWhenDestroyed) {
  Write("Dat/Test/Alone.Grob.qxx", Widget("Alone"));
  AutoPtr<IGrob> alone;
  manager->LoadInstance(alone, 0, "Dat/Test/Alone.Grob.qxx", "", 0);
  ASSERT_NE(alone, nullptr);
  ASSERT_EQ(alone->GetParent(), nullptr);
  const ULong id = alone->GetInstanceID();
  LogEvents({alone});
  SendFromWindowManager(alone, "SetFocusMsg");
  EXPECT_TRUE(Selected(alone));
  alone = nullptr;
  EXPECT_EQ(log, (Log{"Alone geGetFocus", "WindowManager KillFocusMsg #" + std::to_string(id)}));
}

// Without a GUI world, or with a window manager that is no grob, the window manager is asked
// nothing and the grob's own state still follows its messages.
TEST_F(EventProcessorFocusTest, WithoutAWindowManagerGrobItsHandlersOnlyChangeTheGrobsOwnState) {
  DestroyWindowManager();
  for (bool withWorld : {false, true}) {
    SCOPED_TRACE(withWorld ? "a window manager that is no grob" : "no GUI world");
    if (withWorld) JoinWorld();
    Write("Dat/Test/W.Grob.qxx", Widget("W"));
    AutoPtr<IGrob> widget = Load("Dat/Test/W.Grob.qxx");
    ASSERT_NE(widget, nullptr);
    log.clear();
    LogEvents({widget});
    for (const char* message : {"LBtnDownMsg", "SetFocusMsg", "DoModalMsg", "EndModalMsg", "KillFocusMsg", "SetFocusMsg"}) {
      Send(widget, message, nullptr);
    }
    EXPECT_TRUE(Selected(widget));
    manager->GetRootGrobContainer()->RemoveSubGrob(widget);
    widget = nullptr;
    EXPECT_EQ(log, (Log{"W geGetFocus", "W geStartModal", "W geEndModal", "W geLostFocus", "W geGetFocus"}));
  }
}
