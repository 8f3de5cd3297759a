/*
 * Sets up the shared mouse factory for node tools through two constant tables that the base
 * classes keep by reference.
 */
#include "tools/factories/NodeToolsFactory.h"

#include "Mirevo/INodeEditionTool.h"

namespace Mirevo {

namespace {

// The VRightUp text has no full stop.
constexpr FactorySlots kSlots{
    {"VLeftDown", "VLeftUp", "VRightUp", "VMouseMove"},
    {"CNodeToolsFactory can't get the VLeftDown slot in grob.", "CNodeToolsFactory can't get the VLeftUp slot in grob.",
     "CNodeToolsFactory can't get the VRightUp slot in grob", "CNodeToolsFactory can't get the VMouseMove slot in grob."}};

// With resetForgetsTool false, ForgetInterfaces returns at once and the action pointer lasts until
// another tool is activated.
constexpr MouseFactoryTraits kTraits{"NodeToolsFactory", "NodeEditionTools", INodeEditionTool::iid,
                                     /*rightReleaseReachesTool=*/true, /*resetForgetsTool=*/false};

}  // namespace

CNodeToolsFactory::CNodeToolsFactory() : CMouseToolsFactory(kTraits, kSlots) {}

}  // namespace Mirevo
