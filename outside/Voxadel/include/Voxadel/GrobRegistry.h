#pragma once
// The process's instance ids: from 1, never reused. The registry holds no reference: a destroyed
// grob leaves it before its "GrobDestroy" notification, so a lookup then answers null.
#include "BaseObject.h"

namespace Varnoth::Voxadel {

class IGrob;

// The grob with that id, no reference added, or null.
IGrob* GetGrobByInstanceID(ULong instanceID);

namespace GrobRegistry {
// A new id for `grob`.
ULong Register(IGrob* grob);
void Unregister(ULong instanceID);
}  // namespace GrobRegistry

}  // namespace Varnoth::Voxadel
