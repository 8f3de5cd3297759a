// The GUI library's side of the module contract: its build and the GUI classes, registered in the
// order of the library's class table so that every class keeps its place as the table grows.
#include "Kernel.h"
#include "ModuleContract.h"
#include "containers/PanelContainer.h"
#include "containers/ViewportContainer.h"
#include "manager/WindowManager.h"
#include "plugin/Collisioner.h"
#include "process/GUIProcess.h"
#include "progress/ProgressBarEventProcessor.h"
#include "render/GUIOldRenderObject.h"
#include "render/GUIRenderObject.h"
#include "text/GUIText.h"
#include "Wexel/EventProcessor.h"
#include "Wexel/GUIRenderSystemClient.h"

using namespace Varnoth;
using namespace Varnoth::Wexel;

VARNOTH_MODULE_EXPORT int GetBuildNumber() { return 338; }

VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return ReleaseFinalMBCS; }

VARNOTH_MODULE_EXPORT void RegisterObjects(Core::CKernel& kernel) {
  Core::RegisterClass<CWindowManager>(kernel);          // 1
  Core::RegisterClass<CEventProcessor>(kernel);         // 2
  // 3 CButtonEventProcessor
  // 4 CCfgSysButtonEventProcessor
  // 8 CCheckButtonEventProcessor
  // 19 CMoveEventProcessor
  // 29 CWindowManagerEventProcessor
  Core::RegisterClass<CCollisioner>(kernel);            // 33
  Core::RegisterClass<CPanelContainer>(kernel);         // 34
  Core::RegisterClass<CGUIText>(kernel);                // 35
  Core::RegisterClass<CGUIProcess>(kernel);             // 36
  Core::RegisterClass<CGUIRenderSystemClient>(kernel);  // 37
  Core::RegisterClass<CGUIRenderObject>(kernel);        // 38
  Core::RegisterClass<CGUIOldRenderObject>(kernel);     // 39
  Core::RegisterClass<CViewportContainer>(kernel);      // 40
  Core::RegisterClass<CProgressBarEventProcessor>(kernel);  // 44
}
