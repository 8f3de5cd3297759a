#pragma once
// The running resource manager ("Kelm.resourceManager"), through which object properties load
// their resources and font objects find the font system.
#include "Kelm/IResourceManager.h"

namespace Varnoth::Voxadel {

// Null while none runs.
Kelm::IResourceManager* RunningResourceManager();

// The resource named by the text, loaded by the resource system whose class id is `system`; empty
// when there is no manager or no such system, or the system cannot load the name.
AutoPtr<ICommon> LoadResourceObject(const char* text, ULong system);

}  // namespace Varnoth::Voxadel
