/*
 * Rebuilds a section's points in two passes, a reset and then a sum over the templates, so that
 * repeating it with unchanged weights gives the same points.
 */
#include "loose/LooseSectionLoosening.h"

#include "Mirevo/IMold.h"

namespace Mirevo {

using Varnoth::Math::CPoint3f;

void LoosenSection(IMold& mold, std::uint16_t section, const std::vector<LooseTemplate*>& templates) {
  Varnoth::AutoPtr<ISection> loosened = mold.GetSection(section);
  const std::uint16_t points = loosened->GetNumPoints();
  for (std::uint16_t k = 0; k < points; ++k) {
    const CPoint3f base = loosened->GetBasePosition(k);
    loosened->SetPoint(k, base.x, base.y, base.z);
  }
  for (const LooseTemplate* loose : templates) {
    for (std::uint16_t k = 0; k < points; ++k) {
      const float weight = loose->WeightAt(section, k);
      const CPoint3f displacement = loose->DisplacementAt(section, k);
      CPoint3f p;
      // Read back on each pass because earlier templates have already moved the point: base x 1,
      // then 0.5 × 2 and 0.25 × 4, ends at 3.
      loosened->GetPoint(p, k);
      loosened->SetPoint(k, weight * displacement.x + p.x, weight * displacement.y + p.y, weight * displacement.z + p.z);
    }
  }
}

}  // namespace Mirevo
