// The viewport library's side of the module contract: its build, its classes registered in the order
// of the library's class table so that every class keeps its place as the table grows, and what the
// library does when it is loaded and unloaded.
//
// Allocation: the library defines no operator new or delete of its own. Core.so's serve the whole
// process (see src/system/core/memory/GlobalNew.cpp), so a block allocated here may be freed by any
// other library and the reverse.
//
// Load and unload, in this order: the notification records take their class ids from Core's one
// counter, so their definitions (`ULong X::CID = Core::CNotificationCIDDispatcher::GetCID();`) are
// made in this file, in this order, which C++ keeps within one file:
//   1 CViewportNotificationInfo
//   2 CLinesToolsNotificationInfo
//   3 CLinesEditionToolsNotificationInfo
//   4 CLooseToolsNotificationInfo
//   5 CLooseToolsUpdateNotificationInfo
//   6 CMoldToolsNotificationInfo
// then the tools kernel's library-wide containers are built, and destroyed at unload.
#include "Kernel.h"
#include "ModuleContract.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "Mirevo/ViewportNotificationInfo.h"
#include "colliders/HLCollider.h"
#include "colliders/RayMeshCollider.h"
#include "curves/collection/LineCollection.h"
#include "curves/editor/LineEditor.h"
#include "curves/points/PointsCollection.h"
#include "curves/polyline/Polyline.h"
#include "curves/spline/AutoSpline.h"
#include "eventmanager/EventManager.h"
#include "grob/Viewport.h"
#include "meshes/ScreenGrid.h"
#include "panels/LimitedMoveEventProcessor.h"
#include "panels/ViewportBaseEventProcessor.h"
#include "panels/ViewportContainerProcessor.h"
#include "panels/ViewportEventProcessor.h"
#include "picking/mesh/Mesh2Sensitive.h"
#include "scenegraph/SceneGraphNode.h"
#include "selftest/ViewportTest.h"
#include "tools/editionobjects/EditionRectangle.h"
#include "tools/editionobjects/GrobPointsCollection.h"
#include "tools/editionobjects/LineSelector.h"
#include "tools/factories/LinesToolsFactory.h"
#include "tools/factories/LooseToolsFactory.h"
#include "tools/factories/MoldToolsFactory.h"
#include "tools/factories/NodeToolsFactory.h"
#include "tools/kernel/KernelRegistries.h"
#include "tools/kernel/MirevoToolsKernel.h"
#include "tools/linecreation/AutoSplineCreationTool.h"
#include "tools/linecreation/PolylineCreationTool.h"
#include "tools/linecreation/RectangleCreationTool.h"
#include "tools/lineedition/AutoSplineEditionTool.h"
#include "tools/lineedition/DefaultLineEditionTool.h"
#include "tools/lineedition/PolylineEditionTool.h"
#include "tools/mold/section/SectionEditionTool.h"

using namespace Varnoth;

Varnoth::ULong Mirevo::CViewportNotificationInfo::CID = Core::CNotificationCIDDispatcher::GetCID();
Varnoth::ULong Mirevo::CLinesToolsNotificationInfo::CID = Core::CNotificationCIDDispatcher::GetCID();
Varnoth::ULong Mirevo::CLinesEditionToolsNotificationInfo::CID = Core::CNotificationCIDDispatcher::GetCID();
Varnoth::ULong Mirevo::CLooseToolsNotificationInfo::CID = Core::CNotificationCIDDispatcher::GetCID();
Varnoth::ULong Mirevo::CLooseToolsUpdateNotificationInfo::CID = Core::CNotificationCIDDispatcher::GetCID();
Varnoth::ULong Mirevo::CMoldToolsNotificationInfo::CID = Core::CNotificationCIDDispatcher::GetCID();

namespace {

// The tools kernel's registries live from the library's load to its unload.
struct CLibraryRegistries {
  CLibraryRegistries() { Mirevo::CreateToolsKernelRegistries(); }
  ~CLibraryRegistries() { Mirevo::DestroyToolsKernelRegistries(); }
  CLibraryRegistries(const CLibraryRegistries&) = delete;
  CLibraryRegistries& operator=(const CLibraryRegistries&) = delete;
} g_libraryRegistries;

}  // namespace

VARNOTH_MODULE_EXPORT int GetBuildNumber() { return 307; }

VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return ReleaseFinalMBCS; }

VARNOTH_MODULE_EXPORT void RegisterObjects(Core::CKernel& kernel) {
  Core::RegisterClass<Mirevo::CViewport>(kernel);  // 1
  Core::RegisterClass<Mirevo::CEventManager>(kernel);  // 2
  Core::RegisterClass<Mirevo::CSceneGraphNode>(kernel);  // 3
  Core::RegisterClass<Mirevo::CLineCollection>(kernel);  // 4
  Core::RegisterClass<Mirevo::CPointsCollection>(kernel);  // 5
  Core::RegisterClass<Mirevo::C3DPolyline>(kernel);  // 6
  Core::RegisterClass<Mirevo::C3DAutoSpline>(kernel);  // 7
  Core::RegisterClass<Mirevo::CLineEditor>(kernel);  // 8
  Core::RegisterClass<Mirevo::CMesh2Sensitive>(kernel);  // 9
  Core::RegisterClass<Mirevo::CScreenGrid>(kernel);  // 10
  Core::RegisterClass<Mirevo::CRayMeshCollider>(kernel);  // 11
  Core::RegisterClass<Mirevo::CHLCollider>(kernel);  // 12
  // 13 CSTProcessProxy
  Core::RegisterClass<Mirevo::CViewportEventProcessor>(kernel);  // 14
  Core::RegisterClass<Mirevo::CViewportContainerProcessor>(kernel);  // 15
  Core::RegisterClass<Mirevo::CViewportBaseEventProcessor>(kernel);  // 16
  Core::RegisterClass<Mirevo::CLimitedMoveEventProcessor>(kernel);  // 17
  Core::RegisterClass<Mirevo::CMirevoToolsKernel>(kernel);  // 18
  Core::RegisterClass<Mirevo::CLinesToolsFactory>(kernel);  // 19
  Core::RegisterClass<Mirevo::CLooseToolsFactory>(kernel);  // 20
  Core::RegisterClass<Mirevo::CNodeToolsFactory>(kernel);  // 21
  Core::RegisterClass<Mirevo::CMoldToolsFactory>(kernel);  // 22
  Core::RegisterClass<Mirevo::C3DPolyLineTool>(kernel);  // 23
  Core::RegisterClass<Mirevo::C3DAutoSplineCreationTool>(kernel);  // 24
  Core::RegisterClass<Mirevo::C3DRectangleTool>(kernel);  // 25
  Core::RegisterClass<Mirevo::C3DDefaultLineEditionTool>(kernel);  // 26
  Core::RegisterClass<Mirevo::C3DPolylineEditionTool>(kernel);  // 27
  Core::RegisterClass<Mirevo::C3DAutoSplineEditionTool>(kernel);  // 28
  // 29 CAverageLooseTool
  // 30 CConstantLooseTool
  // 31 CLinear1LooseTool
  // 32 CLinear2LooseTool
  // 33 CGaussLooseTool
  // 34 CParabolic1LooseTool
  // 35 CParabolic2LooseTool
  // 36 CEqualLooseTool
  // 37 CMoveNodeTool
  Core::RegisterClass<Mirevo::C3DSectionEditionTool>(kernel);  // 38
  Core::RegisterClass<Mirevo::CGrobPointsCollection>(kernel);  // 39
  Core::RegisterClass<Mirevo::CEditionRectangle>(kernel);  // 40
  Core::RegisterClass<Mirevo::CLineSelector>(kernel);  // 41
  Core::RegisterClass<Mirevo::CViewportTest>(kernel);  // 42
}

// Exported so that the kernel finds it; the reflected enums, the 3D event and the camera's methods
// are described here once scripts reach the viewport.
VARNOTH_MODULE_EXPORT void GetReflectionInfo(CReflectionInfo&) {}
