// The edit-section modifier's panels: built on the first activation (the panel with its reset
// button, the edit viewport's panel and the container of the section tool's own panel, all three
// in the left column), shown while the modifier is active, and the panel's messages.
#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Logger.h"
#include "Mirevo/IMold.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IViewport.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"
#include "editsection/EditSectionModifier.h"
#include "modifiers/GrobLookup.h"

namespace Mirevo {

using namespace Varnoth;
using Voxadel::IGrob;
using Voxadel::IGrobContainer;

namespace {

constexpr const char* kPanelInstance = "EditSectionModifier";
constexpr const char* kViewportPanelInstance = "EditSectionMovePanelViewport";
constexpr const char* kToolContainerInstance = "EditSectionToolContainer";
constexpr const char* kMessageNames[] = {"ButtonUp", "SliderMove", "EndMoveMsg"};
constexpr ULong kButtonUp = 0;
constexpr const char* kResetButton = "resetButton";
constexpr const char* kVisible = "LocalState.bVisible";
constexpr const char* kToolsKernelKey = "Mirevo.Tools.mirevoToolsKernel";
constexpr const char* kMoldToolsFactory = "MoldToolsFactory";
constexpr ULong kSceneNodeClass = 692383;
constexpr float kEditFraming = 1.4f;
const Math::CPoint4f kEditClearColour{0.4f, 0.4f, 0.6f, 1.0f};
// The viewport panel's sub-grob holding the viewport container; the viewport is the container's first.
constexpr ULong kViewportContainerIndex = 1;

IGrob* SubGrob(IGrob* grob, ULong index) {
  IGrobContainer* container = As<IGrobContainer>(grob);
  return container != nullptr && index < container->GetNumSubGrobs() ? container->GetSubGrob(index) : nullptr;
}

void LogRefittedList(const RefittedList& list) {
  if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
    logger->Log(ILogger::eMsgError, "Mirevo",
                "The edit section modifier held %u offsets for the %u points of section %u: cut or padded with "
                "zeros to one per point.",
                static_cast<unsigned>(list.heldOffsets), static_cast<unsigned>(list.points),
                static_cast<unsigned>(list.section));
  }
}

}  // namespace

// ==== Built once ====

void CEditSectionModifier::BuildPanels() {
  Voxadel::IGrobManager* manager = Voxadel::RunningGrobManager();
  if (manager == nullptr) Raise("CEditSectionModifier can't load its panels: no grob manager runs.");
  m_messages.assign(std::begin(kMessageNames), std::end(kMessageNames));
  if (!m_viewportPanel.IsLoaded()) m_viewportPanel.Load(*manager, kViewportPanelFile, kViewportPanelInstance);
  TakeEditViewport();
  TakeToolsFactory();
  m_currentSection = -1;
  m_editMode = eNoEdit;
  m_ownNode = Core::CreateObjectByImplID(kSceneNodeClass);
  if (!m_panel.IsLoaded()) m_panel.Load(*manager, kPanelFile, kPanelInstance);
  if (!m_toolContainer.IsLoaded()) m_toolContainer.Load(*manager, kToolContainerFile, kToolContainerInstance);
  m_panel.Attach(this);
  m_editViewport->SetClearColor(kEditClearColour);
  m_editViewport->SetViewportMode(eModeNone);
  m_editViewport->SetSecondaryMode(eModePan);
  m_panelsBuilt = true;
}

// A document's offsets meet the mold's points here for the first time: lists of another length are
// fitted to them, and said so. Each activation fits the tables again, since the pipeline may have
// been given another mold meanwhile; lists that fit stay as they are.
void CEditSectionModifier::FitEditsToMold() {
  if (m_mold == nullptr) return;
  for (const RefittedList& list : m_edits.FitToMold(*m_mold)) LogRefittedList(list);
  if (m_toolSettings.size() < m_mold->GetNumSections()) m_toolSettings.resize(m_mold->GetNumSections());
}

void CEditSectionModifier::TakeEditViewport() {
  IGrob* view = SubGrob(SubGrob(m_viewportPanel.Grob(), kViewportContainerIndex), 0);
  m_editViewport = As<IViewport>(view);
  if (m_editViewport == nullptr) {
    Raise(Format("CEditSectionModifier finds no viewport in its panel %s.", kViewportPanelFile));
  }
  m_editViewport->SetFramingScale(kEditFraming);
  m_editNotifier = As<Core::INotifier>(view);
}

void CEditSectionModifier::TakeToolsFactory() {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  m_toolsKernel = As<IToolsKernel>(config.GetProperty(kToolsKernelKey).GetInterface(IToolsKernel::iid));
  if (m_toolsKernel == nullptr) Raise(Format("CEditSectionModifier can't find the tools kernel (%s).", kToolsKernelKey));
  m_factory = m_toolsKernel->GetToolFactory(kMoldToolsFactory);
  if (m_factory == nullptr) Raise(Format("CEditSectionModifier can't find the tools factory %s.", kMoldToolsFactory));
}

// ==== Shown and hidden ====

// A modifier loaded with a garment gets no environment until its host gives one: what it lacks is
// left out.
void CEditSectionModifier::Activate() {
  FitEditsToMold();
  if (!m_panelsBuilt) BuildPanels();
  m_toolContainer.Grob()->SetProperty(kVisible, false);
  m_panel.ShowIn(m_panelContainer);
  m_toolContainer.ShowIn(m_panelContainer);
  ShowModifierScene(m_viewport, m_sceneNode);
  m_viewportPanel.ShowIn(m_panelContainer);
  if (m_mold != nullptr) m_mold->SetPickAllSections(false);
  ConnectFactory();
  ResetToolSettings();
}

// The viewport's mode stays: the next modifier sets its own.
void CEditSectionModifier::Deactivate() {
  m_panel.HideFrom(m_panelContainer);
  m_toolContainer.HideFrom(m_panelContainer);
  m_viewportPanel.HideFrom(m_panelContainer);
  HideModifierScene(m_viewport, m_sceneNode);
  DisconnectToolSlots();
  m_tool = nullptr;
  DisconnectFactory();
  if (m_mold == nullptr) return;
  for (ULong i = 0; i < m_mold->GetNumSections(); ++i) {
    if (I3DCurve* curve = CurveOf(static_cast<u16>(i))) curve->SetSegmentColors(false);
  }
}

void CEditSectionModifier::Destroy() {
  m_panel.Detach();
  DisconnectFactory();
}

// The mold tools hear the edit viewport's mouse.
void CEditSectionModifier::ConnectFactory() {
  if (m_factoryConnected || m_factory == nullptr) return;
  m_factory->Connect(m_editNotifier);
  m_factoryConnected = true;
}

void CEditSectionModifier::DisconnectFactory() {
  if (!m_factoryConnected) return;
  m_factory->Disconnect();
  m_factoryConnected = false;
}

void CEditSectionModifier::ResetToolSettings() {
  for (ToolSettings& settings : m_toolSettings) settings = ToolSettings{};
}

// ==== IBehaviorProcessor ====

void CEditSectionModifier::GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                                          ULong& priority) {
  DescribePanelMessage(index < m_messages.size() ? m_messages[index].c_str() : "", index, name, id, parameterComponent,
                       priority);
}

// What goes wrong inside the message ends that message only; the tool then given the section again
// is no user's doing, and a tool without its slots stays the data error it is.
void CEditSectionModifier::Invoke(ULong index, Long parameter) {
  if (m_panel.IsDisabled() || index != kButtonUp || index >= m_messages.size()) return;
  bool reset = false;
  try {
    reset = IsResetButton(parameter) && ResetSelectedPoints();
  } catch (const Core::CException& failure) {
    LogPanelFailure("edit section modifier", kMessageNames[index], failure.GetDescription());
    return;
  }
  if (reset) ShowFirstSelectedToTool();
}

bool CEditSectionModifier::IsResetButton(Long sender) {
  Voxadel::IGrobManager* manager = Voxadel::RunningGrobManager();
  IGrob* button = manager != nullptr ? manager->GetGrobByInstance(static_cast<ULong>(sender)) : nullptr;
  return button != nullptr && NameOf(*button) == kResetButton;
}

}  // namespace Mirevo
