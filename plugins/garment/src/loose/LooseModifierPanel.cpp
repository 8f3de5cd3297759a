// The loose modifier's panel and tools: set up on the first activation (the loose tools of the tools
// kernel, the four slots their factory listens to, the panel loaded and attached through its base
// event processor, the templates panel), shown while the modifier is active; its controls bound by
// name and one check button made per tool; its messages (the slider's drag loosens the selected
// sections and records one undo action); the choice of tool and group scale; the tools' answers.
#include <string>

#include "ClampedCast.h"
#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Mirevo/IMold.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "ScopedFlag.h"
#include "Voxadel/GrobRegistry.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"
#include "loose/LooseModifier.h"
#include "modifiers/ActionRecording.h"
#include "modifiers/GrobLookup.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint3f;
using Voxadel::IGrob;
using Voxadel::IGrobContainer;

namespace {

constexpr const char* kPanelFile = "Dat/GUI/Grobs/Instances/Pipeline/LooseModifierPanel1.Grob.qxx";
constexpr const char* kPanelName = "LooseModifierPanel";
constexpr const char* kToolButtonFile = "Dat/GUI/Grobs/Instances/Pipeline/LooseCheckButton.Grob.qxx";
constexpr const char* kToolsKernelKey = "Mirevo.Tools.mirevoToolsKernel";
constexpr const char* kToolsFactory = "LooseToolsFactory";

constexpr const char* kMessageNames[] = {"ButtonUp",         "StartMoveMsg", "SliderMove", "EndMoveMsg",
                                         "SelectionChanged", "Checked",      "Unchecked"};
// In the order of the Control enumeration.
constexpr const char* kControlNames[] = {"saveButton",     "resetButton", "looseButton",     "resetAllButton",
                                         "symmetryButton", "signButton",  "looseSlider",     "looseSliderText",
                                         "toolsSelectionPanel", "moldSelectionPanel", "GroupScalePanel"};
// In the order of the ToolSlot enumeration. The factory asks for the third as
// "MakeSelectedSectionLoosen": slot names count by their first eight characters.
constexpr const char* kToolSlotNames[] = {"InitSelection", "MakeSectionLoosen", "MakeSelectedSectionsLoosen", "Reset"};

constexpr const char* kSliderValue = "SliderData.fValue";
constexpr const char* kDisabled = "LocalState.bDisabled";
constexpr const char* kSelectionChanged = "geSelectionChanged";
constexpr const char* kFinishUpdate = "FinishUpdate";
// Buttons made for the tools that do not take the slider.
constexpr ULong kDisabledTools = 2;
// The tool checked when the panel is first shown: the first whose button is enabled.
constexpr ULong kFirstEnabledTool = 2;
// Tool flags: the slider applies to the tool; the group scale goes back to 1.
constexpr Long kTakesSlider = 1;
constexpr Long kResetsGroupScale = 8;

// The tool buttons, two per row; the panels of the tools beside them.
CPoint3f ToolButtonPosition(ULong tool) {
  return {tool % 2 == 0 ? 48.0f : 160.0f, 36.0f * static_cast<float>(tool / 2), 0.0f};
}
CPoint3f ToolPanelPosition(ULong tool) {
  return {tool % 2 == 0 ? 134.0f : 254.0f, 37.0f * static_cast<float>(tool / 2) + 70.0f, 0.0f};
}

// An amount as the panel shows it: hundredths, truncated toward zero.
int Hundredths(float amount) { return ClampedCast<int>(amount * 100.0f); }

}  // namespace

// ==== Set-up, once ====

void CLooseModifier::SetUpPanel() {
  Voxadel::IGrobManager* manager = Voxadel::RunningGrobManager();
  if (manager == nullptr) Raise(Format("CLooseModifier can't load its panel %s: no grob manager runs.", kPanelFile));
  TakeTools();
  CreateToolSlots();
  m_report = true;
  if (!m_panel.IsLoaded()) m_panel.Load(*manager, kPanelFile, kPanelName);
  m_panel.Attach(this);
  if (m_templatesPanel == nullptr) CreateTemplatesPanel(true);
  m_panelCreated = true;
}

void CLooseModifier::TakeTools() {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  m_toolsKernel = As<IToolsKernel>(config.GetProperty(kToolsKernelKey).GetInterface(IToolsKernel::iid));
  if (m_toolsKernel == nullptr) Raise(Format("CLooseModifier can't find the tools kernel (%s).", kToolsKernelKey));
  m_toolsFactory = m_toolsKernel->GetToolFactory(kToolsFactory);
  if (m_toolsFactory == nullptr) Raise(Format("CLooseModifier can't find the tools factory %s.", kToolsFactory));
  m_factoryListener = As<Core::INotifyListener>(m_toolsFactory);
  m_tools.clear();
  m_toolNames.clear();
  for (ULong i = 0; i < m_toolsFactory->GetNumRegisteredTools(); ++i) {
    ITool* tool = m_toolsFactory->GetTool(i);
    m_tools.push_back(tool);
    m_toolNames.emplace_back(tool->GetToolName());
  }
}

void CLooseModifier::CreateToolSlots() {
  for (std::size_t slot = 0; slot < eToolSlotCount; ++slot) m_toolSlots[slot] = CreateNotifySlot(kToolSlotNames[slot]);
}

// ==== Shown and hidden ====

void CLooseModifier::Activate() {
  if (!m_panelCreated) SetUpPanel();
  m_panel.ShowIn(m_panelContainer);
  ShowModifierScene(m_viewport, m_sceneNode);
  if (m_mold != nullptr) m_mold->SetPickAllSections(true);
  if (m_tools.size() > kFirstEnabledTool) CheckFirstItem(eToolsPanel, kFirstEnabledTool);
  CheckFirstItem(eGroupScalePanel, 0);
  m_groupScale = 1.0f;
  m_toolsFactory->Connect(this);
  m_templatesPanel->Show();
  Apply(nullptr);
  if (m_viewport != nullptr) m_viewport->FrameScene(true);
}

// The mold's pick flag and the viewport's mode stay: the next modifier sets its own.
void CLooseModifier::Deactivate() {
  m_panel.HideFrom(m_panelContainer);
  HideModifierScene(m_viewport, m_sceneNode);
  DisconnectTools();
  if (m_templatesPanel != nullptr) m_templatesPanel->Hide();
}

void CLooseModifier::Destroy() {
  m_panel.Detach();
  DisconnectTools();
}

void CLooseModifier::DisconnectTools() {
  ULong handle = 0;
  if (m_toolsFactory != nullptr && m_panelCreated && IsConnected(m_toolSlots[eInitSelection], m_factoryListener, handle)) {
    m_toolsFactory->Disconnect();
  }
}

void CLooseModifier::CheckFirstItem(Control group, ULong index) {
  IGrobContainer* items = As<IGrobContainer>(ControlGrob(group));
  if (items == nullptr || index >= items->GetNumSubGrobs()) return;
  IGrob* item = items->GetSubGrob(index);
  item->Invoke("CheckMsg", static_cast<Long>(item->GetInstanceID()));
}

// ==== IBehaviorProcessor ====

void CLooseModifier::Init() {
  BindControls();
  MakeToolButtons();
  PlaceToolPanels();
  ListenToSelectionGroups();
}

void CLooseModifier::BindControls() {
  for (AutoPtr<IGrob>& control : m_controls) control = nullptr;
  IGrobContainer* panel = As<IGrobContainer>(m_panel.Grob());
  if (panel == nullptr) return;
  for (ULong i = 0; i < panel->GetNumSubGrobs(); ++i) {
    IGrob* child = panel->GetSubGrob(i);
    if (child == nullptr) continue;
    const std::string name = NameOf(*child);
    for (std::size_t c = 0; c < eControlCount; ++c) {
      if (name == kControlNames[c]) m_controls[c] = child;
    }
  }
}

// The tools of the first two buttons do not take the slider: their buttons are disabled.
void CLooseModifier::MakeToolButtons() {
  IGrob* toolsPanel = ControlGrob(eToolsPanel);
  IGrobContainer* buttons = As<IGrobContainer>(toolsPanel);
  Voxadel::IGrobManager* manager = Voxadel::RunningGrobManager();
  if (buttons == nullptr || manager == nullptr) return;
  buttons->ClearSubGrobs();
  m_toolOfButton.clear();
  for (ULong i = 0; i < m_tools.size(); ++i) {
    const char* name = m_toolNames[i].c_str();
    AutoPtr<IGrob> button;
    manager->LoadInstance(button, toolsPanel->GetInstanceID(), kToolButtonFile, name, 0);
    button->SetProperty("p3Position", ToolButtonPosition(i));
    button->SetProperty("sTooltipText", name);
    button->SetProperty("sName", name);
    m_toolOfButton[button->GetInstanceID()] = i;
    if (i < kDisabledTools) button->SetProperty(kDisabled, true);
  }
}

// A tool's own panel joins this panel beside the tool's button; a tool without one has nothing to
// place.
void CLooseModifier::PlaceToolPanels() {
  IGrobContainer* panel = As<IGrobContainer>(m_panel.Grob());
  if (panel == nullptr) return;
  for (ULong i = 0; i < m_tools.size(); ++i) {
    IGrob* toolPanel = As<IGrob>(m_tools[i]->GetGUIPanel());
    if (toolPanel == nullptr) continue;
    toolPanel->SetProperty("p3Position", ToolPanelPosition(i));
    toolPanel->SetProperty("LocalState.bSelectable", false);
    if (toolPanel->GetParent() != panel) panel->AddSubGrob(toolPanel);
  }
}

void CLooseModifier::ListenToSelectionGroups() {
  for (Control group : {eGroupScalePanel, eToolsPanel, eMoldPanel}) {
    Core::INotifier* notifier = As<Core::INotifier>(ControlGrob(group));
    ULong handle = 0;
    if (notifier != nullptr && !notifier->IsConnected(kSelectionChanged, this, handle)) {
      notifier->AddListener(kSelectionChanged, this, Core::INotifier::eDefaultPriority);
    }
  }
}

CLooseModifier::ULong CLooseModifier::GetNumMessages() { return eMessageCount; }

void CLooseModifier::GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                                    ULong& priority) {
  DescribePanelMessage(index < eMessageCount ? kMessageNames[index] : "", index, name, id, parameterComponent, priority);
}

// What goes wrong inside one message ends that message only: an error escaping into the GUI's
// routing would end the program.
void CLooseModifier::Invoke(ULong index, Long parameter) {
  if (index >= eMessageCount || m_busy || m_panel.IsDisabled()) return;
  try {
    RunMessage(index, parameter);
  } catch (const Core::CException& failure) {
    LogPanelFailure("loose modifier", kMessageNames[index], failure.GetDescription());
  }
}

void CLooseModifier::RunMessage(ULong index, Long parameter) {
  IGrob* sender = Voxadel::GetGrobByInstanceID(static_cast<ULong>(parameter));
  const bool fromSlider = sender != nullptr && sender == ControlGrob(eSlider);
  switch (static_cast<Message>(index)) {
    case eButtonUp: return OnButtonUp(sender);
    case eStartMoveMsg: return fromSlider ? OnStartMove() : void();
    case eSliderMove: return fromSlider ? OnSliderMove() : void();
    case eEndMoveMsg: return fromSlider ? OnEndMove() : void();
    case eSelectionChanged:
    case eChecked:
    case eUnchecked:
    case eMessageCount: return;
  }
}

// ==== The slider ====

void CLooseModifier::WriteSlider(float value) {
  CScopedFlag busy(m_busy);
  if (IGrob* slider = ControlGrob(eSlider)) slider->SetProperty(kSliderValue, value);
  ShowAmountText(value);
  m_lastAmount = value;
}

void CLooseModifier::ShowAmountText(float value) {
  if (IGrob* text = ControlGrob(eSliderText)) text->SetProperty("sText", Format("%d", Hundredths(value)));
}

float CLooseModifier::SliderValue() const {
  float value = 0.0f;
  if (IGrob* slider = ControlGrob(eSlider)) slider->GetProperty(kSliderValue, value);
  return value;
}

void CLooseModifier::SetDisabled(Control control, bool disabled) {
  if (IGrob* grob = ControlGrob(control)) grob->SetProperty(kDisabled, disabled);
}

// From here on the live form holds the loosening: the saved form is dropped. The action keeps the
// weights as the drag starts.
void CLooseModifier::OnStartMove() {
  const std::vector<u16>& selected = SelectedWithData();
  if (selected.empty()) return;
  LooseTemplate& current = *m_templatesPanel->GetCurrentTemplate();
  m_active = true;
  m_modified = true;
  SetTakesPart(current);
  m_saved.Clear();
  m_currentAction = CLooseSliderAction::Make(this, m_mold, SliderValue(), current.key);
  for (u16 section : selected) {
    const std::vector<float>* weights = current.WeightsOf(section);
    m_currentAction->Record(section, weights != nullptr ? *weights : std::vector<float>());
    MarkSectionChanged(section);
  }
}

void CLooseModifier::OnSliderMove() {
  if (SelectedCount() == 0) return;
  const float value = SliderValue();
  if (value == m_lastAmount) return;
  ShowAmountText(value);
  LoosenSelected(value);
  m_lastAmount = value;
}

// A drag that ends where it began, to the hundredth, records nothing. The action is finished once:
// a second end of the same drag finds none.
void CLooseModifier::OnEndMove() {
  if (SelectedCount() == 0 || m_currentAction == nullptr) return;
  AutoPtr<CLooseSliderAction> action = m_currentAction;
  m_currentAction = nullptr;
  const float value = SliderValue();
  if (Hundredths(action->GetStartValue()) != Hundredths(value)) {
    LooseTemplate& current = *m_templatesPanel->GetCurrentTemplate();
    action->Finish(value, [&current](u16 section) -> const std::vector<float>* { return current.WeightsOf(section); });
    RecordAction(m_actionManager, action);
    m_active = true;
    SetTakesPart(current);
  }
  if (m_mold != nullptr) m_mold->SetDirty(true);
}

// ==== Tools and group scale ====

void CLooseModifier::OnGroupSelectionChanged(Core::INotifier* group) {
  if (group == nullptr) return;
  if (group == As<Core::INotifier>(ControlGrob(eGroupScalePanel))) {
    Long item = 0;
    ControlGrob(eGroupScalePanel)->GetProperty("SelectionData.iSelectedItem", item);
    m_groupScale = static_cast<float>(item) + 1.0f;
    OnSelectionChanged();
  } else if (group == As<Core::INotifier>(ControlGrob(eToolsPanel))) {
    Long id = 0;
    ControlGrob(eToolsPanel)->GetProperty("SelectionData.iSelectedItemID", id);
    const auto found = m_toolOfButton.find(static_cast<ULong>(id));
    ChooseTool(found != m_toolOfButton.end() ? found->second : 0);
    OnSelectionChanged();
  }
}

void CLooseModifier::ChooseTool(ULong index) {
  if (index >= m_tools.size() || static_cast<Long>(index) == m_activeTool) return;
  LeaveActiveTool();
  ITool* tool = m_tools[index];
  m_activeTool = static_cast<Long>(index);
  m_toolsFactory->SetActiveTool(tool);
  Long flags = 0;
  tool->GetConfigParameter(flags);
  SetDisabled(eSlider, (flags & kTakesSlider) == 0);
  if ((flags & kResetsGroupScale) != 0) {
    m_groupScale = 1.0f;
    if (IGrob* scales = ControlGrob(eGroupScalePanel)) scales->SetProperty("SelectionData.iSelectedItem", Long{0});
  }
  Core::INotifier* notifier = As<Core::INotifier>(tool);
  ULong slot = 0;
  if (notifier == nullptr || !notifier->ExistSlot(kFinishUpdate, slot)) {
    CErrorHandler::VarnothError("CLooseModifier can't get the FinishUpdate slot in active tool.", ".\\LooseModifier1",
                                1347);
  }
  notifier->AddListener(slot, this, Core::INotifier::eDefaultPriority);
}

void CLooseModifier::LeaveActiveTool() {
  if (m_activeTool >= 0) {
    Core::INotifier* notifier = As<Core::INotifier>(m_tools[static_cast<std::size_t>(m_activeTool)]);
    ULong handle = 0;
    if (notifier != nullptr && notifier->IsConnected(kFinishUpdate, this, handle)) notifier->RemoveListener(handle);
  }
  m_activeTool = -1;
}

// Kind 1 is the selection's mean weight, shown in the slider's units; kind 0 asks for a slider
// change to 0.
void CLooseModifier::OnFinishUpdate(const Core::CNotificationInfo& info) {
  const auto& answer = static_cast<const CLooseToolsUpdateNotificationInfo&>(info);
  if (answer.kind == 0) {
    ChangeSliderTo(0.0f);
  } else if (answer.kind == 1) {
    WriteSlider(answer.value / m_groupScale);
  }
}

}  // namespace Mirevo
