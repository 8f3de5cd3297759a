#pragma once
// The undo action of the shift modifier: the sections one edit moved and by how much of an amount
// each. Undo moves them back by those steps, redo moves them again; both on the modifier that made
// the edit, which the application's history outlives only after clearing itself.
#include <cstdint>
#include <vector>

#include "modifiers/LumiBaseAction.h"

namespace Mirevo {

class CShiftModifier;
class IMold;

class CShiftSectionsAction : public CLumiBaseAction {
public:
  // `count` entries, each section 0 with step 0 until set.
  CShiftSectionsAction(CShiftModifier* modifier, IMold* mold, std::uint16_t count);
  // A new action held by the pointer alone.
  static Varnoth::AutoPtr<CShiftSectionsAction> Make(CShiftModifier* modifier, IMold* mold, std::uint16_t count);

  std::uint16_t GetCount() const { return m_count; }
  std::uint16_t GetSection(std::uint16_t entry) const { return m_sections[entry]; }
  float GetAmount(std::uint16_t entry) const { return m_amounts[entry]; }
  void SetEntry(std::uint16_t entry, std::uint16_t section, float amount);
  void SetAmount(std::uint16_t entry, float amount) { m_amounts[entry] = amount; }

  bool Undo() override;
  bool Redo() override;

protected:
  ~CShiftSectionsAction() override = default;

private:
  // Every entry's section moved by its step times `sign`, marked changed; the mold redrawn.
  void Shift(float sign);

  CShiftModifier* m_modifier;
  IMold* m_mold;
  std::uint16_t m_count;
  std::vector<std::uint16_t> m_sections;
  std::vector<float> m_amounts;
};

}  // namespace Mirevo
