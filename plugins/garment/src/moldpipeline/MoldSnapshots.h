#pragma once
// The shapes a mold pipeline keeps of its mold, one per place in its chain of modifiers: shape i is
// the mold before modifier i, the last one the mold after every modifier. A shape holds one entry
// per section (its points in order and its state), always: the changed-only operations update or
// write back those entries in place, so entry s is section s in every shape.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Math/Point.h"
#include "Mirevo/IMold.h"

namespace Mirevo {

struct SectionSnapshot {
  std::vector<Varnoth::Math::CPoint3f> points;
  std::uint8_t state = 0;
};

using MoldSnapshot = std::vector<SectionSnapshot>;

class CMoldSnapshots {
public:
  std::size_t Count() const { return m_snapshots.size(); }
  // Cut to `count`, or grown with empty shapes.
  void Resize(std::size_t count) { m_snapshots.resize(count); }
  void Clear() { m_snapshots.clear(); }
  const MoldSnapshot& At(std::size_t index) const { return m_snapshots[index]; }

  // Shape `index` becomes the mold's: every section.
  void Take(std::size_t index, IMold& mold);
  // The entries of the sections the mold marks changed are taken again; a shape that does not hold
  // one entry per section of the mold is taken whole.
  void TakeChanged(std::size_t index, IMold& mold);
  // Writes shape `index` into the mold's sections; false when there is no such shape or it is
  // empty (before a mold was set).
  bool Restore(std::size_t index, IMold& mold) const;
  // The same for the sections the mold marks changed only.
  void RestoreChanged(std::size_t index, IMold& mold) const;

private:
  std::vector<MoldSnapshot> m_snapshots;
};

}  // namespace Mirevo
