// The control points' pick and selection: the press rules of each mode, the Shift and Ctrl rules
// by click and by rectangle, the cursor over the points, and the notifications.
#include <algorithm>

#include "Mirevo/ToolNotificationInfos.h"
#include "Mirevo/ViewportCamera.h"
#include "Mirevo/ViewportEvent3D.h"
#include "tools/editionobjects/GrobPointsCollection.h"
#include "tools/editionobjects/ViewportRecord.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr Long kPressStarts = 1;
constexpr float kSelectionDragThreshold = 10.0f;

}  // namespace

// ==== Pick ====

bool CGrobPointsCollection::Pick(const CViewportNotificationInfo& event) {
  m_hits.clear();
  if (event.camera != nullptr) {
    event.camera->SetHitProjectedSize(m_pickSize);
    const CTransformf nodeWorld = NodeWorldTransform(event);
    for (size_t i = 0; i < m_points.size(); ++i) {
      const auto index = static_cast<std::int32_t>(i);
      if (event.camera->HitPoint(WorldPoint(index, nodeWorld), event.position)) m_hits.push_back(index);
    }
  }
  if (event.state == kPressStarts) {
    std::uint32_t keys = event.keyFlags;
    // A press on nothing, or on a selected point without Ctrl, keeps the selection, so that the
    // drag that follows moves the whole group.
    if (m_mode == eToolModeInitial || m_mode == eToolModeSelectAndDrag) {
      const bool keepsGroup = !m_hits.empty() && IsSelected(m_hits.front()) && (keys & kKeyFlagControl) == 0;
      if (keepsGroup || m_hits.empty()) keys = kKeyFlagShift;
    }
    UpdateSelection(keys, eByClick, false);
  }
  ShowCursor(!m_hits.empty());
  return !m_hits.empty();
}

void CGrobPointsCollection::ShowCursor(bool overPoints) {
  if (m_toolsKernel == nullptr || overPoints == m_cursorSet) return;
  m_toolsKernel->SetCursor(overPoints ? "CrossCursor" : "ArrowCursor");
  m_cursorSet = overPoints;
}

// Points whose projection lies strictly inside the box spanned by the press and the event.
void CGrobPointsCollection::SelectRectangle(const CViewportNotificationInfo& event) {
  if (!m_pressEvent || event.camera == nullptr) return;
  const Math::CPoint2f& a = m_pressEvent->position;
  const Math::CPoint2f& b = event.position;
  const Math::CPoint2f low{std::min(a.x, b.x), std::min(a.y, b.y)};
  const Math::CPoint2f high{std::max(a.x, b.x), std::max(a.y, b.y)};
  m_hits.clear();
  const CTransformf nodeWorld = NodeWorldTransform(event);
  for (size_t i = 0; i < m_points.size(); ++i) {
    const auto index = static_cast<std::int32_t>(i);
    Math::CPoint2f screen;
    event.camera->GetProjectedPoint(WorldPoint(index, nodeWorld), screen);
    if (low.x < screen.x && screen.x < high.x && low.y < screen.y && screen.y < high.y) m_hits.push_back(index);
  }
  // While a drag in mode 2 goes on, the tool hears the rectangle's selection only at the release.
  const bool notify = !(m_buttonDown && m_mode == eToolModeSelectAndDrag);
  UpdateSelection(event.keyFlags, eByRectangle, notify);
}

// ==== Selection ====

void CGrobPointsCollection::UpdateSelection(std::uint32_t keyFlags, PickKind kind, bool notify) {
  m_dragThreshold = kSelectionDragThreshold;
  const bool shift = (keyFlags & kKeyFlagShift) != 0;
  const bool control = (keyFlags & kKeyFlagControl) != 0;
  if (!shift && !control) SetSelectionTo(m_hits);
  else if (!shift && kind == eByRectangle) SetSelectionTo(ToggledByHits(m_selectionAtPress, m_hits));
  else if (!shift) ToggleHitsByClick();
  else if (kind == eByRectangle) SetSelectionTo(AppendMissing(m_selectionAtPress, m_hits));
  else SetSelectionTo(AppendMissing(m_selection, m_hits));
  RecolourSprites();
  if (notify) Send(m_postUpdateSlot, m_hit);
}

// From the last hit to the first, each one flips; a point taken out marks the press as deselecting.
void CGrobPointsCollection::ToggleHitsByClick() {
  m_deselected = false;
  for (auto hit = m_hits.rbegin(); hit != m_hits.rend(); ++hit) {
    const auto found = std::find(m_selection.begin(), m_selection.end(), *hit);
    if (found == m_selection.end()) {
      m_selection.push_back(*hit);
      m_selectedBits[*hit] = true;
    } else {
      m_selection.erase(found);
      m_selectedBits[*hit] = false;
      m_deselected = true;
    }
  }
}

void CGrobPointsCollection::SetSelectionTo(const IndexList& selection) {
  std::fill(m_selectedBits.begin(), m_selectedBits.end(), false);
  m_selection.clear();
  for (std::int32_t index : selection) {
    if (index < 0 || static_cast<size_t>(index) >= m_selectedBits.size() || m_selectedBits[index]) continue;
    m_selectedBits[index] = true;
    m_selection.push_back(index);
  }
}

bool CGrobPointsCollection::IsSelected(std::int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < m_selectedBits.size() && m_selectedBits[index];
}

void CGrobPointsCollection::SetSelected(ULong index, bool on) {
  if (index >= m_selectedBits.size()) return;
  const auto point = static_cast<std::int32_t>(index);
  if (on && !m_selectedBits[index]) m_selection.push_back(point);
  if (!on) {
    const auto found = std::find(m_selection.begin(), m_selection.end(), point);
    if (found != m_selection.end()) m_selection.erase(found);
  }
  m_selectedBits[index] = on;
}

void CGrobPointsCollection::ClearSelection() {
  SetSelectionTo({});
  m_selectionAtPress.clear();
  m_deselected = false;
}

void CGrobPointsCollection::RecolourSprites() {
  for (ULong i = 0; i < m_colors.size() && i < m_sprites.GetNumPoints(); ++i)
    m_sprites.SetColor(i, m_selectedBits[i] ? m_selectedColor : m_colors[i]);
}

// ==== Notifications ====

void CGrobPointsCollection::Send(ULong slot, bool hit) {
  CLinesEditionToolsNotificationInfo info;
  info.hit = hit;
  info.indices.assign(m_selection.begin(), m_selection.end());
  NotifyListeners(slot, &info);
}

}  // namespace Mirevo
