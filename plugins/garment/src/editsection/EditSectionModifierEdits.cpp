// The edit-section modifier's edits: each drag of the section edition tool ("BeginUpdate", any
// number of "Update", "FinishUpdate") grows the offsets of the sections it moved by how far their
// points went and is one undo entry; the reset button takes the offsets of the selected sections
// away again.
#include <algorithm>

#include "Math/PointOps.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/IMold.h"
#include "Mirevo/ISectionEditionTool.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "editsection/EditSectionModifier.h"
#include "modifiers/ActionRecording.h"
#include "modifiers/GrobLookup.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint3f;

// ==== The tool's drags ====

// Whatever the tool tells, the mold is redrawn; only a selection and the edition tools' record make
// it an edit. Other listeners hear it too.
Core::INotifyListener::ListenerRetInfo CEditSectionModifier::Notify(const FastString& key, Core::INotifier*,
                                                                     Core::CNotificationInfo* info) {
  if (m_mold == nullptr) return eContinue;
  m_mold->SetDirty(true);
  if (m_mold->GetNumSelectedSections() == 0 || info == nullptr || info->m_uiCID != CLinesEditionToolsNotificationInfo::CID)
    return eContinue;
  if (key == FastString("BeginUpdate")) {
    OnBeginUpdate();
  } else if (key == FastString("Update")) {
    s_moved = true;
  } else if (key == FastString("FinishUpdate")) {
    OnFinishUpdate();
  }
  return eContinue;
}

// A second "BeginUpdate" while one drag is open is not a new drag.
void CEditSectionModifier::OnBeginUpdate() {
  s_moved = false;
  if (m_updateDepth == 1) return;
  m_updateDepth = 1;
  const u16 selected = m_mold->GetSelectedSection(0);
  MarkEdited(selected);
  auto* tool = As<ISectionEditionTool>(m_tool);
  if (tool != nullptr && tool->IsMultipleSectionEdit()) {
    BeginSeveralSections();
  } else {
    BeginOneSection(selected);
  }
}

void CEditSectionModifier::BeginSeveralSections() {
  AutoPtr<CEditSectionsAction> action = CEditSectionsAction::Make(this, m_mold);
  for (u16 section : EditedSections()) {
    MarkEdited(section);
    const SectionPoints points = PointsOf(*CurveOf(section));
    for (const CPoint3f& point : points) action->AddBefore(section, point);
    m_edits.BeginEdit(section, points);
  }
  m_sectionsAction = action;
  m_editMode = eSeveralSections;
}

void CEditSectionModifier::BeginOneSection(u16 section) {
  AutoPtr<CEditSectionAction> action = CEditSectionAction::Make(this, m_mold, section);
  const SectionPoints points = PointsOf(*CurveOf(section));
  for (const CPoint3f& point : points) action->AddBefore(point);
  m_edits.BeginEdit(section, points);
  m_sectionAction = action;
  m_editMode = eOneSection;
}

// A press that moved nothing records nothing. The held action keeps its reference until the next
// drag replaces it.
void CEditSectionModifier::OnFinishUpdate() {
  if (!s_moved) {
    if (m_updateDepth == 1) m_updateDepth = 0;
    return;
  }
  s_moved = false;
  if (m_updateDepth == 0) return;
  m_updateDepth = 0;
  if (m_editMode == eSeveralSections) {
    if (m_sectionsAction == nullptr) return;
    for (u16 section : EditedSections()) {
      const SectionPoints points = PointsOf(*CurveOf(section));
      for (const CPoint3f& point : points) m_sectionsAction->AddAfter(section, point);
      m_edits.EndEdit(section, points);
    }
    RecordAction(m_actionManager, m_sectionsAction);
    return;
  }
  if (m_sectionAction == nullptr) return;
  const u16 section = m_mold->GetSelectedSection(0);
  const SectionPoints points = PointsOf(*CurveOf(section));
  for (const CPoint3f& point : points) m_sectionAction->AddAfter(point);
  m_edits.EndEdit(section, points);
  RecordAction(m_actionManager, m_sectionAction);
}

std::vector<std::uint16_t> CEditSectionModifier::EditedSections() {
  std::vector<std::uint32_t> listed;
  if (auto* tool = As<ISectionEditionTool>(m_tool)) tool->GetSections(listed);
  return {listed.begin(), listed.end()};
}

// ==== The reset ====

void CEditSectionModifier::ResetSelectedSections() {
  if (ResetSelectedPoints()) ShowFirstSelectedToTool();
}

// Every selected section's points lose their offsets: the points become the references and the
// offsets zero. The sections that had offsets are recorded first, as one undo entry. The reset is
// the panel's: without it there is nothing to reset from.
bool CEditSectionModifier::ResetSelectedPoints() {
  if (m_mold == nullptr || !m_panelsBuilt) return false;
  const std::vector<u16> selected = SelectedSectionsAscending();
  if (selected.empty()) return false;
  RecordReset(selected);
  for (u16 index : selected) {
    AutoPtr<ISection> section = m_mold->GetSection(index);
    SectionPoints points = PointsOf(*section);
    for (std::size_t j = 0; j < points.size(); ++j) {
      const auto point = static_cast<u16>(j);
      points[j] = points[j] - m_edits.OffsetOf(index, point);
      section->SetPoint(point, points[j].x, points[j].y, points[j].z);
    }
    m_edits.reference[index] = points;
    m_edits.displacement[index].assign(points.size(), CPoint3f{0, 0, 0});
    m_mold->SetSectionChanged(index, true);
    section->GetSectionLine()->Update();
  }
  return true;
}

// The sections go into the action in ascending order, the order the action puts its lists back in.
// Their flags are cleared once the history holds the action: a history that refuses it leaves the
// edits as they were.
void CEditSectionModifier::RecordReset(const std::vector<u16>& sections) {
  AutoPtr<CEditSectionsAction> action = CEditSectionsAction::Make(this, m_mold);
  std::vector<u16> recorded;
  for (u16 index : sections) {
    if (index >= m_edits.changed.size() || !m_edits.changed[index]) continue;
    AutoPtr<ISection> section = m_mold->GetSection(index);
    const SectionPoints before = PointsOf(*section->GetSectionLine());
    for (std::size_t j = 0; j < before.size(); ++j) {
      action->AddBefore(index, before[j]);
      action->AddAfter(index, before[j] - m_edits.OffsetOf(index, static_cast<u16>(j)));
    }
    recorded.push_back(index);
  }
  if (recorded.empty()) return;
  RecordAction(m_actionManager, action);
  for (u16 index : recorded) m_edits.changed[index] = false;
}

void CEditSectionModifier::ShowFirstSelectedToTool() {
  SetToolCurve(CurveOf(m_mold->GetSelectedSection(0)));
  m_mold->SetDirty(true);
}

std::vector<std::uint16_t> CEditSectionModifier::SelectedSectionsAscending() {
  const u16 count = m_mold->GetNumSelectedSections();
  std::vector<u16> sections;
  for (u16 k = 0; k < count; ++k) sections.push_back(m_mold->GetSelectedSection(k));
  std::sort(sections.begin(), sections.end());
  return sections;
}

}  // namespace Mirevo
