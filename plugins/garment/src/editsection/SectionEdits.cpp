/*
 * Keeps the offsets that edits add to each section's points, apart from the mold, so that they can
 * be added to a mold's points again. An edit runs from BeginEdit, which stores the starting points
 * as the reference, to EndEdit, which adds the movement since then to the offsets. PutPoint moves
 * a single point on the mold and keeps reference and offset in step with it. ApplyTo goes the
 * other way and adds the stored offsets to the sections flagged in changed.
 */
#include "editsection/SectionEdits.h"

#include <algorithm>

#include "ErrorHandler.h"
#include "Math/PointOps.h"
#include "Mirevo/IMold.h"

namespace Mirevo {

using Varnoth::AutoPtr;
using Varnoth::Math::CPoint3f;

namespace {

// Offsets at the front survive: a list of 3 fitted to 5 points keeps its three and gains two
// zeros.
void FitList(SectionPoints& offsets, std::size_t points) { offsets.resize(points, CPoint3f{0, 0, 0}); }

}  // namespace

SectionPoints PointsOf(ISection& section) {
  SectionPoints points(section.GetNumPoints());
  for (std::uint16_t j = 0; j < points.size(); ++j) section.GetPoint(points[j], j);
  return points;
}

SectionPoints PointsOf(I3DCurve& curve) {
  SectionPoints points(curve.GetNumPoints());
  for (std::size_t j = 0; j < points.size(); ++j) points[j] = curve.GetPoint(static_cast<Varnoth::ULong>(j));
  return points;
}

void SectionEdits::TakeMold(IMold& mold) {
  const std::size_t count = mold.GetNumSections();
  reference.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    AutoPtr<ISection> section = mold.GetSection(static_cast<u16>(i));
    reference[i] = PointsOf(*section);
    // Sections beyond the end of displacement get no list here; only the reference is sized to the
    // mold.
    if (i < displacement.size() && displacement[i].empty()) FitList(displacement[i], reference[i].size());
  }
}

void SectionEdits::Restart(std::size_t count) {
  // The flags are all reset, but the offsets of sections that remain are kept by ResizeLists.
  changed.assign(count, false);
  ResizeLists(count);
}

void SectionEdits::ResizeLists(std::size_t count) {
  reference.resize(count);
  displacement.resize(count);
}

std::vector<RefittedList> SectionEdits::FitToMold(IMold& mold) {
  const std::size_t count = mold.GetNumSections();
  // The tables only grow here: with 12 sections held and a mold of 10, the last two entries stay
  // untouched.
  if (changed.size() < count) changed.resize(count, false);
  if (reference.size() < count) reference.resize(count);
  if (displacement.size() < count) displacement.resize(count);
  std::vector<RefittedList> refitted;
  for (std::size_t i = 0; i < count; ++i) {
    AutoPtr<ISection> section = mold.GetSection(static_cast<u16>(i));
    reference[i] = PointsOf(*section);
    SectionPoints& offsets = displacement[i];
    const std::size_t points = reference[i].size();
    // Has to come before FitList, which overwrites the old length. An empty list is simply new and
    // is not reported.
    if (!offsets.empty() && offsets.size() != points) refitted.push_back({static_cast<u16>(i), offsets.size(), points});
    FitList(offsets, points);
  }
  return refitted;
}

// The section is not range-checked, so the lists must already cover it.
void SectionEdits::BeginEdit(u16 section, const SectionPoints& points) { reference[section] = points; }

// The lists are one per point since the first activation; the shorter one bounds the walk all the same.
void SectionEdits::EndEdit(u16 section, const SectionPoints& points) {
  const SectionPoints& from = reference[section];
  SectionPoints& offsets = displacement[section];
  const std::size_t count = std::min({points.size(), from.size(), offsets.size()});
  // Offsets accumulate over edits: a point that went from x 2 to x 5 turns an offset of 1 into 4.
  // The reference stays put, so a second EndEdit without a new BeginEdit would count the same move
  // twice.
  for (std::size_t j = 0; j < count; ++j) offsets[j] += points[j] - from[j];
}

void SectionEdits::PutPoint(ISection& on, u16 section, u16 point, const CPoint3f& to) {
  CPoint3f current;
  // Read before SetPoint, or the move added to the offset below would come out as zero.
  on.GetPoint(current, point);
  on.SetPoint(point, to.x, to.y, to.z);
  if (point < reference[section].size()) reference[section][point] = to;
  // A point at x 4 with offset 3 that is put at x 1 ends with offset 0, so position minus offset
  // is still 1.
  if (point < displacement[section].size()) displacement[section][point] += to - current;
}

CPoint3f SectionEdits::OffsetOf(u16 section, u16 point) const {
  if (section >= displacement.size() || point >= displacement[section].size()) return {0, 0, 0};
  return displacement[section][point];
}

std::string SectionEdits::ApplyTo(IMold& mold, bool onlyChanged) const {
  const std::size_t sections = mold.GetNumSections();
  std::string mismatch;
  // Only the first mismatch is reported; a differing section count takes precedence over any
  // differing list length.
  if (changed.size() != sections) {
    mismatch = Format("it holds edits for %u sections, the mold has %u", static_cast<unsigned>(changed.size()),
                      static_cast<unsigned>(sections));
  }
  const std::size_t count = std::min({changed.size(), displacement.size(), sections});
  for (std::size_t i = 0; i < count; ++i) {
    const auto index = static_cast<u16>(i);
    if (!changed[i] || (onlyChanged && !mold.IsSectionChanged(index))) continue;
    AutoPtr<ISection> section = mold.GetSection(index);
    const SectionPoints& offsets = displacement[i];
    const std::size_t points = section->GetNumPoints();
    if (offsets.size() != points && mismatch.empty()) {
      mismatch = Format("section %u holds %u offsets for %u points", static_cast<unsigned>(i),
                        static_cast<unsigned>(offsets.size()), static_cast<unsigned>(points));
    }
    for (std::size_t j = 0; j < std::min(points, offsets.size()); ++j) {
      CPoint3f p;
      section->GetPoint(p, static_cast<u16>(j));
      // The offsets go on top of the points the mold has now, so applying twice to the same mold
      // shifts them twice.
      p += offsets[j];
      section->SetPoint(static_cast<u16>(j), p.x, p.y, p.z);
    }
  }
  return mismatch;
}

}  // namespace Mirevo
