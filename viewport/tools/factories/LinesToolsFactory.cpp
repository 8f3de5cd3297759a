/*
 * Sets up the shared mouse factory for line tools by passing CMouseToolsFactory two constant
 * tables; the base classes do the dispatching.
 */
#include "tools/factories/LinesToolsFactory.h"

#include "Mirevo/ILineCreationTool.h"

namespace Mirevo {

namespace {

// The VRightUp text has no full stop.
constexpr FactorySlots kSlots{
    {"VLeftDown", "VLeftUp", "VRightUp", "VMouseMove"},
    {"CLinesToolsFactory can't get the VLeftDown slot in grob.", "CLinesToolsFactory can't get the VLeftUp slot in grob.",
     "CLinesToolsFactory can't get the VRightUp slot in grob",
     "CLinesToolsFactory can't get the VMouseMove slot in grob."}};

constexpr MouseFactoryTraits kTraits{"LinesToolsFactory", "LinesTools", ILineCreationTool::iid,
                                     /*rightReleaseReachesTool=*/true, /*resetForgetsTool=*/true};

}  // namespace

// Both tables must outlive the factory, because the bases keep references to them and not copies.
CLinesToolsFactory::CLinesToolsFactory() : CMouseToolsFactory(kTraits, kSlots) {}

}  // namespace Mirevo
