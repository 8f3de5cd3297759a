/*
 * Works entirely while a selection is being initialised: it makes sure the extents are measured,
 * announces the change, then copies the last section's points onto the others, shifted between
 * centres.
 */
#include "tools/loose/EqualLooseTool.h"

#include "Math/PointOps.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint3f;

void CEqualLooseTool::SelectionInitialised() {
  if (m_mold == nullptr || m_mold->GetNumSelectedSections() < 2) return;
  // A record that asked for the mean left the centres unmeasured.
  if (m_update) MeasureSelection();
  SendFinish(0, 0.0f);
  const std::vector<CSectionExtent>& sections = m_geometry.sections;
  AutoPtr<ISection> last = sections.empty() ? nullptr : m_mold->GetSection(m_geometry.last.index);
  if (last != nullptr) {
    // The bound i + 1 leaves out the last section, which is the source, and does not underflow on
    // an empty list.
    for (std::size_t i = 0; i + 1 < sections.size(); ++i) CopyShape(*last, m_geometry.last, sections[i]);
  }
  m_mold->SetDirty(true);
}

void CEqualLooseTool::CopyShape(ISection& from, const CSectionExtent& fromExtent, const CSectionExtent& to) {
  AutoPtr<ISection> target = m_mold->GetSection(to.index);
  const std::uint16_t count = from.GetNumPoints();
  if (target == nullptr || target->GetNumPoints() != count) return;
  for (std::uint16_t j = 0; j < count; ++j) {
    CPoint3f point;
    from.GetPoint(point, j);
    // A source point at x 12 with centre 10 lands at 32 when the target's centre is 30.
    const CPoint3f placed = point - fromExtent.centre + to.centre;
    target->SetPoint(j, placed.x, placed.y, placed.z);
  }
}

}  // namespace Mirevo
