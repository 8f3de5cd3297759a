/*
 * Keeps one edit as parallel lists of sections and steps, and replays it through the modifier's
 * ShiftSection, with the steps negated for undo.
 */
#include "shift/ShiftSectionsAction.h"

#include "Mirevo/IMold.h"
#include "shift/ShiftModifier.h"

namespace Mirevo {

CShiftSectionsAction::CShiftSectionsAction(CShiftModifier* modifier, IMold* mold, std::uint16_t count)
    : m_modifier(modifier), m_mold(mold), m_count(count), m_sections(count, 0), m_amounts(count, 0.0f) {}

Varnoth::AutoPtr<CShiftSectionsAction> CShiftSectionsAction::Make(CShiftModifier* modifier, IMold* mold,
                                                                  std::uint16_t count) {
  Varnoth::AutoPtr<CShiftSectionsAction> action(new CShiftSectionsAction(modifier, mold, count));
  // The new object starts with one reference and the pointer adds its own; without this release
  // the action would never be destroyed.
  action->Release();  // the creation's reference
  return action;
}

void CShiftSectionsAction::SetEntry(std::uint16_t entry, std::uint16_t section, float amount) {
  m_sections[entry] = section;
  m_amounts[entry] = amount;
}

bool CShiftSectionsAction::Undo() {
  Shift(-1.0f);
  return true;
}

bool CShiftSectionsAction::Redo() {
  Shift(1.0f);
  return true;
}

void CShiftSectionsAction::Shift(float sign) {
  for (std::uint16_t i = 0; i < m_count; ++i) {
    // Steps are relative, not target amounts: an entry of 0.25 passes -0.25 on undo and 0.25 on
    // redo.
    m_modifier->ShiftSection(m_sections[i], sign * m_amounts[i]);
    m_mold->SetSectionChanged(m_sections[i], true);
  }
  m_mold->SetDirty(true);
}

}  // namespace Mirevo
