#pragma once
// A strip's lists taken into a StripGeometry and written back: what the mold copy, the cutter, the
// material and painting modifiers and their undo actions keep of a strip.
#include "Mirevo/IStrip.h"
#include "Mirevo/StripGeometry.h"

namespace Mirevo {

// What writing a snapshot back does with the strip's changed flag.
enum class ChangedFlag {
  Kept,          // the strip keeps its own
  FromSnapshot,  // the snapshot's
  Set,           // true: the strip was edited
};

// Every list of the strip, with its changed flag; the lists of one kind are parallel.
StripGeometry TakeStripGeometry(IStrip& strip);

// Replaces the strip's four lists with the snapshot's, entry by entry through the strip's setters
// (so the row counters count as a copy does); flags other than `changed`, and the strip id, stay.
void WriteStripGeometry(IStrip& strip, const StripGeometry& geometry, ChangedFlag changed);

}  // namespace Mirevo
