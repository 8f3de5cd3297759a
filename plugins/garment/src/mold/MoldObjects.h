#pragma once
// The objects a mold is built of, made by class id, and the steps that join a section's curve to
// the mold's line collection: shared by the folder reader and the mold copy, so that a copied mold
// is put together exactly as a loaded one.
#include "BaseObject.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/ILineCollection.h"
#include "Mirevo/IMold.h"
#include "Mirevo/IStrip.h"

namespace Mirevo {

// Each raises when its class is not registered: a mold cannot be built without it.
Varnoth::AutoPtr<ILineCollection> NewLineCollection();
Varnoth::AutoPtr<ISection> NewSection();
Varnoth::AutoPtr<I3DCurve> NewPolyline();
Varnoth::AutoPtr<IStrip> NewStrip();

// The curve, holding the section's points, added to the collection in the colour of a switched-on
// section and handed to the section, which measures it; then the section is switched on or off
// (which recolours the curve and sets its pick flag). A loaded section is on: a section off empties
// the strips on it at the next rebuild.
void AttachSectionCurve(ILineCollection& lines, ISection& section, I3DCurve& curve, bool on);

// Once every section curve is in: the collection draws lines only and builds its mesh.
void FinishLines(ILineCollection& lines);

}  // namespace Mirevo
