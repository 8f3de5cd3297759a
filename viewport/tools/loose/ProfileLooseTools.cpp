/*
 * Spreads a change of value over the listed sections. BuildProfile samples the tool's function
 * into a polyline, and LoosenSelection reads it back as a weight for each section and passes the
 * weighted delta to ApplySectionOffset.
 */
#include "tools/loose/ProfileLooseTools.h"

#include <cmath>

namespace Mirevo {

using Varnoth::Math::CPoint3f;

// ==== The profiles ====

namespace {

// -1 / (2 * 0.21^2): a bell of width 0.21 around the middle of the selection.
constexpr float kGaussFactor = -11.337868f;

}  // namespace

float ConstantProfile(float) { return 1.0f; }
// Gives 1 at x = 0.5 and about 0.61 at 0.29, one width away.
float GaussProfile(float x) { return std::exp(kGaussFactor * (x - 0.5f) * (x - 0.5f)); }
float Linear1Profile(float x) { return 1.0f - x; }
float Linear2Profile(float x) { return x; }
// Equals (1 - x) squared, the mirror image of Parabolic2Profile.
float Parabolic1Profile(float x) { return x * (x - 2.0f) + 1.0f; }
float Parabolic2Profile(float x) { return x * x; }

// ==== The tool ====

void CProfileLooseTool::BuildProfile() {
  if (m_profile == nullptr) return;
  const std::uint16_t count = m_mold != nullptr ? m_mold->GetNumSelectedSections() : 0;
  m_profile->SetNumPoints(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    // A single section is handled apart because count - 1 would be a zero divisor.
    const float x = count == 1 ? m_kind.singleSectionX : static_cast<float>(i) / static_cast<float>(count - 1);
    m_profile->SetPoint(i, CPoint3f(x, m_kind.y(x), 0.0f));
  }
}

float CProfileLooseTool::WeightAt(float t) {
  const float weight = m_profile != nullptr ? m_profile->GetCurvePoint(t).y : 0.0f;
  return m_invert ? -weight : weight;
}

void CProfileLooseTool::LoosenSelection() {
  if (m_count == 0) return;
  // Value 0.8, base 0.5 and maximum 10 give 3; a section of weight 0.25 then moves by 0.75.
  const float factor = (m_value - m_baseValue) * m_maximum;
  const std::vector<std::uint16_t> listed = ListedSections();
  for (std::size_t i = 0; i < listed.size(); ++i) {
    // Spacing follows the record's count, even if fewer sections are listed.
    const float t = m_count == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(m_count - 1);
    ApplySectionOffset(listed[i], WeightAt(t) * factor);
  }
}

}  // namespace Mirevo
