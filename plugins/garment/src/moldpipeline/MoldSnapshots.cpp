/*
 * Copies section points and on/off states between a mold and the shapes kept for the places in its
 * modifier chain. Taking reads the mold into a shape and restoring writes a shape back; each comes
 * in a whole form and in one that follows the mold's own changed marks. The list has to be sized
 * with Resize first, since taking writes into an existing slot and does not add one.
 */
#include "moldpipeline/MoldSnapshots.h"

#include <algorithm>

namespace Mirevo {

using Varnoth::AutoPtr;

namespace {

void TakeSection(SectionSnapshot& entry, ISection& section) {
  entry.points.resize(section.GetNumPoints());
  for (std::size_t j = 0; j < entry.points.size(); ++j) section.GetPoint(entry.points[j], static_cast<std::uint16_t>(j));
  entry.state = section.GetState() ? 1 : 0;
}

// A section with fewer points than its entry (another mold's) takes as many as it has.
void RestoreSection(const SectionSnapshot& entry, ISection& section) {
  // Just the leading points both have are written: an entry of 32 points on a section of 40 sets
  // points 0 to 31 and leaves the last 8 where they are.
  const std::size_t count = std::min<std::size_t>(entry.points.size(), section.GetNumPoints());
  for (std::size_t j = 0; j < count; ++j) {
    const Varnoth::Math::CPoint3f& p = entry.points[j];
    section.SetPoint(static_cast<std::uint16_t>(j), p.x, p.y, p.z);
  }
  section.SetState(entry.state != 0);
}

// The sections that both the shape and the mold have.
std::size_t SharedSections(const MoldSnapshot& shape, IMold& mold) {
  return std::min<std::size_t>(shape.size(), mold.GetNumSections());
}

}  // namespace

void CMoldSnapshots::Take(std::size_t index, IMold& mold) {
  MoldSnapshot& shape = m_snapshots[index];
  shape.resize(mold.GetNumSections());
  for (std::size_t s = 0; s < shape.size(); ++s) TakeSection(shape[s], *mold.GetSection(static_cast<std::uint16_t>(s)));
}

void CMoldSnapshots::TakeChanged(std::size_t index, IMold& mold) {
  MoldSnapshot& shape = m_snapshots[index];
  // With another section count the entries no longer pair up with the sections by index, so
  // updating single ones would leave a mixed shape.
  if (shape.size() != mold.GetNumSections()) {
    Take(index, mold);
    return;
  }
  for (std::size_t s = 0; s < shape.size(); ++s) {
    const auto section = static_cast<std::uint16_t>(s);
    if (mold.IsSectionChanged(section)) TakeSection(shape[s], *mold.GetSection(section));
  }
}

bool CMoldSnapshots::Restore(std::size_t index, IMold& mold) const {
  if (index >= m_snapshots.size() || m_snapshots[index].empty()) return false;
  const MoldSnapshot& shape = m_snapshots[index];
  const std::size_t count = SharedSections(shape, mold);
  for (std::size_t s = 0; s < count; ++s) RestoreSection(shape[s], *mold.GetSection(static_cast<std::uint16_t>(s)));
  return true;
}

void CMoldSnapshots::RestoreChanged(std::size_t index, IMold& mold) const {
  if (index >= m_snapshots.size()) return;
  const MoldSnapshot& shape = m_snapshots[index];
  // An empty shape shares no section with the mold, so the loop writes nothing.
  const std::size_t count = SharedSections(shape, mold);
  for (std::size_t s = 0; s < count; ++s) {
    const auto section = static_cast<std::uint16_t>(s);
    if (mold.IsSectionChanged(section)) RestoreSection(shape[s], *mold.GetSection(section));
  }
}

}  // namespace Mirevo
