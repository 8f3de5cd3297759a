// The garment plug-in's side of the module contract: its build, its classes registered in the
// order of the plug-in's class table, and what it shows the script engine.
#include "Kernel.h"
#include "ModuleContract.h"
#include "deletesection/DeleteSectionModifier.h"
#include "drapedpos/DrapedPosBuffer.h"
#include "editsection/EditSectionModifier.h"
#include "fabric/Fabric.h"
#include "fabricpipeline/FabricPipeline.h"
#include "loose/LooseModifier.h"
#include "loosen/LoosenMoldData.h"
#include "modifiers/BaseEventProcessor.h"
#include "mold/Mold.h"
#include "moldpipeline/MoldPipeline.h"
#include "plugin/LoosenSectionData.h"
#include "scriptmodifier/STMoldPlugin.h"
#include "sections/Section.h"
#include "shift/ShiftModifier.h"
#include "strips/Strip.h"

using namespace Varnoth;

// This and the configuration below are constants, so they can be asked for before any class is
// registered.
VARNOTH_MODULE_EXPORT int GetBuildNumber() { return 329; }

// The configuration is named here by hand and does not follow the compiler's settings.
VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return ReleaseFinalMBCS; }

// Registers the engine objects with the kernel that is handed in, one call per class. The mold
// pipeline saves its modifiers as objects of their own classes, which is why the modifier classes
// stand here beside the pipelines. CLoosenSectionData is left out because it is a plain value,
// shown to scripts by GetReflectionInfo instead.
VARNOTH_MODULE_EXPORT void RegisterObjects(Core::CKernel& kernel) {
  Core::RegisterClass<Mirevo::CMold>(kernel);
  Core::RegisterClass<Mirevo::CSection>(kernel);
  Core::RegisterClass<Mirevo::CStrip>(kernel);
  Core::RegisterClass<Mirevo::CLooseModifier>(kernel);
  Core::RegisterClass<Mirevo::CShiftModifier>(kernel);
  Core::RegisterClass<Mirevo::CDeleteSectionModifier>(kernel);
  Core::RegisterClass<Mirevo::CEditSectionModifier>(kernel);
  Core::RegisterClass<Mirevo::CFabric>(kernel);
  Core::RegisterClass<Mirevo::CMoldPipeline>(kernel);
  Core::RegisterClass<Mirevo::CFabricPipeline>(kernel);
  Core::RegisterClass<Mirevo::CBaseEventProcessor>(kernel);
  Core::RegisterClass<Mirevo::CSTMoldPlugin>(kernel);
  Core::RegisterClass<Mirevo::CLoosenMoldData>(kernel);
  Core::RegisterClass<Mirevo::CDrapedPosBuffer>(kernel);
}

// Rebuilt from nothing on every call.
VARNOTH_MODULE_EXPORT void GetReflectionInfo(CReflectionInfo& info) {
  // The caller owns the list and may pass a filled one; without the clearing, a second call would
  // add the same description again.
  info.Clear();
  ClassDesc::AddToList(info, Mirevo::DescribeLoosenSectionData());
}
