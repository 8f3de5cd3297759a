/*
 * Sets up the shared mouse factory for mold tools through two constant tables that the base
 * classes refer to for their whole life.
 */
#include "tools/factories/MoldToolsFactory.h"

#include "Mirevo/IMoldTool.h"

namespace Mirevo {

namespace {

// The VRightUp text has no full stop.
constexpr FactorySlots kSlots{
    {"VLeftDown", "VLeftUp", "VRightUp", "VMouseMove"},
    {"CMoldToolsFactory can't get the VLeftDown slot in grob.", "CMoldToolsFactory can't get the VLeftUp slot in grob.",
     "CMoldToolsFactory can't get the VRightUp slot in grob", "CMoldToolsFactory can't get the VMouseMove slot in grob."}};

// VRightUp is still looked up and listened to; the false flag makes Forward drop it.
constexpr MouseFactoryTraits kTraits{"MoldToolsFactory", "MoldTools", IMoldTool::iid,
                                     /*rightReleaseReachesTool=*/false, /*resetForgetsTool=*/true};

}  // namespace

CMoldToolsFactory::CMoldToolsFactory() : CMouseToolsFactory(kTraits, kSlots) {}

}  // namespace Mirevo
