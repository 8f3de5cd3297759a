#pragma once
// What the tree's layout reads and writes of the grobs it places: the sub-grobs of a GUI container
// with the handles the container keeps for them, sizes, positions and flags by handle. A handle of
// 0 (a grob without the property) reads as 0 and takes no write; a write of the value a property
// already holds is left out.
#include <vector>

#include "BaseObject.h"
#include "Math/Point.h"
#include "Voxadel/IGrob.h"
#include "Wexel/GUIHandles.h"

namespace Varnoth::Voxadel {
class IGrobContainer;
}

namespace Varnoth::Wexel {

// The grob's container part, or null (no grob, or a grob that holds none).
Voxadel::IGrobContainer* GrobContainerOf(Voxadel::IGrob* grob);

struct CPlacedGrob {
  AutoPtr<Voxadel::IGrob> grob;
  ReprHdls handles;
};

// The direct sub-grobs of `owner` in container order, held, each with its handles as the owner's
// GUI container gives them (taken from the sub-grob itself when the owner is no GUI container).
std::vector<CPlacedGrob> PlacedSubGrobs(Voxadel::IGrob* owner);

float FloatAt(Voxadel::IGrob* grob, ULong handle);
Math::CPoint3f PositionAt(Voxadel::IGrob* grob, ULong handle);
void SetFloatAt(Voxadel::IGrob* grob, ULong handle, float value);
void SetPositionAt(Voxadel::IGrob* grob, ULong handle, const Math::CPoint3f& position);
void SetFlagAt(Voxadel::IGrob* grob, ULong handle, bool value);

// Whether `parent` may take `grob` as a sub-grob: a grob can hold neither itself nor a grob that
// holds it (a container refuses that with an error, after the grob may have left its old parent).
bool CanHold(Voxadel::IGrob* parent, Voxadel::IGrob* grob);

// "PaintMsg" on `grob` with `sender`'s instance id, when it has the message.
void PaintIfListed(Voxadel::IGrob* grob, ULong sender);

}  // namespace Varnoth::Wexel
