/*
 * Puts a section's recorded points back through the modifier's edits, then has the modifier show
 * the section. Entry j of a list is point j of the section, so points must be added in order.
 */
#include "editsection/EditSectionAction.h"

#include <algorithm>

#include "Mirevo/IMold.h"
#include "editsection/EditSectionModifier.h"

namespace Mirevo {

using Varnoth::AutoPtr;

CEditSectionAction::CEditSectionAction(CEditSectionModifier* modifier, IMold* mold, std::uint16_t section)
    : m_modifier(modifier), m_mold(mold), m_section(section) {}

AutoPtr<CEditSectionAction> CEditSectionAction::Make(CEditSectionModifier* modifier, IMold* mold, std::uint16_t section) {
  AutoPtr<CEditSectionAction> action(new CEditSectionAction(modifier, mold, section));
  action->Release();  // the creation's reference
  return action;
}

bool CEditSectionAction::Undo() {
  if (m_before.empty()) return false;
  PutPoints(m_before);
  return true;
}

// Unlike undo, redo marks the section changed: the edit is the modifier's again.
bool CEditSectionAction::Redo() {
  if (m_after.empty()) return false;
  PutPoints(m_after);
  m_mold->SetSectionChanged(m_section, true);
  return true;
}

void CEditSectionAction::PutPoints(const SectionPoints& points) {
  AutoPtr<ISection> section = m_mold->GetSection(m_section);
  // The section may have another point count by now: of 20 recorded points, a section of 16 takes
  // the first 16.
  const std::size_t count = std::min<std::size_t>(points.size(), section->GetNumPoints());
  for (std::size_t j = 0; j < count; ++j) {
    m_modifier->Edits().PutPoint(*section, m_section, static_cast<std::uint16_t>(j), points[j]);
  }
  // Once, after the last point, so that the line is current before the section is shown.
  section->GetSectionLine()->Update();
  m_modifier->ShowSectionAfterAction(m_section);
}

}  // namespace Mirevo
