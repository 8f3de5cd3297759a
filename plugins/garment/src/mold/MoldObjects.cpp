/*
 * Makes a mold's objects by class id and wires section curves into its line collection. The New
 * functions go through Create, which raises instead of returning null. AttachSectionCurve joins
 * one curve at a time, and FinishLines then builds the mesh from the lines added.
 */
#include "mold/MoldObjects.h"

#include "ErrorHandler.h"
#include "Kernel.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kLineCollectionClass = 861512;
constexpr ULong kSectionClass = 950074;
constexpr ULong kPolylineClass = 32074;
constexpr ULong kStripClass = 894745;

constexpr ULong kSectionColor = 0xFFFFFFFFu;  // the colour of a switched-on section's curve
constexpr Long kLinesOnly = 0;

template <class Interface>
AutoPtr<Interface> Create(ULong classId, const char* what) {
  AutoPtr<Interface> made(Core::CreateObjectByImplID(classId));
  if (made == nullptr) Raise(Format("The mold needs %s (class %u)", what, static_cast<unsigned>(classId)));
  return made;
}

}  // namespace

AutoPtr<ILineCollection> NewLineCollection() {
  return Create<ILineCollection>(kLineCollectionClass, "the line collection");
}
AutoPtr<ISection> NewSection() { return Create<ISection>(kSectionClass, "the section"); }
AutoPtr<I3DCurve> NewPolyline() { return Create<I3DCurve>(kPolylineClass, "the polyline"); }
AutoPtr<IStrip> NewStrip() { return Create<IStrip>(kStripClass, "the strip"); }

void AttachSectionCurve(ILineCollection& lines, ISection& section, I3DCurve& curve, bool on) {
  lines.AddLine(&curve, kSectionColor);
  section.SetLine(&curve);
  // Comes last because it recolours the curve: for a section that is off it replaces the colour
  // given to AddLine.
  section.SetState(on);
}

void FinishLines(ILineCollection& lines) {
  lines.SetDisplayMode(kLinesOnly);
  lines.Build();
  lines.RefreshMesh();
}

}  // namespace Mirevo
