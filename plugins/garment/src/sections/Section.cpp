#include "sections/Section.h"

#include "sections/SectionNormal.h"

namespace Mirevo {

namespace {

constexpr Varnoth::ULong kOnColour = 0xFFFFFFFF;
constexpr Varnoth::ULong kOffColour = 0xFF000022;

}  // namespace

// A null curve is refused: everything after reads it.
void CSection::SetLine(I3DCurve* curve) {
  if (curve == nullptr) return;
  if (curve != m_curve.Get()) m_curve = curve;
  m_numPoints = static_cast<std::uint16_t>(curve->GetNumPoints());
  m_looseOffsets.resize(m_numPoints, CPoint3f{0, 0, 0});
  m_normal = SectionNormal(*curve);
}

// Moving points leaves the normal as SetLine measured it.
void CSection::SetPoint(std::uint16_t index, float x, float y, float z) { m_curve->SetPoint(index, CPoint3f{x, y, z}); }

void CSection::GetPoint(CPoint3f& out, std::uint16_t index) { out = m_curve->GetPoint(index); }

void CSection::SetState(bool on) {
  m_state = on;
  if (m_curve == nullptr) return;
  m_curve->SetColor(on ? kOnColour : kOffColour);
  m_curve->SetFlag(on);
}

void CSection::ClearLooseOffsets() {
  m_looseOffsets.clear();
  m_looseOffsets.shrink_to_fit();
}

}  // namespace Mirevo
