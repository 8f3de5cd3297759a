#pragma once
// A strip's lists copied entry by entry into another strip, through IStrip. The fabric pipeline
// copies the mold's strips for its working fabric, and the working strips back into the mold's
// when the user has edited them. The visible and cut flags are the target's own and stay.
#include "Mirevo/IStrip.h"

namespace Mirevo {

// The working fabric's copy of a mold strip: the strip id comes along, the changed flag does not.
void CopyStripForWork(IStrip& source, IStrip& copy);

// A working strip written back into the mold's: the changed flag comes along, the strip id does not.
void CopyStripBack(IStrip& source, IStrip& target);

}  // namespace Mirevo
