#pragma once
// The undo action of the loose modifier's reset-all and symmetry commands: one record per
// (section, template) the command changed, holding the template's old weights minus its new ones.
// Templates are named by key and found again when the action runs. Undo and redo run on the
// modifier that made the change, which the application's history outlives only after clearing
// itself.
#include <cstdint>
#include <vector>

#include "HashString.h"
#include "modifiers/LumiBaseAction.h"

namespace Mirevo {

class CLooseModifier;
class IMold;

class CLooseGroupAction : public CLumiBaseAction {
public:
  using u16 = std::uint16_t;

  CLooseGroupAction(CLooseModifier* modifier, IMold* mold);
  // A new action held by the pointer alone.
  static Varnoth::AutoPtr<CLooseGroupAction> Make(CLooseModifier* modifier, IMold* mold);

  // A record of the template's weights of the section as they were, before the command changes them.
  void Record(u16 section, const Varnoth::HashString& templateKey, const std::vector<float>& before);
  // The last record turned into its old weights minus `after`, the weights the command left.
  void FinishRecord(const std::vector<float>& after);
  bool IsEmpty() const { return m_records.empty(); }
  std::size_t GetCount() const { return m_records.size(); }

  bool Undo() override;
  bool Redo() override;

protected:
  ~CLooseGroupAction() override = default;

private:
  struct Change {
    Varnoth::HashString templateKey;
    std::vector<float> deltas;
  };

  // Each record's change added `sign` times to its template's weights (a template no longer
  // listed is skipped) and the sections loosened again.
  bool Replay(float sign);

  CLooseModifier* m_modifier;
  IMold* m_mold;
  std::vector<Change> m_records;
  std::vector<u16> m_sections;  // one per record
};

}  // namespace Mirevo
