// The shift modifier's panel and view: the panel loaded on first activation and attached through
// its base event processor, shown while the modifier is active beside the working mold in the
// viewport, and its messages: a drag of the slider moves the selected sections and records one undo
// action, the reset button brings them back to 0.
#include <string>
#include <utility>
#include <vector>

#include "ClampedCast.h"
#include "ErrorHandler.h"
#include "ScopedFlag.h"
#include "Kernel.h"
#include "Logger.h"
#include "Mirevo/IBaseEventProcessor.h"
#include "Mirevo/IMold.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IViewport.h"
#include "Voxadel/GrobRegistry.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"
#include "modifiers/ActionRecording.h"
#include "modifiers/GrobLookup.h"
#include "shift/ShiftModifier.h"

namespace Mirevo {

using namespace Varnoth;
using Voxadel::IGrob;

namespace {

constexpr const char* kPanelFile = "Dat/GUI/Grobs/Instances/Pipeline/ShiftModifierPanel.Grob.qxx";
constexpr const char* kPanelName = "shiftModPanel";
constexpr const char* kMessageNames[] = {"ButtonUp", "StartMoveMsg", "SliderMove", "EndMoveMsg"};

constexpr const char* kResetButton = "resetButton";
constexpr const char* kSliderText = "shiftSliderText";
constexpr const char* kSlider = "shiftSlider";
constexpr const char* kSliderValue = "SliderData.fValue";
constexpr const char* kText = "sText";

// An amount as the panel shows it: hundredths, truncated toward zero.
const char* AmountText(float amount) { return Format("%d", ClampedCast<int>(amount * 100.0f)); }

}  // namespace

// ==== The panel and the view ====

void CShiftModifier::CreatePanel() {
  Voxadel::IGrobManager* manager = Voxadel::RunningGrobManager();
  if (manager == nullptr) Raise(Format("CShiftModifier can't load its panel %s: no grob manager runs.", kPanelFile));
  if (!m_panel.IsLoaded()) m_panel.Load(*manager, kPanelFile, kPanelName);
  m_panel.Attach(this);
  m_panelCreated = true;
}

void CShiftModifier::Destroy() { m_panel.Detach(); }

void CShiftModifier::Activate() {
  if (!m_panelCreated) CreatePanel();
  m_panel.ShowIn(m_panelContainer);
  ShowModifierScene(m_viewport, m_sceneNode);
  if (m_mold != nullptr) m_mold->SetPickAllSections(true);
}

// The mold's pick flag stays: the next modifier sets its own.
void CShiftModifier::Deactivate() {
  m_panel.HideFrom(m_panelContainer);
  HideModifierScene(m_viewport, m_sceneNode);
}

void CShiftModifier::ShowAmount(float amount) {
  CScopedFlag guard(m_displayGuard);
  if (m_sliderText != nullptr) m_sliderText->SetProperty(kText, AmountText(amount));
  if (m_slider != nullptr) m_slider->SetProperty(kSliderValue, (amount + 1.0f) * 0.5f);
}

// ==== IBehaviorProcessor ====

void CShiftModifier::Init() {
  m_resetButton = nullptr;
  m_sliderText = nullptr;
  m_slider = nullptr;
  IGrob* grob = m_panel.Grob();
  auto* panel = grob != nullptr ? static_cast<Voxadel::IGrobContainer*>(grob->GetInterface(Voxadel::IGrobContainer::iid))
                                : nullptr;
  if (panel == nullptr) return;
  for (ULong i = 0; i < panel->GetNumSubGrobs(); ++i) {
    IGrob* child = panel->GetSubGrob(i);
    if (child == nullptr) continue;
    const std::string name = NameOf(*child);
    if (name == kResetButton) m_resetButton = child;
    if (name == kSliderText) m_sliderText = child;
    if (name == kSlider) m_slider = child;
  }
  if (m_sliderText != nullptr) ShowAmount(0.0f);
}

CShiftModifier::ULong CShiftModifier::GetNumMessages() { return eMessageCount; }

void CShiftModifier::GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                                    ULong& priority) {
  DescribePanelMessage(index < eMessageCount ? kMessageNames[index] : "", index, name, id, parameterComponent, priority);
}

// What goes wrong inside one message ends that message only: an error escaping into the GUI's
// routing would end the program.
void CShiftModifier::Invoke(ULong index, Long parameter) {
  if (index >= eMessageCount || m_panel.IsDisabled()) return;
  try {
    RunMessage(index, parameter);
  } catch (const Core::CException& failure) {
    LogPanelFailure("shift modifier", kMessageNames[index], failure.GetDescription());
  }
}

void CShiftModifier::RunMessage(ULong index, Long parameter) {
  switch (static_cast<Message>(index)) {
    case eButtonUp: return OnResetButton(parameter);
    case eStartMoveMsg: return OnStartMove();
    case eSliderMove:
      if (!m_displayGuard) OnSliderMove();
      return;
    case eEndMoveMsg: return OnEndMove();
    case eMessageCount: return;
  }
}

// ==== The messages ====

// The action goes to the history now and is filled when the drag ends: the history keeps the very
// object.
void CShiftModifier::OnStartMove() {
  const u16 selected = m_mold != nullptr ? m_mold->GetNumSelectedSections() : 0;
  if (selected == 0) return;
  m_state = true;
  m_amounts.ClearSaved();
  AutoPtr<CShiftSectionsAction> action = CShiftSectionsAction::Make(this, m_mold, selected);
  for (u16 i = 0; i < selected; ++i) {
    const u16 section = m_mold->GetSelectedSection(i);
    action->SetEntry(i, section, m_amounts.amounts[section]);
    m_amounts.shifted[section] = true;
    m_mold->SetSectionChanged(section, true);
  }
  RecordAction(m_actionManager, action);
  m_currentAction = action;
}

void CShiftModifier::OnSliderMove() {
  if (m_slider == nullptr) return;
  float value = m_lastSliderValue;
  m_slider->GetProperty(kSliderValue, value);
  const float step = value - m_lastSliderValue;
  if (step == 0.0f) return;
  if (m_sliderText != nullptr) m_sliderText->SetProperty(kText, AmountText(2.0f * value - 1.0f));
  ShiftSelected(step * 2.0f);
  m_lastSliderValue = value;
}

// Each entry turns from the amount its section had at the start into the drag's change of it. The
// action is filled once: a second end of the same drag finds none.
void CShiftModifier::OnEndMove() {
  if (m_currentAction == nullptr) return;
  CShiftSectionsAction& action = *m_currentAction;
  for (u16 i = 0; i < action.GetCount(); ++i) {
    action.SetAmount(i, m_amounts.amounts[action.GetSection(i)] - action.GetAmount(i));
  }
  m_currentAction = nullptr;
}

void CShiftModifier::OnResetButton(Long sender) {
  IGrob* button = Voxadel::GetGrobByInstanceID(static_cast<ULong>(sender));
  if (button == nullptr || NameOf(*button) != kResetButton) return;
  const u16 selected = m_mold != nullptr ? m_mold->GetNumSelectedSections() : 0;
  std::vector<u16> moved;
  for (u16 i = 0; i < selected; ++i) {
    const u16 section = m_mold->GetSelectedSection(i);
    if (m_amounts.amounts[section] == 0.0f) continue;
    moved.push_back(section);
    m_amounts.shifted[section] = true;
    m_mold->SetSectionChanged(section, true);
  }
  if (moved.empty()) return;
  AutoPtr<CShiftSectionsAction> action = CShiftSectionsAction::Make(this, m_mold, static_cast<u16>(moved.size()));
  for (u16 k = 0; k < moved.size(); ++k) {
    const float back = -m_amounts.amounts[moved[k]];
    action->SetEntry(k, moved[k], back);
    ShiftSection(moved[k], back);
  }
  RecordAction(m_actionManager, action);
  m_mold->SetDirty(true);
  m_lastSliderValue = 0.5f;
  ShowAmount(0.0f);
}

}  // namespace Mirevo
