// The GUI library's side of the module contract: its build and the GUI classes, registered in the
// order of the library's class table so that every class keeps its place as the table grows.
#include "Kernel.h"
#include "ModuleContract.h"
#include "alert/AlertWindowEventProcessor.h"
#include "browser/GrobBrowserEventProcessor.h"
#include "buttons/ButtonEventProcessor.h"
#include "buttons/CfgSysButtonEventProcessor.h"
#include "buttons/CheckButtonEventProcessor.h"
#include "buttons/MoveEventProcessor.h"
#include "choosing/ComboBoxEventProcessor.h"
#include "choosing/OptionTextEventProcessor.h"
#include "choosing/SelectionGroupEventProcessor.h"
#include "colours/ColorSelectorEventProcessor.h"
#include "editing/EditBoxEventProcessor.h"
#include "files/FastFileSelectorEventProcessor.h"
#include "files/FileBrowserEventProcessor.h"
#include "files/FileSelectorEventProcessor.h"
#include "containers/PanelContainer.h"
#include "containers/ViewportContainer.h"
#include "lists/GrobList.h"
#include "lists/ListEventProcessor.h"
#include "lists/TextListEventProcessor.h"
#include "manager/WindowManager.h"
#include "plugin/Collisioner.h"
#include "process/GUIProcess.h"
#include "panels/GrobPanelEventProcessor.h"
#include "panels/TestPanelEventProcessor.h"
#include "progress/ProgressBarEventProcessor.h"
#include "propviews/PropViewEventProcessor.h"
#include "propviews/FloatPropViewEventProcessor.h"
#include "propviews/IntPropViewEventProcessor.h"
#include "propviews/V4fPropViewEventProcessor.h"
#include "propviews/V3fPropViewEventProcessor.h"
#include "propviews/StringPropViewEventProcessor.h"
#include "propviews/QuatPropViewEventProcessor.h"
#include "propviews/BoolPropViewEventProcessor.h"
#include "render/GUIOldRenderObject.h"
#include "render/GUIRenderObject.h"
#include "routing/WindowManagerEventProcessor.h"
#include "scrolling/SBPanelEventProcessor.h"
#include "scrolling/ScrollBarEventProcessor.h"
#include "sliders/SliderButtonEventProcessor.h"
#include "sliders/SliderEventProcessor.h"
#include "spinners/SpinnerEventProcessor.h"
#include "text/GUIText.h"
#include "trees/TreeItemEventProcessor.h"
#include "trees/TreeViewEventProcessor.h"
#include "Wexel/EventProcessor.h"
#include "Wexel/GUIRenderSystemClient.h"

using namespace Varnoth;
using namespace Varnoth::Wexel;

// The number is written out here and nothing in this function derives it, so a new build number
// means editing this line.
VARNOTH_MODULE_EXPORT int GetBuildNumber() { return 338; }

// Names one configuration outright; the function itself makes no test of the build settings.
VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return ReleaseFinalMBCS; }

// Each call hands one class to the kernel, and the number behind it is its place in the class
// table, from 1 to 46. Those numbers are only comments: the order of the calls decides, so
// inserting, removing or swapping a line moves classes while their numbers still read as before.
// RegisterClass takes the class as a template argument, so a new class also needs its header
// included above. CWindowManager shows the static members to give it: implID, category and
// className.
VARNOTH_MODULE_EXPORT void RegisterObjects(Core::CKernel& kernel) {
  // CGUIProcess loads the root window manager from a grob file when none is published yet, and
  // that load makes an object of this class, so the class has to be registered before the process
  // starts.
  Core::RegisterClass<CWindowManager>(kernel);          // 1
  // Registering this base does not cover what derives from it: the test panel, the grob panel and
  // the progress bar are event processors too, and each has its own line below.
  Core::RegisterClass<CEventProcessor>(kernel);         // 2
  Core::RegisterClass<CButtonEventProcessor>(kernel);        // 3
  Core::RegisterClass<CCfgSysButtonEventProcessor>(kernel);  // 4
  Core::RegisterClass<CSliderEventProcessor>(kernel);        // 5
  Core::RegisterClass<CSliderButtonEventProcessor>(kernel);  // 6
  Core::RegisterClass<CScrollBarEventProcessor>(kernel);     // 7
  Core::RegisterClass<CCheckButtonEventProcessor>(kernel);   // 8
  Core::RegisterClass<CSpinnerEventProcessor>(kernel);      // 9
  Core::RegisterClass<CTestPanelEventProcessor>(kernel);    // 10
  Core::RegisterClass<CFileBrowserEventProcessor>(kernel);  // 11
  Core::RegisterClass<CFileSelectorEventProcessor>(kernel);  // 12
  Core::RegisterClass<CGrobPanelEventProcessor>(kernel);    // 13
  Core::RegisterClass<CListEventProcessor>(kernel);          // 14
  Core::RegisterClass<CEditBoxEventProcessor>(kernel);      // 15
  Core::RegisterClass<CComboBoxEventProcessor>(kernel);     // 16
  Core::RegisterClass<CColorSelectorEventProcessor>(kernel);  // 17
  Core::RegisterClass<CSelectionGroupEventProcessor>(kernel);  // 18
  Core::RegisterClass<CMoveEventProcessor>(kernel);          // 19
  Core::RegisterClass<CGrobBrowserEventProcessor>(kernel);  // 20
  Core::RegisterClass<CPropViewEventProcessor>(kernel);  // 21
  Core::RegisterClass<CFloatPropViewEventProcessor>(kernel);  // 22
  Core::RegisterClass<CIntPropViewEventProcessor>(kernel);  // 23
  Core::RegisterClass<CV4fPropViewEventProcessor>(kernel);  // 24
  Core::RegisterClass<CV3fPropViewEventProcessor>(kernel);  // 25
  Core::RegisterClass<CStringPropViewEventProcessor>(kernel);  // 26
  Core::RegisterClass<CQuatPropViewEventProcessor>(kernel);  // 27
  Core::RegisterClass<CBoolPropViewEventProcessor>(kernel);  // 28
  Core::RegisterClass<CWindowManagerEventProcessor>(kernel);  // 29
  Core::RegisterClass<CGrobList>(kernel);              // 30
  Core::RegisterClass<CTreeItemEventProcessor>(kernel);  // 31
  Core::RegisterClass<CTreeViewEventProcessor>(kernel);  // 32
  // A class that does nothing still holds its place. Without this line CPanelContainer would move
  // from 34 to 33, and each class after it would move up by one as well.
  Core::RegisterClass<CCollisioner>(kernel);            // 33
  Core::RegisterClass<CPanelContainer>(kernel);         // 34
  Core::RegisterClass<CGUIText>(kernel);                // 35
  // The window manager is looked up or loaded in this process's Init, not during registration, so
  // this function needs no configuration property to be set.
  Core::RegisterClass<CGUIProcess>(kernel);             // 36
  Core::RegisterClass<CGUIRenderSystemClient>(kernel);  // 37
  Core::RegisterClass<CGUIRenderObject>(kernel);        // 38
  Core::RegisterClass<CGUIOldRenderObject>(kernel);     // 39
  Core::RegisterClass<CViewportContainer>(kernel);      // 40
  // Event processors come again here, after the containers, the text and the render classes. The
  // order follows the table and not the kind of class, so sorting or grouping these lines would
  // change places.
  Core::RegisterClass<CAlertWindowEventProcessor>(kernel);  // 41
  Core::RegisterClass<CSBPanelEventProcessor>(kernel);      // 42
  Core::RegisterClass<COptionTextEventProcessor>(kernel);   // 43
  Core::RegisterClass<CProgressBarEventProcessor>(kernel);  // 44
  Core::RegisterClass<CTextListEventProcessor>(kernel);  // 45
  // The last place taken. A new class goes below this line as 47, which leaves places 1 to 46 as
  // they are.
  Core::RegisterClass<CFastFileSelectorEventProcessor>(kernel);  // 46
}
