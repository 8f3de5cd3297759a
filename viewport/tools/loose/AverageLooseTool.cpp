/*
 * Turns one loosening value into real point movement: the value is a fraction of a section's first
 * direction length, and the first offset records how far the section has already moved. A
 * selection record leads to a reported mean of these fractions; a loosen record leads through
 * FirstPointOf to the missing distance, which ApplySectionOffset then moves. Both paths skip
 * sections that FirstPointOf cannot scale.
 */
#include "tools/loose/AverageLooseTool.h"

#include <algorithm>

#include "Math/PointOps.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint3f;

namespace {

// Shorter first directions carry no usable scale.
constexpr float kShortestDirection = 0.001f;

}  // namespace

std::optional<CAverageLooseTool::FirstPoint> CAverageLooseTool::FirstPointOf(std::uint16_t section) {
  std::vector<float>* offsets = OffsetsOf(section);
  AutoPtr<ISection> line = m_mold != nullptr ? m_mold->GetSection(section) : nullptr;
  if (offsets == nullptr || offsets->empty() || line == nullptr) return std::nullopt;
  CPoint3f direction;
  line->GetPointDirection(direction, 0);
  const float length = Math::Length(direction);
  // Written as a negated >= so that a NaN length is rejected too.
  if (!(length >= kShortestDirection)) return std::nullopt;
  return FirstPoint{length, offsets->front()};
}

void CAverageLooseTool::SelectionInitialised() {
  const std::uint16_t selected = m_mold != nullptr ? m_mold->GetNumSelectedSections() : 0;
  if (selected == 0) return;
  float sum = 0.0f;
  int counted = 0;
  for (std::uint16_t position = 0; position < selected; ++position) {
    if (const std::optional<FirstPoint> first = FirstPointOf(m_mold->GetSelectedSection(position))) {
      // The cap keeps one far-moved section from dominating: offset 3 over length 2 counts as 1,
      // not 1.5.
      sum += std::min(first->offset / first->directionLength, 1.0f);
      ++counted;
    }
  }
  SendFinish(1, counted > 0 ? sum / static_cast<float>(counted) : 0.0f);
}

void CAverageLooseTool::ApplySectionOffset(std::uint16_t section, float delta) {
  std::vector<float>* offsets = OffsetsOf(section);
  AutoPtr<ISection> line = m_mold != nullptr ? m_mold->GetSection(section) : nullptr;
  if (offsets == nullptr || offsets->empty() || line == nullptr) return;
  const float first = offsets->front();
  // Cuts the delta itself, not just the stored offset, so points and offset stay in step: offset 3
  // with delta -5 moves the points back by 3 and stores 0.
  if (first + delta < 0.0f) delta = -first;
  offsets->front() = first + delta;
  const std::uint16_t count = line->GetNumPoints();
  for (std::uint16_t i = 0; i < count; ++i) {
    CPoint3f direction;
    line->GetPointDirection(direction, i);
    const float length = Math::Length(direction);
    // A point without a direction has nowhere to go.
    if (length == 0.0f) continue;
    CPoint3f point;
    line->GetPoint(point, i);
    const CPoint3f moved = point + (direction / length) * delta;
    line->SetPoint(i, moved.x, moved.y, moved.z);
  }
}

void CAverageLooseTool::LoosenSelection() {
  const std::uint16_t selected = m_mold != nullptr ? m_mold->GetNumSelectedSections() : 0;
  for (std::uint16_t position = 0; position < selected; ++position) {
    const std::uint16_t section = m_mold->GetSelectedSection(position);
    // The value is a target, so only the difference is applied: length 2, value 0.5 and offset 0.3
    // give a delta of 0.7 and a new offset of 1.
    if (const std::optional<FirstPoint> first = FirstPointOf(section))
      ApplySectionOffset(section, first->directionLength * m_value - first->offset);
  }
}

}  // namespace Mirevo
