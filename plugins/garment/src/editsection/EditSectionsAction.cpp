/*
 * Holds the points of several sections before and after an edit and writes either set back to the
 * mold through the modifier. AddBefore and AddAfter fill two parallel rows of lists while
 * m_touched remembers which sections they belong to. Undo and Redo differ only in the row they
 * hand to PutLists, which finds each list's section again from those flags.
 */
#include "editsection/EditSectionsAction.h"

#include <algorithm>

#include "Mirevo/IMold.h"
#include "editsection/EditSectionModifier.h"

namespace Mirevo {

using Varnoth::AutoPtr;

CEditSectionsAction::CEditSectionsAction(CEditSectionModifier* modifier, IMold* mold)
    : m_modifier(modifier), m_mold(mold), m_touched(mold->GetNumSections(), false) {}

AutoPtr<CEditSectionsAction> CEditSectionsAction::Make(CEditSectionModifier* modifier, IMold* mold) {
  AutoPtr<CEditSectionsAction> action(new CEditSectionsAction(modifier, mold));
  action->Release();  // the creation's reference
  return action;
}

void CEditSectionsAction::AddBefore(std::uint16_t section, const CPoint3f& point) {
  if (section >= m_touched.size()) m_touched.resize(section + 1u, false);
  if (!m_touched[section]) {
    m_touched[section] = true;
    m_before.emplace_back();
    m_after.emplace_back();
  }
  // The point joins the list opened last, so all points of one section must arrive before the
  // first of the next.
  m_before.back().push_back(point);
}

void CEditSectionsAction::AddAfter(std::uint16_t section, const CPoint3f& point) {
  if (m_currentSection == -1) {
    m_currentSection = section;
  } else if (m_currentSection != section) {
    // Calls for sections 3, 3, 5 fill after lists 0, 0 and 1.
    ++m_currentAfter;
    m_currentSection = section;
  }
  if (m_currentAfter >= m_after.size()) m_after.resize(m_currentAfter + 1);
  m_after[m_currentAfter].push_back(point);
}

bool CEditSectionsAction::Undo() { return PutLists(m_before); }

bool CEditSectionsAction::Redo() { return PutLists(m_after); }

// List k goes to the k-th touched section in ascending order.
bool CEditSectionsAction::PutLists(const std::vector<SectionPoints>& lists) {
  if (lists.empty() || lists.front().empty()) return false;
  std::size_t k = 0;
  for (std::size_t i = 0; i < m_touched.size() && k < lists.size(); ++i) {
    // With sections 2 and 5 touched, list 0 goes to section 2 and list 1 to section 5.
    if (!m_touched[i]) continue;
    PutSection(static_cast<std::uint16_t>(i), lists[k]);
    ++k;
  }
  m_modifier->ShowSelectionAfterAction();
  return true;
}

void CEditSectionsAction::PutSection(std::uint16_t index, const SectionPoints& points) {
  m_modifier->MarkEdited(index);
  AutoPtr<ISection> section = m_mold->GetSection(index);
  // The section may have fewer points now than were recorded; the surplus is ignored.
  const std::size_t count = std::min<std::size_t>(points.size(), section->GetNumPoints());
  for (std::size_t j = 0; j < count; ++j) {
    m_modifier->Edits().PutPoint(*section, index, static_cast<std::uint16_t>(j), points[j]);
  }
  section->GetSectionLine()->Update();
}

}  // namespace Mirevo
