// The section edition tool's answers to its private tool: the followers of the pressed point are
// found once per newly selected point (and again when the panel changes the falloff), then every
// "Update" of the drag moves them by their share of the dragged point's step.
#include <algorithm>

#include "Math/PointOps.h"
#include "Mirevo/ILineEditionTool.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "tools/mold/section/SectionEditionTool.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

// Neighbouring sections taken each way at most.
constexpr int kMaxFollowingSections = 20;

// The class id is checked before the cast, since a static_cast would accept a record of any other
// kind. A null result makes Notify skip the handlers and go on to the base.
CLinesEditionToolsNotificationInfo* EditionRecordOf(Core::CNotificationInfo* info) {
  if (info == nullptr || info->m_uiCID != CLinesEditionToolsNotificationInfo::CID) return nullptr;
  return static_cast<CLinesEditionToolsNotificationInfo*>(info);
}

// The one listed point, when exactly one is listed.
std::optional<std::uint32_t> SinglePoint(const CLinesEditionToolsNotificationInfo& record) {
  if (record.indices.size() != 1) return std::nullopt;
  return record.indices.front();
}

}  // namespace

// ==== The private tool's reports ====

Core::INotifyListener::ListenerRetInfo C3DSectionEditionTool::Notify(const FastString& key, Core::INotifier* notifier,
                                                                      CNotificationInfo* info) {
  CLinesEditionToolsNotificationInfo* record = EditionRecordOf(info);
  // Reports count when they come from the private tool currently held; the base class gets each
  // notification either way.
  if (record != nullptr && notifier != nullptr && notifier == m_currentNotifier) {
    if (key == FastString("BeginUpdate")) OnBeginUpdate(*record);
    else if (key == FastString("Update")) OnUpdate(*record);
    else if (key == FastString("FinishUpdate")) OnFinishUpdate(*record);
    else if (key == FastString("SelectionUpdate")) OnSelectionUpdate(*record);
  }
  return CMoldTool::Notify(key, notifier, info);
}

void C3DSectionEditionTool::OnBeginUpdate(CLinesEditionToolsNotificationInfo& record) {
  // A second BeginUpdate before the FinishUpdate is swallowed, so listeners of this tool get one
  // begin for one finish.
  if (m_pressOpen != 0) return;
  m_pressOpen = 1;
  m_pointsAtPress = static_cast<std::int32_t>(record.indices.size());
  if (const std::optional<std::uint32_t> point = SinglePoint(record)) {
    // When the same point is pressed again, its followers and their distances are kept from the
    // earlier selection.
    if (static_cast<std::int32_t>(*point) != m_selectedPoint) {
      m_panelProcessor->Enable();
      SelectSections(*point);
    }
  } else {
    // With none or several points pressed no falloff applies: OnUpdate tests for a negative index
    // and leaves the neighbours alone.
    m_selectedPoint = -1;
  }
  SendOnSlot(eBeginUpdate, &record);
}

void C3DSectionEditionTool::OnUpdate(CLinesEditionToolsNotificationInfo& record) {
  // The followers move before the update is sent on, so listeners already find them in their new
  // places. A range of 0 leaves the drag to the pressed point alone.
  if (m_selectedPoint >= 0 && m_range > 0.0f) UpdateAffectedPoints();
  SendOnSlot(eUpdate, &record);
}

void C3DSectionEditionTool::OnFinishUpdate(CLinesEditionToolsNotificationInfo& record) {
  // A finish without an open press is not passed on.
  if (m_pressOpen == 0) return;
  m_pressOpen = 0;
  SendOnSlot(eFinishUpdate, &record);
}

void C3DSectionEditionTool::OnSelectionUpdate(CLinesEditionToolsNotificationInfo& record) {
  if (const std::optional<std::uint32_t> point = SinglePoint(record)) {
    m_panelProcessor->Enable();
    if (static_cast<std::int32_t>(*point) != m_selectedPoint) SelectSections(*point);
    return;
  }
  m_panelProcessor->Disable();
  if (m_sectionLine != nullptr) ResetSegmentColours(*m_sectionLine);
}

// ==== The falloff ====

void C3DSectionEditionTool::SelectSections(std::uint32_t point) {
  // The old section list is the record of which lines were coloured, so their colours are reset
  // before it is cleared.
  ResetSectionListColours();
  m_sectionList.clear();
  if (m_sectionLine == nullptr || m_heldMold == nullptr) return;

  m_selectedPoint = static_cast<std::int32_t>(point);
  // Both the distances to the neighbouring sections and the first drag step are measured from this
  // position, so it is stored before either is needed.
  m_lastPosition = m_sectionLine->GetPoint(point);
  m_affectedPoints = WalkSectionRing(*m_sectionLine, point, m_range, m_highlightColour);
  const std::uint16_t current = CurrentSection();
  m_sectionList.push_back(current);
  if (m_multipleSections) {
    m_affectedSections.clear();
    AddFollowingSections(current, [&](std::uint16_t s) { return m_heldMold->GetNextSection(s); });
    AddFollowingSections(current, [&](std::uint16_t s) { return m_heldMold->GetPreviousSection(s); });
  }
  // The sections are gathered outward from the current one. From section 5 they may come as 5, 6,
  // 7, 4, 3, and GetSections then hands them out as 3, 4, 5, 6, 7.
  std::sort(m_sectionList.begin(), m_sectionList.end());
  if (!m_sectionList.empty()) m_heldMold->SetDirty(false);
}

// Each result of step is the start of the next one, so the walk moves outward section by section.
// It ends at the first section that is switched off, has no line or has no point within range, and
// sections beyond that one are not looked at, even if they lie close enough.
template <class Step>
void C3DSectionEditionTool::AddFollowingSections(std::uint16_t current, Step step) {
  std::int16_t section = static_cast<std::int16_t>(current);
  for (int taken = 0; taken < kMaxFollowingSections; ++taken) {
    section = step(static_cast<std::uint16_t>(section));
    // The number is kept signed because a negative one means there is no further section that way.
    if (section < 0) return;
    AutoPtr<ISection> neighbour = m_heldMold->GetSection(static_cast<std::uint16_t>(section));
    if (neighbour == nullptr || !neighbour->GetState()) return;
    AutoPtr<I3DCurve> line = neighbour->GetSectionLine();
    if (line == nullptr) return;
    // Distances are taken from the dragged point's position, not from a point of the neighbouring
    // line, so followers on all sections share one centre.
    std::optional<CAffectedPoints> points = WalkNearestPoints(*line, m_lastPosition, m_range, m_highlightColour);
    if (!points) return;
    m_affectedSections.push_back({static_cast<std::uint32_t>(section), std::move(*points)});
    m_sectionList.push_back(static_cast<std::uint32_t>(section));
  }
}

// Applied at every "Update": each follower takes its weight of the step since the last one.
void C3DSectionEditionTool::UpdateAffectedPoints() {
  if (m_sectionLine == nullptr) return;
  const std::uint32_t dragged = static_cast<std::uint32_t>(m_selectedPoint);
  // This is the step since the last update, not since the press. For a follower of weight 0.5,
  // steps of 2 and then 3 add 1 and then 1.5.
  const CPoint3f delta = m_sectionLine->GetPoint(dragged) - m_lastPosition;
  for (const auto& [index, distance] : m_affectedPoints) {
    // The dragged point is in its own map at distance 0. It has already moved, and without this
    // test it would take the step a second time.
    if (index == dragged) continue;
    // The distance is the one stored at selection and is not measured again, so a follower's
    // weight does not drift as the points move during the drag.
    const CPoint3f moved = m_sectionLine->GetPoint(index) + delta * FalloffWeight(distance, m_range, m_shape);
    m_sectionLine->SetPoint(index, moved);
    // The private tool gets the same position as the line, so its knot does not stay behind at the
    // old place.
    if (m_privateTool != nullptr) m_privateTool->SetKnotPoint(index, moved);
  }
  // The drawn line shows the followers' places from the same update on.
  m_sectionLine->Update();
  if (m_multipleSections) {
    for (const CAffectedSection& affected : m_affectedSections) {
      I3DCurve* line = LineOfSection(affected.section);
      if (line == nullptr) continue;
      for (const auto& [index, distance] : affected.points)
        line->SetPoint(index, line->GetPoint(index) + delta * FalloffWeight(distance, m_range, m_shape));
      line->Update();
    }
  }
  // The next step starts here. Without this line each update would add the whole movement since
  // the selection again.
  m_lastPosition = m_sectionLine->GetPoint(dragged);
}

// Sections whose line can no longer be found are passed over.
void C3DSectionEditionTool::ResetSectionListColours() {
  for (std::uint32_t section : m_sectionList) {
    if (I3DCurve* line = LineOfSection(section)) ResetSegmentColours(*line);
  }
}

// The section holds its line for as long as the mold holds the section.
I3DCurve* C3DSectionEditionTool::LineOfSection(std::uint32_t section) const {
  if (m_heldMold == nullptr) return nullptr;
  AutoPtr<ISection> found = m_heldMold->GetSection(static_cast<std::uint16_t>(section));
  return found != nullptr ? found->GetSectionLine().Get() : nullptr;
}

std::uint16_t C3DSectionEditionTool::CurrentSection() const {
  // SetMold binds a line when exactly one section is selected, so entry 0 is that section. Without
  // a mold the answer is 0, which is also a possible section number, so callers check the mold
  // themselves where it matters.
  return m_heldMold != nullptr ? m_heldMold->GetSelectedSection(0) : 0;
}

// ==== What the panel changes ====

bool C3DSectionEditionTool::ReselectSections() {
  // The false answer keeps OnCheckChanged from marking the mold when no point is selected.
  if (m_selectedPoint < 0) return false;
  SelectSections(static_cast<std::uint32_t>(m_selectedPoint));
  return true;
}

void C3DSectionEditionTool::MarkMoldDirty() {
  if (m_heldMold != nullptr) m_heldMold->SetDirty(true);
}

}  // namespace Mirevo
