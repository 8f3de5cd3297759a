/*
 * Keeps a slider drag as weight differences, so that undo and redo are one addition with opposite
 * signs. Record stores whole weight lists, which Finish replaces in place with changes, so every
 * Record must come before Finish. Replay then puts those changes into the listed template and has
 * the modifier redraw.
 */
#include "loose/LooseSliderAction.h"

#include "loose/LooseModifier.h"
#include "loose/WeightDeltas.h"

namespace Mirevo {

CLooseSliderAction::CLooseSliderAction(CLooseModifier* modifier, IMold* mold, float startValue,
                                       const Varnoth::HashString& templateKey)
    : m_modifier(modifier), m_mold(mold), m_startValue(startValue), m_templateKey(templateKey) {}

Varnoth::AutoPtr<CLooseSliderAction> CLooseSliderAction::Make(CLooseModifier* modifier, IMold* mold,
                                                              float startValue, const Varnoth::HashString& templateKey) {
  Varnoth::AutoPtr<CLooseSliderAction> action(new CLooseSliderAction(modifier, mold, startValue, templateKey));
  // Released only after the pointer has taken its own reference, which keeps the action alive.
  action->Release();  // the creation's reference
  return action;
}

void CLooseSliderAction::Record(u16 section, const std::vector<float>& weights) {
  m_sections.push_back(section);
  m_deltas.push_back(weights);
}

// Each entry is measured against its own section: the entries are the selected sections that have
// template data, which need not be the mold's selection position for position.
void CLooseSliderAction::Finish(float endValue, const CurrentWeights& current) {
  m_endValue = endValue;
  for (std::size_t k = 0; k < m_sections.size(); ++k) {
    const std::vector<float>* now = current(m_sections[k]);
    // A section without current weights gets an empty entry, which replays as no change.
    m_deltas[k] = now != nullptr ? WeightChanges(m_deltas[k], *now) : std::vector<float>();
  }
}

// A weight dragged from 0.25 to 0.75 is kept as 0.5: undo adds -0.5, redo adds 0.5.
bool CLooseSliderAction::Undo() { return Replay(-1.0f, m_startValue); }

bool CLooseSliderAction::Redo() { return Replay(1.0f, m_endValue); }

bool CLooseSliderAction::Replay(float sign, float sliderValue) {
  CLooseTemplatesPanel* panel = m_modifier->GetTemplatesPanel();
  const std::int32_t index = panel != nullptr ? panel->FindTemplate(m_templateKey) : -1;
  // Leaves before any weight, section mark or slider is touched.
  if (index < 0) return false;
  if (index != panel->GetCurrentIndex()) panel->SelectTemplate(static_cast<Varnoth::ULong>(index));
  LooseTemplate& loose = panel->GetListed(static_cast<Varnoth::ULong>(index));
  for (std::size_t k = 0; k < m_sections.size(); ++k) {
    AddWeightChanges(*m_mold, m_sections[k], loose.WeightsOf(m_sections[k]), m_deltas[k], sign);
    m_modifier->MarkSectionChanged(m_sections[k]);
  }
  // The end value is -1 until Finish sets it; a negative value leaves the slider alone.
  if (sliderValue >= 0.0f) m_modifier->WriteSlider(sliderValue);
  m_modifier->ApplyAndRedraw();
  return true;
}

}  // namespace Mirevo
