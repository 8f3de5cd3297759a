// The GUI library as the kernel loads it: its build, its classes by name and id, and the
// placeholder behaviour that accepts a connection and adds nothing.
#include <dlfcn.h>

#include "WexelTestSupport.h"
#include "plugin/Collisioner.h"
#include "Voxadel/IBehaviorProcessor.h"
#include "Voxadel/IGrobConnectable.h"
#include "Wexel/IEventProcessor.h"
#include "Wexel/IGUIContainer.h"
#include "Wexel/IGUIRenderObject.h"
#include "Wexel/IGUIRenderSystemClient.h"
#include "Wexel/IGUIText.h"
#include "Wexel/IGrobList.h"
#include "Wexel/IViewportContainer.h"

using namespace WexelTesting;

// Works on the library file directly, with no kernel fixture: the exports are looked up by their
// plain names, so they must keep unmangled names for dlsym to find them.
TEST(WexelModule, ReportsItsBuildAndConfiguration) {
  // RTLD_NOW resolves every undefined symbol before dlopen returns, so a missing dependency fails
  // here with dlerror's text rather than later, at a first call.
  void* library = dlopen((std::string(ENGINE_DIR) + "/Wexel.so").c_str(), RTLD_NOW);
  ASSERT_NE(library, nullptr) << dlerror();
  // dlsym returns an untyped address and the cast supplies the signature. The compiler can't
  // compare it with the export, so a change to the exported function's parameters or return type
  // must be repeated here by hand.
  auto build = reinterpret_cast<int (*)()>(dlsym(library, "GetBuildNumber"));
  auto configuration = reinterpret_cast<int (*)()>(dlsym(library, "GetBuildConfiguration"));
  ASSERT_NE(build, nullptr);
  ASSERT_NE(configuration, nullptr);
  // Both numbers are matched exactly, so raising the library's build number or changing its
  // configuration means changing these lines too.
  EXPECT_EQ(build(), 338);
  EXPECT_EQ(configuration(), 5);
  // Only its presence is tested. It is not called, so no signature is needed.
  EXPECT_NE(dlsym(library, "RegisterObjects"), nullptr);
  // The function pointers may dangle after this, so both calls have to come before it.
  dlclose(library);
}

// Adds nothing to the base fixture but a suite name of its own. GoogleTest allows one fixture
// class per suite, so these tests can't share the name WexelModule with the plain TEST above.
class WexelModuleTest : public WexelTest {};

TEST_F(WexelModuleTest, TheCollisionerAnswersItsInterfaceWithItselfAndImplIDZero) {
  AutoPtr<ICommon> object = kernel.CreateObject("Wexel::CCollisioner");
  ASSERT_NE(object, nullptr);
  // The cast is unchecked: the type named in it and the iid asked for must belong to the same
  // interface. The result is a plain pointer that is used only while `object` is alive.
  auto* collisioner = static_cast<Wexel::ICollisioner*>(object->GetInterface(Wexel::ICollisioner::iid));
  ASSERT_NE(collisioner, nullptr);
  EXPECT_EQ(collisioner->GetCollisioner(), collisioner);
  // The id an object reports is not the id it is created by: this class answers 0 here, yet the
  // table below creates it with 607422.
  EXPECT_EQ(object->GetImplID(), 0u);
  auto* connectable = static_cast<Voxadel::IGrobConnectable*>(object->GetInterface(Voxadel::IGrobConnectable::iid));
  ASSERT_NE(connectable, nullptr);
  // Nothing has connected this object to a grob, so the answer must be null.
  EXPECT_EQ(connectable->GetConnectedGrob(), nullptr);
}

TEST_F(WexelModuleTest, AGrobNamingTheCollisionerHostsItAndGetsNoProperty) {
  Write("Dat/Collides.Grob.qxx", R"(<Grob name="Collides">
  <Object n="soCollisioner" kind="527894" class="Wexel::CCollisioner"/>
</Grob>)");
  AutoPtr<Voxadel::IGrob> grob = Load("Dat/Collides.Grob.qxx");
  ASSERT_NE(grob, nullptr);
  // The key is the `n` attribute of the Object element, not the class name.
  ICommon* hosted = grob->GetConnectedObject("soCollisioner");
  ASSERT_NE(hosted, nullptr);
  EXPECT_NE(hosted->GetInterface(Wexel::ICollisioner::iid), nullptr);
  // Handle 0 stands for a property that doesn't exist, so hosting the object added no "bSolid"
  // under its name.
  EXPECT_EQ(grob->GetPropertyHandle("soCollisioner.bSolid"), 0u);
}

// Each class is made by its registered name and by its class id, and is what its name says.
TEST_F(WexelModuleTest, EveryClassOfTheLibraryIsMadeByNameAndByClassID) {
  // `name` and `implID` are the two keys for creation, while `className` is what GetName must
  // answer. It can't be derived from `name`: "Wexel::CPanelContainer" answers "PanelContainer",
  // but "Wexel::CGUIText" answers "CGUIText".
  struct Row {
    ULong implID;
    const char* name;
    const char* className;
    Long iid;
  };
  // An id can stand for one class only, since creating by it must give that row's `className`.
  // Neighbouring values are easily confused: 665772 is the window manager and 665773 the grob
  // list.
  const Row rows[] = {
      {453187, "Wexel::CEventProcessor", "CEventProcessor", Wexel::IEventProcessor::iid},
      {619507, "Wexel::CButtonEventProcessor", "CButtonEventProcessor", Wexel::IEventProcessor::iid},
      {209809, "Wexel::CCfgSysButtonEventProcessor", "CCfgSysButtonEventProcessor", Wexel::IEventProcessor::iid},
      {7905, "Wexel::CSliderEventProcessor", "CSliderEventProcessor", Wexel::IEventProcessor::iid},
      // The knob is a drag handle that answers with its own name.
      {428, "Wexel::CSliderButtonEventProcessor", "CSliderButtonEventProcessor", Wexel::IEventProcessor::iid},
      {60883, "Wexel::CScrollBarEventProcessor", "CScrollBarEventProcessor", Wexel::IEventProcessor::iid},
      {228821, "Wexel::CCheckButtonEventProcessor", "CCheckButtonEventProcessor", Wexel::IEventProcessor::iid},
      {489930, "Wexel::CSpinnerEventProcessor", "CSpinnerEventProcessor", Wexel::IEventProcessor::iid},
      {429719, "Wexel::CTestPanelEventProcessor", "CTestPanelEventProcessor", Wexel::IEventProcessor::iid},
      {91645, "Wexel::CFileBrowserEventProcessor", "CFileBrowserEventProcessor", Wexel::IEventProcessor::iid},
      {134003, "Wexel::CGrobPanelEventProcessor", "CGrobPanelEventProcessor", Wexel::IEventProcessor::iid},
      {547059, "Wexel::CTreeItemEventProcessor", "CTreeItemEventProcessor", Wexel::IEventProcessor::iid},
      {954590, "Wexel::CTreeViewEventProcessor", "CTreeViewEventProcessor", Wexel::IEventProcessor::iid},
      {515992, "Wexel::CColorSelectorEventProcessor", "CColorSelectorEventProcessor", Wexel::IEventProcessor::iid},
      {711823, "Wexel::CMoveEventProcessor", "CMoveEventProcessor", Wexel::IEventProcessor::iid},
      {315827, "Wexel::CGrobBrowserEventProcessor", "CGrobBrowserEventProcessor", Wexel::IEventProcessor::iid},
      {111878, "Wexel::CListEventProcessor", "CListEventProcessor", Wexel::IEventProcessor::iid},
      {686066, "Wexel::CEditBoxEventProcessor", "CEditBoxEventProcessor", Wexel::IEventProcessor::iid},
      {53528, "Wexel::CComboBoxEventProcessor", "CComboBoxEventProcessor", Wexel::IEventProcessor::iid},
      {330933, "Wexel::CSelectionGroupEventProcessor", "CSelectionGroupEventProcessor", Wexel::IEventProcessor::iid},
      {607422, "Wexel::CCollisioner", "CCollisioner", Wexel::ICollisioner::iid},
      {564972, "Wexel::CPanelContainer", "PanelContainer", Wexel::IGUIContainer::iid},
      {882966, "Wexel::CGUIText", "CGUIText", Wexel::IGUIText::iid},
      {60001, "Wexel::CGUIProcess", "CGUIProcess", Kelm::IKelmProcess::iid},
      {540131, "Wexel::CGUIRenderSystemClient", "CGUIRenderSystemClient", Wexel::IGUIRenderSystemClient::iid},
      {623780, "Wexel::CGUIRenderObject", "CGUIRenderObject", Wexel::IGUIRenderObject::iid},
      {800355, "Wexel::CGUIOldRenderObject", "CGUIOldRenderObject", Wexel::IGUIRenderObject::iid},
      {276520, "Wexel::CViewportContainer", "ViewportContainer", Wexel::IViewportContainer::iid},
      {867768, "Wexel::CSBPanelEventProcessor", "CSBPanelEventProcessor", Wexel::IEventProcessor::iid},
      {665772, "Wexel::CWindowManager", "WindowManager", Wexel::IWindowManager::iid},
      {380219, "Wexel::CWindowManagerEventProcessor", "CWindowManagerEventProcessor", Voxadel::IBehaviorProcessor::iid},
      {743012, "Wexel::CProgressBarEventProcessor", "CProgressBarEventProcessor", Wexel::IEventProcessor::iid},
      {665773, "Wexel::CGrobList", "GrobList", Wexel::IGrobList::iid},
      {276865, "Wexel::CAlertWindowEventProcessor", "CAlertWindowEventProcessor", Wexel::IEventProcessor::iid},
      {226777, "Wexel::COptionTextEventProcessor", "COptionTextEventProcessor", Wexel::IEventProcessor::iid},
      {201783, "Wexel::CTextListEventProcessor", "CTextListEventProcessor", Wexel::IEventProcessor::iid},
      {509888, "Wexel::CFileSelectorEventProcessor", "CFileSelectorEventProcessor", Wexel::IEventProcessor::iid},
      {898560, "Wexel::CFastFileSelectorEventProcessor", "CFastFileSelectorEventProcessor",
       Wexel::IEventProcessor::iid},
      // The property views.
      {43610, "Wexel::CPropViewEventProcessor", "CPropViewEventProcessor", Wexel::IEventProcessor::iid},
      {839234, "Wexel::CFloatPropViewEventProcessor", "CFloatPropViewEventProcessor", Wexel::IEventProcessor::iid},
      {335877, "Wexel::CIntPropViewEventProcessor", "CIntPropViewEventProcessor", Wexel::IEventProcessor::iid},
      {456452, "Wexel::CV4fPropViewEventProcessor", "CV4fPropViewEventProcessor", Wexel::IEventProcessor::iid},
      {447388, "Wexel::CV3fPropViewEventProcessor", "CV3fPropViewEventProcessor", Wexel::IEventProcessor::iid},
      {732178, "Wexel::CStringPropViewEventProcessor", "CStringPropViewEventProcessor", Wexel::IEventProcessor::iid},
      {743561, "Wexel::CQuatPropViewEventProcessor", "CQuatPropViewEventProcessor", Wexel::IEventProcessor::iid},
      {641602, "Wexel::CBoolPropViewEventProcessor", "CBoolPropViewEventProcessor", Wexel::IEventProcessor::iid},
  };
  JoinWorld();
  for (const Row& row : rows) {
    // One at a time: there is only one window manager.
    for (bool byName : {true, false}) {
      // The pointer is scoped to the inner loop, so each object is let go before the next is made.
      // Holding it longer would leave the window manager made by name still alive when the same
      // row asks for it by id. The argument's type, text or number, picks the overload.
      AutoPtr<ICommon> object = byName ? kernel.CreateObject(row.name) : kernel.CreateObject(row.implID);
      // A null here ends the whole test, leaving later rows untried, because the checks below use
      // the object. Those are EXPECTs, so a wrong interface or name still lets the remaining rows
      // run.
      ASSERT_NE(object, nullptr) << row.name;
      // Many rows share IEventProcessor::iid, so this alone can't tell one event processor from
      // another; the name check after it does.
      EXPECT_NE(object->GetInterface(row.iid), nullptr) << row.name;
      // GetName is reached through CSimpleBaseObject, so a class added to the table must derive
      // from it: for any other, the cast gives null. EXPECT_STREQ compares the characters, not the
      // pointers.
      EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(object.Get())->GetName(), row.className);
    }
  }
}
