// The library's side of the module contract: the classes that grob files and the system create by
// class name or id (the grob manager, 737427, is the window layer's subsystem), and the
// representation resource system (632996), which the resource manager makes with the others of
// its category. It publishes no reflection records.
#include "FontObject.h"
#include "Kernel.h"
#include "ModuleContract.h"
#include "QuadRepresentation.h"
#include "Voxadel/BaseBehaviorProcessor.h"
#include "Voxadel/BaseGrob.h"
#include "Voxadel/BaseGrobContainer.h"
#include "Voxadel/GrobManager.h"
#include "meshes/BoxHull.h"
#include "meshes/MeshBuffer.h"
#include "representations/RepresentationSystem.h"

VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return Varnoth::ReleaseFinalMBCS; }

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  using namespace Varnoth::Voxadel;
  Varnoth::Core::RegisterClass<CBaseGrob>(kernel);
  Varnoth::Core::RegisterClass<CBaseGrobContainerVector>(kernel);
  Varnoth::Core::RegisterClass<CBaseBehaviorProcessor>(kernel);
  Varnoth::Core::RegisterClass<CGrobManager>(kernel);
  Varnoth::Core::RegisterClass<CQuadRepresentation>(kernel);
  Varnoth::Core::RegisterClass<CFontObject>(kernel);
  Varnoth::Core::RegisterClass<CBoxHull>(kernel);
  Varnoth::Core::RegisterClass<CMeshBuffer>(kernel);
  Varnoth::Core::RegisterClass<CRepresentationSystem>(kernel);
}
