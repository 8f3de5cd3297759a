/*
 * Stores weight changes so that they can be added or taken away again. Each Record must be
 * followed by its FinishRecord before the next one, because FinishRecord works on the last entry;
 * until then that entry holds plain old weights, which Replay would add as if they were changes.
 */
#include "loose/LooseGroupAction.h"

#include "loose/LooseModifier.h"
#include "loose/WeightDeltas.h"

namespace Mirevo {

CLooseGroupAction::CLooseGroupAction(CLooseModifier* modifier, IMold* mold) : m_modifier(modifier), m_mold(mold) {}

Varnoth::AutoPtr<CLooseGroupAction> CLooseGroupAction::Make(CLooseModifier* modifier, IMold* mold) {
  Varnoth::AutoPtr<CLooseGroupAction> action(new CLooseGroupAction(modifier, mold));
  action->Release();  // the creation's reference
  return action;
}

void CLooseGroupAction::Record(u16 section, const Varnoth::HashString& templateKey, const std::vector<float>& before) {
  m_records.push_back({templateKey, before});
  m_sections.push_back(section);
}

void CLooseGroupAction::FinishRecord(const std::vector<float>& after) {
  std::vector<float>& deltas = m_records.back().deltas;
  deltas = WeightChanges(after, deltas);
}

// A weight the command took from 0.75 to 0.25 is kept as 0.5: undo adds it to 0.25 and gets 0.75,
// redo subtracts it again.
bool CLooseGroupAction::Undo() { return Replay(1.0f); }

bool CLooseGroupAction::Redo() { return Replay(-1.0f); }

bool CLooseGroupAction::Replay(float sign) {
  CLooseTemplatesPanel* panel = m_modifier->GetTemplatesPanel();
  if (panel == nullptr) return false;
  for (std::size_t r = 0; r < m_records.size(); ++r) {
    const std::int32_t index = panel->FindTemplate(m_records[r].templateKey);
    if (index < 0) continue;
    LooseTemplate& loose = panel->GetListed(static_cast<Varnoth::ULong>(index));
    AddWeightChanges(*m_mold, m_sections[r], loose.WeightsOf(m_sections[r]), m_records[r].deltas, sign);
    m_modifier->MarkSectionChanged(m_sections[r]);
  }
  m_modifier->ApplyAndRedraw();
  return true;
}

}  // namespace Mirevo
