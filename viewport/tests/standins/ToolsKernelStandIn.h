#pragma once
// Provisional: replaced by the shared stand-in.
#include "BaseObject.h"
namespace Mirevo::Testing {
Varnoth::AutoPtr<Varnoth::ICommon> PublishToolsKernelStandIn();
}
