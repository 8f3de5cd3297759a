#pragma once
// The undo action of one drag of the loose modifier's slider: the sections the drag loosened and,
// per section, the change of the current template's weights, with the slider's value at the start
// and the end. Until the drag ends each entry holds the weights as they were. The template is named
// by its key and found again when the action runs: the shared template list may have grown and been
// sorted since. Undo and redo run on the modifier that made the drag, which the application's
// history outlives only after clearing itself.
#include <cstdint>
#include <functional>
#include <vector>

#include "HashString.h"
#include "modifiers/LumiBaseAction.h"

namespace Mirevo {

class CLooseModifier;
class IMold;

class CLooseSliderAction : public CLumiBaseAction {
public:
  using u16 = std::uint16_t;
  // The weights of a section in the action's template now; null when it has none.
  using CurrentWeights = std::function<const std::vector<float>*(u16 section)>;

  CLooseSliderAction(CLooseModifier* modifier, IMold* mold, float startValue, const Varnoth::HashString& templateKey);
  // A new action held by the pointer alone.
  static Varnoth::AutoPtr<CLooseSliderAction> Make(CLooseModifier* modifier, IMold* mold, float startValue,
                                                   const Varnoth::HashString& templateKey);

  // The section's weights as the drag starts.
  void Record(u16 section, const std::vector<float>& weights);
  // The drag's end: each entry turns into the change from its recorded weights to the current ones.
  void Finish(float endValue, const CurrentWeights& current);

  std::size_t GetCount() const { return m_sections.size(); }
  u16 GetSection(std::size_t entry) const { return m_sections[entry]; }
  const std::vector<float>& GetDeltas(std::size_t entry) const { return m_deltas[entry]; }
  float GetStartValue() const { return m_startValue; }
  float GetEndValue() const { return m_endValue; }
  const Varnoth::HashString& GetTemplateKey() const { return m_templateKey; }

  bool Undo() override;
  bool Redo() override;

protected:
  ~CLooseSliderAction() override = default;

private:
  // The template made current, every entry's change added `sign` times, the slider showing
  // `sliderValue` when it is not negative, and the sections loosened again. False when the
  // template is no longer listed.
  bool Replay(float sign, float sliderValue);

  CLooseModifier* m_modifier;
  IMold* m_mold;
  std::vector<u16> m_sections;
  std::vector<std::vector<float>> m_deltas;
  float m_startValue;
  float m_endValue = -1.0f;
  Varnoth::HashString m_templateKey;
};

}  // namespace Mirevo
