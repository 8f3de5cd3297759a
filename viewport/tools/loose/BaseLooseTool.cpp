/*
 * Handles the loosening records shared by the loose tools. Each slot first goes through Read,
 * which checks the record and takes over its mold, count and section list; the slot then copies
 * the fields it needs and hands over to a virtual step. Those steps work on the members set just
 * before, so the copying must come first. Offsets are changed in the caller's table, and results
 * leave through SendFinish.
 */
#include "tools/loose/BaseLooseTool.h"

#include <algorithm>

#include "Kernel.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "Voxadel/IGrobManager.h"
#include "tools/InterfaceOf.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kPolylineClass = 32074;

}  // namespace

// ==== Construction ====

CBaseLooseTool::CBaseLooseTool() : m_profile(As<I3DCurve>(Core::CreateObjectByImplID(kPolylineClass))) {}

CBaseLooseTool::~CBaseLooseTool() = default;

ICommon* CBaseLooseTool::GetInterface(Long id) {
  if (id == ITool::iid || id == ILooseTool::iid) return static_cast<ILooseTool*>(this);
  return Base::GetInterface(id);
}

void CBaseLooseTool::Init() {
  Base::Init();
  m_grobManager = Voxadel::RunningGrobManager();
  m_finishSlot = CreateNotifySlot("FinishUpdate");
}

// ==== The four slots ====

CLooseToolsNotificationInfo* CBaseLooseTool::Read(CNotificationInfo* info) {
  // The class id is compared before the downcast, which is valid only for a loosening record.
  if (info == nullptr || info->m_uiCID != CLooseToolsNotificationInfo::CID) return nullptr;
  auto* record = static_cast<CLooseToolsNotificationInfo*>(info);
  m_lastRecord = record;
  SetMold(record->mold);
  m_count = static_cast<std::uint16_t>(record->count);
  m_selected = record->sections;
  return record;
}

void CBaseLooseTool::InitSelection(CNotificationInfo* info) {
  CLooseToolsNotificationInfo* record = Read(info);
  if (record == nullptr) return;
  // Only the pointer is kept, so the table must outlive the tool's use of it.
  m_offsets = record->offsets;
  m_invert = record->invert;
  m_update = record->update;
  m_value = 0.0f;
  // Runs after Read, because a derived profile is sized from the mold that Read has just set.
  BuildProfile();
  if (m_update) ReportMean();
  else MeasureSelection();
  // When the selection was only measured, m_baseValue still holds what an earlier record left, and
  // the value starts from that.
  m_value = m_baseValue;
  SelectionInitialised();
}

void CBaseLooseTool::MakeSectionLoosen(CNotificationInfo* info) {
  CLooseToolsNotificationInfo* record = Read(info);
  if (record == nullptr) return;
  m_offsets = record->offsets;
  m_value = record->value;
  m_baseValue = record->baseValue;
  m_section = record->section;
  // Once a selected-section record has set the maximum, records for a single section no longer
  // change it.
  if (!m_maximumKept) m_maximum = record->maximum;
  ApplySectionOffset(m_section, m_value);
}

void CBaseLooseTool::MakeSelectedSectionLoosen(CNotificationInfo* info) {
  CLooseToolsNotificationInfo* record = Read(info);
  if (record == nullptr) return;
  m_offsets = record->offsets;
  m_invert = record->invert;
  m_value = record->value;
  m_baseValue = record->baseValue;
  m_maximum = record->maximum;
  m_maximumKept = true;
  LoosenSelection();
}

void CBaseLooseTool::Reset(CNotificationInfo* info) {
  // Read still replaces the mold, count and section list here; the offsets stay as they are.
  if (Read(info) != nullptr) m_value = 0.0f;
}

// ==== The offset table ====

std::vector<float>* CBaseLooseTool::OffsetsOf(std::uint16_t section) const {
  // The table may be shorter than the mold's section list, so callers must handle null.
  if (m_offsets == nullptr || section >= m_offsets->size()) return nullptr;
  return &(*m_offsets)[section];
}

std::vector<std::uint16_t> CBaseLooseTool::ListedSections() const {
  // The count and the list come separately in the record; the smaller one bounds the copy and
  // keeps the end iterator inside the list.
  const std::size_t listed = std::min<std::size_t>(m_count, m_selected.size());
  return {m_selected.begin(), m_selected.begin() + static_cast<std::ptrdiff_t>(listed)};
}

void CBaseLooseTool::ApplySectionOffset(std::uint16_t section, float delta) {
  std::vector<float>* offsets = OffsetsOf(section);
  AutoPtr<ISection> points = m_mold != nullptr ? m_mold->GetSection(section) : nullptr;
  if (offsets == nullptr || points == nullptr) return;
  const std::size_t count = std::min<std::size_t>(points->GetNumPoints(), offsets->size());
  for (std::size_t i = 0; i < count; ++i) {
    float& offset = (*offsets)[i];
    // With a maximum of 5, offset 4 and delta 3 give 5, while offset 4 and delta -6 give 0. The
    // lower bound is applied last, so the result is never negative.
    offset = std::max(std::min(offset + delta, m_maximum), 0.0f);
  }
}

// ==== Mean and geometry ====

void CBaseLooseTool::ReportMean() {
  if (m_count == 0) return;
  double sum = 0.0;
  std::size_t points = 0;
  for (std::uint16_t section : ListedSections()) {
    std::vector<float>* offsets = OffsetsOf(section);
    AutoPtr<ISection> line = m_mold != nullptr ? m_mold->GetSection(section) : nullptr;
    if (offsets == nullptr || line == nullptr) continue;
    const std::size_t count = std::min<std::size_t>(line->GetNumPoints(), offsets->size());
    // Each point counts once, so longer sections weigh more: two points at 1 and four at 4 give 18
    // / 6 = 3, not 2.5.
    for (std::size_t j = 0; j < count; ++j) sum += (*offsets)[j];
    points += count;
  }
  // Selected sections without a point loosen nothing.
  m_baseValue = points > 0 ? static_cast<float>(sum / static_cast<double>(points)) : 0.0f;
  SendFinish(1, m_baseValue);
}

void CBaseLooseTool::MeasureSelection() {
  if (m_mold != nullptr) m_geometry = CLooseSelectionGeometry::Measure(*m_mold, m_count);
}

void CBaseLooseTool::SendFinish(std::uint32_t kind, float value) {
  // The slot exists only after Init; before that a report is dropped.
  if (!m_finishSlot) return;
  CLooseToolsUpdateNotificationInfo record;
  record.kind = kind;
  record.value = value;
  NotifyListeners(*m_finishSlot, &record);
}

}  // namespace Mirevo
