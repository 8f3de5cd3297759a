#pragma once
// A pick's hits applied to a viewport's selection, as the held modifier keys say: plain replaces
// the selection, Shift adds, Control toggles.
#include "Mirevo/HitTestInfo.h"

namespace Mirevo {

class IViewport;

struct CSelectionKeys {
  bool controlHeld = false;
  bool shiftHeld = false;
  bool controlToggles = false;  // Control removes hits already selected and adds the others
  bool shiftAdds = true;        // Shift adds hits not yet selected
};

// The hits are the caller's copy; the ones already dealt with are dropped from it.
void UpdateSelection(IViewport& viewport, HitList hits, const CSelectionKeys& keys);

}  // namespace Mirevo
