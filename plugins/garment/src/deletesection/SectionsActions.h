#pragma once
// The undo entries of the delete-section modifier: the sections one panel edit switched, each with
// its flag from before. Deleting and restoring differ only in what Redo switches the sections to
// and in whether undoing and redoing mark them changed (a restore leaves the changed bits alone).
#include <cstdint>
#include <vector>

#include "modifiers/LumiBaseAction.h"

namespace Mirevo {

class CDeleteSectionModifier;
class IMold;

class CSectionsAction : public CLumiBaseAction {
public:
  void Add(std::uint16_t index, bool previousFlag);

  // Every entry in the order recorded, then the action's mold is marked dirty.
  bool Undo() override;
  bool Redo() override;

protected:
  CSectionsAction(CDeleteSectionModifier& modifier, IMold& mold, bool redoneState, bool marksChanged);
  ~CSectionsAction() override = default;

private:
  void Switch(std::uint16_t index, bool on);

  CDeleteSectionModifier& m_modifier;  // no reference: the history is cleared before it goes
  IMold& m_mold;
  const bool m_redoneState;
  const bool m_marksChanged;
  std::vector<std::uint16_t> m_indices;
  std::vector<bool> m_previousFlags;
};

// Sections switched off; undo and redo mark them changed.
class CDeleteSectionsAction : public CSectionsAction {
public:
  CDeleteSectionsAction(CDeleteSectionModifier& modifier, IMold& mold) : CSectionsAction(modifier, mold, false, true) {}

protected:
  ~CDeleteSectionsAction() override = default;
};

// Sections switched on, by a restore or a reset.
class CRestoreSectionsAction : public CSectionsAction {
public:
  CRestoreSectionsAction(CDeleteSectionModifier& modifier, IMold& mold) : CSectionsAction(modifier, mold, true, false) {}

protected:
  ~CRestoreSectionsAction() override = default;
};

}  // namespace Mirevo
