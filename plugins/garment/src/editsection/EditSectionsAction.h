#pragma once
// The undo action of an edit of several sections at once (a drag whose neighbouring sections
// followed, or a reset): per section touched, its points before and after. The lists are kept in
// the order the sections were first touched and paired with them again in ascending section
// order, so an edit records its sections in ascending order.
#include <cstdint>
#include <vector>

#include "editsection/SectionEdits.h"
#include "modifiers/LumiBaseAction.h"

namespace Mirevo {

class CEditSectionModifier;
class IMold;

class CEditSectionsAction : public CLumiBaseAction {
public:
  using CPoint3f = Varnoth::Math::CPoint3f;

  // No section of the mold touched yet.
  CEditSectionsAction(CEditSectionModifier* modifier, IMold* mold);
  static Varnoth::AutoPtr<CEditSectionsAction> Make(CEditSectionModifier* modifier, IMold* mold);

  // The first point of a section not touched yet opens its two lists.
  void AddBefore(std::uint16_t section, const CPoint3f& point);
  // Goes to the after list of the section named last; another section moves on to the next list.
  void AddAfter(std::uint16_t section, const CPoint3f& point);

  // False, changing nothing, while the first list is empty.
  bool Undo() override;
  bool Redo() override;

protected:
  ~CEditSectionsAction() override = default;

private:
  bool PutLists(const std::vector<SectionPoints>& lists);
  void PutSection(std::uint16_t section, const SectionPoints& points);

  CEditSectionModifier* m_modifier;
  IMold* m_mold;
  std::vector<bool> m_touched;
  std::vector<SectionPoints> m_before;
  std::vector<SectionPoints> m_after;
  std::size_t m_currentAfter = 0;
  int m_currentSection = -1;
};

}  // namespace Mirevo
