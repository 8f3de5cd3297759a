// The loose modifier's buttons: reset and loose (a whole slider change to 0 or 1, through the active
// tool), reset all (the selected sections' weights zeroed in every template taking part) and
// symmetry (the selected sections' weights copied onto their mirror sections), each recorded as one
// undo action, and save (the mold's current shape written as a template file).
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Mirevo/IMold.h"
#include "loose/LooseGroupAction.h"
#include "loose/LooseModifier.h"
#include "modifiers/ActionRecording.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr const char* kSavedTemplate = "LooseTemplates/prueba1.pkt";
constexpr std::uint16_t kNoMirror = 0xFFFF;
// Weights closer than this count as equal, and as 0.
constexpr float kEpsilon = std::numeric_limits<float>::epsilon();

std::size_t PointsOf(IMold& mold, std::uint16_t section) { return mold.GetSection(section)->GetNumPoints(); }

// Whether a weight of the section's points is not 0.
bool AnyWeight(const std::vector<float>& weights, std::size_t points) {
  const std::size_t count = std::min(points, weights.size());
  return std::any_of(weights.begin(), weights.begin() + static_cast<std::ptrdiff_t>(count),
                     [](float w) { return std::fabs(w) > kEpsilon; });
}

}  // namespace

void CLooseModifier::OnButtonUp(IGrob* sender) {
  if (sender == nullptr) return;
  if (sender == ControlGrob(eSaveButton)) {
    SaveAsTemplate();
  } else if (sender == ControlGrob(eResetButton)) {
    ChangeSliderTo(0.0f);
  } else if (sender == ControlGrob(eLooseButton)) {
    ChangeSliderTo(1.0f);
  } else if (sender == ControlGrob(eResetAllButton)) {
    ResetAllSelected();
  } else if (sender == ControlGrob(eSymmetryButton)) {
    CopyToMirrors();
  }
}

// The slider is written as a user moves it: its own "SliderMove" loosens the sections.
void CLooseModifier::ChangeSliderTo(float value) {
  OnStartMove();
  if (IGrob* slider = ControlGrob(eSlider)) slider->SetProperty("SliderData.fValue", value);
  OnEndMove();
}

void CLooseModifier::SaveAsTemplate() {
  if (m_mold == nullptr || m_templatesPanel == nullptr) return;
  m_templatesPanel->SaveFromMold(std::string(m_mold->GetFolder()) + kSavedTemplate);
}

bool CLooseModifier::RunGroupCommand(const GroupChange& change) {
  const std::vector<u16>& selected = SelectedWithData();
  if (selected.empty()) return false;
  m_lastAmount = 0.0f;
  AutoPtr<CLooseGroupAction> action = CLooseGroupAction::Make(this, m_mold);
  const std::vector<LooseTemplate*> templates = TemplatesTakingPart();
  for (u16 section : selected) change(section, templates, *action);
  if (action->IsEmpty()) return false;
  RecordAction(m_actionManager, action);
  ApplyAndRedraw();
  return true;
}

// Sections whose weights are all 0 already are left alone: a command that changes nothing records
// nothing and leaves the slider as it was.
void CLooseModifier::ResetAllSelected() {
  const bool recorded = RunGroupCommand([this](u16 section, const std::vector<LooseTemplate*>& templates,
                                               CLooseGroupAction& action) {
    if (!HasSection(*m_mold, section)) return;
    for (LooseTemplate* loose : templates) {
      std::vector<float>* weights = loose->WeightsOf(section);
      if (weights == nullptr || !AnyWeight(*weights, PointsOf(*m_mold, section))) continue;
      MarkSectionChanged(section);
      action.Record(section, loose->key, *weights);
      std::fill(weights->begin(), weights->end(), 0.0f);
      action.FinishRecord(*weights);
    }
  });
  if (recorded) WriteSlider(0.0f);
}

// A section without a mirror is left alone; a mirror's weight missing on the selected section
// counts as 0.
void CLooseModifier::CopyToMirrors() {
  RunGroupCommand([this](u16 section, const std::vector<LooseTemplate*>& templates, CLooseGroupAction& action) {
    const u16 mirror = m_mold->GetSymmetricSection(section);
    if (mirror == kNoMirror || !HasSection(*m_mold, mirror)) return;
    MarkSectionChanged(mirror);
    for (LooseTemplate* loose : templates) {
      std::vector<float>* weights = loose->WeightsOf(mirror);
      if (weights == nullptr) continue;
      action.Record(mirror, loose->key, *weights);
      const std::size_t count = std::min(PointsOf(*m_mold, mirror), weights->size());
      for (std::size_t k = 0; k < count; ++k) {
        const float source = loose->WeightAt(section, k);
        if (std::fabs((*weights)[k] - source) > kEpsilon) (*weights)[k] = source;
      }
      action.FinishRecord(*weights);
    }
  });
}

}  // namespace Mirevo
