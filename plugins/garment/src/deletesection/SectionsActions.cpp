/*
 * Undoes and redoes one panel edit through the modifier, so that section and flag stay equal. Undo
 * gives each section its own earlier flag from the parallel lists; Redo gives them all one state.
 */
#include "deletesection/SectionsActions.h"

#include "Mirevo/IMold.h"
#include "deletesection/DeleteSectionModifier.h"

namespace Mirevo {

CSectionsAction::CSectionsAction(CDeleteSectionModifier& modifier, IMold& mold, bool redoneState, bool marksChanged)
    : m_modifier(modifier), m_mold(mold), m_redoneState(redoneState), m_marksChanged(marksChanged) {}

// Add a section once only: after (4, true) and (4, false), undo would end on false.
void CSectionsAction::Add(std::uint16_t index, bool previousFlag) {
  m_indices.push_back(index);
  m_previousFlags.push_back(previousFlag);
}

bool CSectionsAction::Undo() {
  for (std::size_t k = 0; k < m_indices.size(); ++k) Switch(m_indices[k], m_previousFlags[k]);
  m_mold.SetDirty(true);
  return true;
}

bool CSectionsAction::Redo() {
  for (std::uint16_t index : m_indices) Switch(index, m_redoneState);
  m_mold.SetDirty(true);
  return true;
}

// Through the modifier's mold, as the modifier's own edits go.
void CSectionsAction::Switch(std::uint16_t index, bool on) {
  m_modifier.SwitchSection(index, on);
  if (m_marksChanged) m_modifier.Mold()->SetSectionChanged(index, true);
}

}  // namespace Mirevo
