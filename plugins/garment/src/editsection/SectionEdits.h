#pragma once
// What the edit-section modifier keeps per section of its mold: the points each section had when
// its current edit began (its reference), the offsets its edits add to the section's points, and
// whether the section has any. Tables saved with another mold may hold more or fewer sections, or
// offset lists of another length, than the mold they are applied to: they reach only as far as
// both go.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Math/Point.h"

namespace Mirevo {

class I3DCurve;
class IMold;
class ISection;

using SectionPoints = std::vector<Varnoth::Math::CPoint3f>;

// The section's points, from the first; the curve's are the same points.
SectionPoints PointsOf(ISection& section);
SectionPoints PointsOf(I3DCurve& curve);

// An offset list that was neither empty nor one offset per point when it was fitted to its section.
struct RefittedList {
  std::uint16_t section;
  std::size_t heldOffsets;
  std::size_t points;
};

struct SectionEdits {
  using CPoint3f = Varnoth::Math::CPoint3f;
  using u16 = std::uint16_t;

  std::vector<SectionPoints> reference;
  std::vector<SectionPoints> displacement;
  std::vector<bool> changed;

  // Each section's reference becomes its points on the mold; an offset list held for it but empty
  // gets one zero offset per point, a list with offsets stays as it is.
  void TakeMold(IMold& mold);
  // `count` sections, none changed; the lists cut or grown to the count, new ones empty.
  void Restart(std::size_t count);
  // Both kinds of list cut or grown to `count` sections, new ones empty, the others as they are.
  void ResizeLists(std::size_t count);
  // Every section of the mold gets a flag (a new one not changed), its points as its reference,
  // and one offset per point: a list of that length is kept, an empty one gets zeros, any other is
  // cut or padded with zeros and named in the answer.
  std::vector<RefittedList> FitToMold(IMold& mold);

  // The edit of a section begins at `points`.
  void BeginEdit(u16 section, const SectionPoints& points);
  // The edit ends at `points`: each offset grows by how far its point moved since it began.
  void EndEdit(u16 section, const SectionPoints& points);
  // Puts point `point` of the section at `to`, the offset growing by the move, and makes `to` the
  // point's reference: an undone or redone edit goes on from there.
  void PutPoint(ISection& on, u16 section, u16 point, const CPoint3f& to);
  // Zero past the end of the section's list.
  CPoint3f OffsetOf(u16 section, u16 point) const;

  // Adds its offsets to the points of every changed section of `mold`; with `onlyChanged`, only to
  // those the mold marks changed as well. Empty, or a text that names what did not fit the mold.
  std::string ApplyTo(IMold& mold, bool onlyChanged) const;
};

}  // namespace Mirevo
