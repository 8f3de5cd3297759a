// A template's displacements for the current mold: per point, the template's position minus the
// mold's base position. A template made for another mold may have more or fewer sections or points
// than the mold: only the entries both have are computed, the others count as no displacement.
#include "loosetemplates/LooseTemplatesPanel.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

using CPoint3f = LooseTemplate::CPoint3f;

constexpr CPoint3f kNoDisplacement{0.0f, 0.0f, 0.0f};

void ComputeSectionDisplacements(ILoosenMoldData& data, IMold& mold, std::uint16_t section,
                                 std::vector<CPoint3f>& displacements) {
  const bool inMold = section < mold.GetNumSections();
  AutoPtr<ISection> moldSection = inMold ? mold.GetSection(section) : AutoPtr<ISection>();
  const std::size_t moldPoints = moldSection != nullptr ? moldSection->GetNumPoints() : 0;
  const ILoosenMoldData::PointList& stored = *data.GetSectionPoints(section);
  const bool hasData = data.HasData(section);
  for (std::size_t j = 0; j < displacements.size(); ++j) {
    if (!hasData || j >= stored.size() || j >= moldPoints) {
      displacements[j] = kNoDisplacement;
      continue;
    }
    const CPoint3f base = moldSection->GetBasePosition(static_cast<std::uint16_t>(j));
    displacements[j] = {stored[j].x - base.x, stored[j].y - base.y, stored[j].z - base.z};
  }
}

}  // namespace

void CLooseTemplatesPanel::ComputeTemplateOffsets(LooseTemplate& loose, bool reset) {
  const ULong sections = loose.data != nullptr ? loose.data->GetNumSections() : 0;
  for (ULong i = 0; i < sections; ++i) {
    if (reset && i < loose.weights.size()) std::fill(loose.weights[i].begin(), loose.weights[i].end(), 0.0f);
    if (m_mold != nullptr && i < loose.displacements.size()) {
      ComputeSectionDisplacements(*loose.data, *m_mold, static_cast<std::uint16_t>(i), loose.displacements[i]);
    }
  }
}

void CLooseTemplatesPanel::ResetAllTemplates() {
  CLooseTemplateList& templates = CLooseTemplateList::Shared();
  for (std::size_t i = 0; i < templates.Size(); ++i) ComputeTemplateOffsets(templates.At(i), true);
}

}  // namespace Mirevo
