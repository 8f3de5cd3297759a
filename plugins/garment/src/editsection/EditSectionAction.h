#pragma once
// The undo action of a drag that moved the points of one section: the section's points before and
// after the drag. Undo and redo put one list back, the modifier's references and offsets following
// the points, so that the next drag and the next evaluation go on from there.
#include <cstdint>

#include "editsection/SectionEdits.h"
#include "modifiers/LumiBaseAction.h"

namespace Mirevo {

class CEditSectionModifier;
class IMold;

class CEditSectionAction : public CLumiBaseAction {
public:
  CEditSectionAction(CEditSectionModifier* modifier, IMold* mold, std::uint16_t section);
  // A new action held by the pointer alone.
  static Varnoth::AutoPtr<CEditSectionAction> Make(CEditSectionModifier* modifier, IMold* mold, std::uint16_t section);

  void AddBefore(const Varnoth::Math::CPoint3f& point) { m_before.push_back(point); }
  void AddAfter(const Varnoth::Math::CPoint3f& point) { m_after.push_back(point); }

  // False, changing nothing, while there are no points to put back.
  bool Undo() override;
  bool Redo() override;

protected:
  ~CEditSectionAction() override = default;

private:
  void PutPoints(const SectionPoints& points);

  CEditSectionModifier* m_modifier;
  IMold* m_mold;
  std::uint16_t m_section;
  SectionPoints m_before;
  SectionPoints m_after;
};

}  // namespace Mirevo
