// The line collection's selection: the Shift, Ctrl and plain rules over the lines a pick found,
// "_LINE_SELECT_", and the control points of the selected lines shown and dragged in display mode 1.
#include <algorithm>

#include "Kernel.h"
#include "Mirevo/ViewportEvent3D.h"
#include "curves/collection/LineCollection.h"
#include "curves/points/SelectionLists.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint3f;

namespace {

constexpr Long kWithControlPoints = 1;
constexpr ULong kPointsCollectionClass = 674164;

}  // namespace

// ==== Selecting lines ====

void CLineCollection::SelectLine(ULong index, bool on) {
  if (!IsValidLine(index)) return;
  if (!m_bSelectAny && !m_vLines[index]->GetFlag()) return;
  m_vLineSelected[index] = on;
  const auto line = static_cast<std::int32_t>(index);
  const auto found = std::find(m_vSelection.begin(), m_vSelection.end(), line);
  if (on && found == m_vSelection.end()) m_vSelection.push_back(line);
  if (!on && found != m_vSelection.end()) m_vSelection.erase(found);
}

void CLineCollection::ClearSelection() {
  m_vHits.clear();
  UpdateSelection(0);
  SendNotification("ClearSelection", nullptr);
}

void CLineCollection::UpdateSelection(std::uint16_t keyFlags) {
  std::vector<ULong> reported;  // the lines that became selected
  bool changed = false;
  if ((keyFlags & kKeyFlagShift) != 0) {
    AddHits(reported);
    changed = !reported.empty();
  } else if ((keyFlags & kKeyFlagControl) != 0) {
    changed = !m_vHits.empty();
    ToggleHits(reported);
  } else {
    changed = ReplaceByHits(reported);
  }
  Recolour();
  if (!changed) return;
  if (m_iDisplayMode == kWithControlPoints) GatherControlPoints();
  SendLineSelect(reported);
}

void CLineCollection::AddHits(std::vector<ULong>& reported) {
  for (std::int32_t hit : m_vHits) {
    if (Contains(m_vSelection, hit)) continue;
    const auto line = static_cast<ULong>(hit);
    SelectLine(line, true);
    if (IsSelected(line)) reported.push_back(line);
  }
}

// From the last hit to the first; a hit that was selected goes, from the hits too.
void CLineCollection::ToggleHits(std::vector<ULong>& reported) {
  for (std::size_t i = m_vHits.size(); i-- > 0;) {
    const auto line = static_cast<ULong>(m_vHits[i]);
    if (IsSelected(line)) {
      SelectLine(line, false);
      m_vHits.erase(m_vHits.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      SelectLine(line, true);
      if (IsSelected(line)) reported.push_back(line);
    }
  }
}

bool CLineCollection::ReplaceByHits(std::vector<ULong>& reported) {
  const bool newHit = std::any_of(m_vHits.begin(), m_vHits.end(),
                                  [this](std::int32_t hit) { return !IsSelected(static_cast<ULong>(hit)); });
  const bool changed = newHit || m_vSelection.size() != m_vHits.size();
  std::fill(m_vLineSelected.begin(), m_vLineSelected.end(), false);
  m_vSelection.clear();
  for (std::int32_t hit : m_vHits) {
    const auto line = static_cast<ULong>(hit);
    SelectLine(line, true);
    if (IsSelected(line)) reported.push_back(line);
  }
  return changed;
}

void CLineCollection::SendLineSelect(const std::vector<ULong>& reported) {
  CNotificationParameters parameters;
  for (ULong line : reported) parameters.emplace_back("_LINE_SELECTED_", line);
  SendNotification("_LINE_SELECT_", &parameters);
}

// ==== Control points of the selected lines ====

// Each selected line that can be picked brings its points, in selection order; m_vSelectedOffsets
// says where each line's points start.
void CLineCollection::GatherControlPoints() {
  m_vSelectedOffsets.clear();
  m_vGatheredLines.clear();
  std::vector<IPointsCollection*> gathered;
  ULong total = 0;
  for (std::int32_t selected : m_vSelection) {
    const auto line = static_cast<ULong>(selected);
    if (!IsPickable(line)) continue;
    IPointsCollection* points = RefillLinePoints(line);
    if (points == nullptr) continue;
    m_vSelectedOffsets.push_back(total);
    m_vGatheredLines.push_back(line);
    gathered.push_back(points);
    total += points->GetNumPoints();
  }
  m_pPoints->SetNumPoints(total);
  for (std::size_t g = 0; g < gathered.size(); ++g) {
    for (ULong i = 0; i < gathered[g]->GetNumPoints(); ++i)
      m_pPoints->SetPoint(m_vSelectedOffsets[g] + i, *gathered[g]->GetPoint(i));
  }
  m_pPoints->Update();
  m_pPoints->CreateRenderBuffers();
}

IPointsCollection* CLineCollection::RefillLinePoints(ULong line) {
  if (m_vLinePoints.size() < m_vLines.size()) m_vLinePoints.resize(m_vLines.size());
  I3DCurve& curve = *m_vLines[line];
  const ULong n = curve.GetNumPoints();
  if (n == 0) return nullptr;
  AutoPtr<IPointsCollection>& entry = m_vLinePoints[line];
  if (entry == nullptr) entry = AutoPtr<IPointsCollection>(Core::CreateObjectByImplID(kPointsCollectionClass));
  if (entry == nullptr) return nullptr;
  entry->SetNumPoints(n);
  for (ULong i = 0; i < n; ++i) entry->SetPoint(i, curve.GetPoint(i));
  return entry.Get();
}

// Each moved point goes back to its line, through the line whose points start last at or before
// it; the curves follow (a spline's shape hangs on its knots) and the mesh is drawn anew.
void CLineCollection::MoveDraggedPoints(const CNotificationParameters* params) {
  if (params == nullptr) return;
  std::vector<ULong> movedLines;
  for (const CNotificationParameter& param : *params) {
    const Long global = param.GetLong();
    const CPoint3f* position = global >= 0 ? m_pPoints->GetPoint(static_cast<ULong>(global)) : nullptr;
    if (position == nullptr) continue;
    const auto after = std::upper_bound(m_vSelectedOffsets.begin(), m_vSelectedOffsets.end(), static_cast<ULong>(global));
    if (after == m_vSelectedOffsets.begin()) continue;
    const auto gathered = static_cast<std::size_t>(after - m_vSelectedOffsets.begin() - 1);
    const ULong line = m_vGatheredLines[gathered];
    const ULong local = static_cast<ULong>(global) - m_vSelectedOffsets[gathered];
    IPointsCollection* own = line < m_vLinePoints.size() ? m_vLinePoints[line].Get() : nullptr;
    if (!IsValidLine(line) || own == nullptr || local >= own->GetNumPoints()) continue;
    m_vLines[line]->SetPoint(local, *position);
    own->SetPoint(local, *position);
    if (std::find(movedLines.begin(), movedLines.end(), line) == movedLines.end()) movedLines.push_back(line);
  }
  for (ULong line : movedLines) m_vLines[line]->Update();
  DrawLines();
}

}  // namespace Mirevo
