#pragma once
// What every editing tool that is a grob does alike: at grob Init it adds and reads its
// coordinate-reference plane, takes its class name as instance name, listens on its own "SetProp"
// slot and takes the published tools kernel and grob manager; a "SetProp" of a plane property
// refreshes that property's copy; its cross and arrow cursors go through the tools kernel.
#include "Mirevo/CoordRefPlaneProperties.h"
#include "Mirevo/IToolsKernel.h"
#include "Voxadel/BaseGrob.h"

namespace Varnoth::Voxadel {
class IGrobManager;
}

namespace Mirevo {

struct CToolServices {
  IToolsKernel* toolsKernel = nullptr;
  Varnoth::Voxadel::IGrobManager* grobManager = nullptr;
};

// Run after CBaseGrob's Init; the grob is its own "SetProp" listener.
CToolServices InitToolGrob(Varnoth::Voxadel::CBaseGrob& grob, CCoordRefPlaneProperties& plane);
// A "SetProp" of one of the plane's three properties refreshes its copy; anything else is ignored.
void RereadPlaneOnSetProp(Varnoth::Voxadel::IGrob& grob, CCoordRefPlaneProperties& plane,
                          const Varnoth::FastString& key, Varnoth::Core::CNotificationInfo* info);
// Without a published tools kernel only the flag changes.
void ShowCrossCursor(IToolsKernel* toolsKernel, bool& cursorSet);
void ShowArrowCursor(IToolsKernel* toolsKernel, bool& cursorSet);

}  // namespace Mirevo
