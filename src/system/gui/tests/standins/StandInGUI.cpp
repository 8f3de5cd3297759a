// The GUI's stand-ins for run trees of its end-to-end tests, never part of build/run: the window
// manager of the tests, the behaviour that logs the GUI's input, an object published where the
// window manager belongs that is none, and the behaviours of the widget test panels that record
// what their widgets do. Grob files of the tests name them by class name.
#include "BrowserProbe.h"
#include "ChoosingProbe.h"
#include "ClassCensus.h"
#include "ColourProbe.h"
#include "ComboProbe.h"
#include "FileDialogProbe.h"
#include "FixtureWindowManager.h"
#include "InputProbe.h"
#include "Kernel.h"
#include "ModuleContract.h"
#include "NotAWindowManager.h"
#include "StandInLog.h"
#include "TextListProbe.h"
#include "TypingProbe.h"
#include "WidgetProbe.h"

namespace {

StandIn::UnloadReport g_unload{"StandInGUI"};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<StandIn::CFixtureWindowManager>(kernel);
  Varnoth::Core::RegisterClass<StandIn::CInputProbe>(kernel);
  Varnoth::Core::RegisterClass<StandIn::CNotAWindowManager>(kernel);
  Varnoth::Core::RegisterClass<StandIn::CWidgetProbe>(kernel);
  Varnoth::Core::RegisterClass<StandIn::CChoosingProbe>(kernel);
  Varnoth::Core::RegisterClass<StandIn::CTextListProbe>(kernel);
  Varnoth::Core::RegisterClass<StandIn::CTypingProbe>(kernel);
  Varnoth::Core::RegisterClass<StandIn::CComboProbe>(kernel);
  Varnoth::Core::RegisterClass<StandIn::CFileDialogProbe>(kernel);
  Varnoth::Core::RegisterClass<StandIn::CColourProbe>(kernel);
  Varnoth::Core::RegisterClass<StandIn::CClassCensus>(kernel);
  Varnoth::Core::RegisterClass<StandIn::CBrowserProbe>(kernel);
}
