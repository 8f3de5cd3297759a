// The edit-section modifier's edit viewport and its use of the section edition tool: one selected
// section shown alone, the camera looking at it along its normal, and the tool, made the mold tools'
// active tool, given its curve on a plane facing that camera; the tool's three slots heard.
#include "ErrorHandler.h"
#include "Math/PointOps.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/IMold.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/ISectionEditionTool.h"
#include "Mirevo/ITool.h"
#include "Mirevo/IToolAction.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/ViewportCamera.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/IGrobContainer.h"
#include "editsection/EditSectionModifier.h"
#include "editsection/SectionFraming.h"
#include "modifiers/GrobLookup.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint3f;

namespace {

constexpr const char* kVisible = "LocalState.bVisible";
constexpr const char* kToolsFactoryID = "MoldToolsFactory";
constexpr const char* kToolsID = "MoldTools";
constexpr const char* kToolName = "3DSectionEditionTool";
// The error source and lines that logs and bug reports have always quoted.
constexpr const char* kErrorSource = "EditSectionModifier";
struct ToolSlotText {
  const char* name;
  const char* missing;
  ULong line;
};
// In the order of the ToolSlot enumeration, the order they are looked up in.
constexpr ToolSlotText kToolSlots[] = {
    {"FinishUpdate", "CEditSectionModifier can't get the FinishUpdate slot in active tool.", 1229},
    {"BeginUpdate", "CEditSectionModifier can't get the BeginUpdate slot in active tool.", 1235},
    {"Update", "CEditSectionModifier can't get the Update slot in active tool.", 1241},
};
// The drag plane stands this far in front of the camera's near plane.
constexpr float kPlaneBeyondNear = 0.1f;

}  // namespace

I3DCurve* CEditSectionModifier::CurveOf(u16 section) {
  AutoPtr<ISection> found = m_mold->GetSection(section);
  return found != nullptr ? found->GetSectionLine().Get() : nullptr;
}

// ==== The selection ====

void CEditSectionModifier::OnSelectionChanged() {
  if (!m_panelsBuilt || m_mold == nullptr) return;
  KeepToolSettings();
  if (m_mold->GetNumSelectedSections() == 1) return ShowSelectedSection();
  EmptyEditViewport();
  m_currentSection = -1;
  if (m_tool != nullptr) m_tool->SetMold(m_mold);
}

// A section that is off is not edited: the viewport shows nothing and the state stays.
void CEditSectionModifier::ShowSelectedSection() {
  const u16 selected = m_mold->GetSelectedSection(0);
  m_currentSection = selected;
  AutoPtr<ISection> section = m_mold->GetSection(selected);
  EmptyEditViewport();
  if (!section->GetState()) return;
  m_panel.Grob()->SetProperty(kVisible, true);
  m_toolContainer.Grob()->SetProperty(kVisible, true);
  m_editViewport->GetSceneRoot()->AddChild(m_ownNode);
  AimAt(*section);
  m_state = true;
  m_hasChanges = true;
  m_mold->SetDirty(true);
  AutoPtr<I3DCurve> curve = section->GetSectionLine();
  curve->Update();  // its control points too
  SetToolCurve(curve);
  GiveToolSettings(selected);
  m_editViewport->FrameScene(true);
}

void CEditSectionModifier::EmptyEditViewport() {
  m_editViewport->ClearSelection();
  m_editViewport->GetSceneRoot()->RemoveAllChildren();
}

void CEditSectionModifier::AimAt(ISection& section) {
  const SectionView view = FrameSection(PointsOf(*section.GetSectionLine()), section.GetNormal());
  m_editViewport->GetCamera()->LookAt(view.eye, view.centre, view.up);
  m_editViewport->UpdateProjection();
}

// ==== The tool ====

// The tool is made the mold tools' active one before it is given the mold and the mode: the factory
// initialises its active tool each time, and the tool then takes its private line tool anew,
// which it listens to again only when the mold or the mode is set.
void CEditSectionModifier::SetToolCurve(I3DCurve* curve) {
  m_ownNode->SetContent(As<Render::IRenderSystemClient>(curve));
  if (m_tool == nullptr) TakeTool();
  IMoldTool* tool = m_tool;
  DisconnectToolSlots();
  m_factory->SetActiveTool(As<ITool>(tool));
  tool->SetMold(m_mold);
  tool->ActivateTool();
  if (IToolAction* action = As<IToolAction>(tool)) action->SetMode(eToolModeSelectAndDrag);
  m_tool = tool;
  ConnectToolSlots();
  CViewportCamera& camera = *m_editViewport->GetCamera();
  const CPoint3f centre = camera.GetPosition() + camera.GetView() * (camera.GetNearPlane() + kPlaneBeyondNear);
  tool->SetCoordRefPlane(centre, camera.GetSide(), camera.GetUp());
}

// The tool shows its own panel in the modifier's tool container.
void CEditSectionModifier::TakeTool() {
  m_tool = As<IMoldTool>(m_toolsKernel->GetToolName(kToolsFactoryID, kToolsID, kToolName));
  if (m_tool == nullptr) Raise(Format("CEditSectionModifier finds no tool %s among the %s.", kToolName, kToolsFactoryID));
  m_tool->SetGUIPanel(As<Voxadel::IGrobContainer>(m_toolContainer.Grob()));
}

void CEditSectionModifier::ConnectToolSlots() {
  Core::INotifier* notifier = As<Core::INotifier>(m_tool);
  for (std::size_t slot = 0; slot < eToolSlotCount; ++slot) {
    if (notifier == nullptr || !notifier->ExistSlot(kToolSlots[slot].name, m_toolSlots[slot])) {
      CErrorHandler::VarnothError(kToolSlots[slot].missing, kErrorSource, kToolSlots[slot].line);
    }
  }
  auto* listener = static_cast<Core::INotifyListener*>(this);
  for (ULong slot : m_toolSlots) notifier->AddListener(slot, listener, Core::INotifier::eDefaultPriority);
}

void CEditSectionModifier::DisconnectToolSlots() {
  Core::INotifier* notifier = As<Core::INotifier>(m_tool);
  if (notifier == nullptr) return;
  auto* listener = static_cast<Core::INotifyListener*>(this);
  for (const ToolSlotText& slot : kToolSlots) {
    ULong id = 0;
    ULong handle = 0;
    if (notifier->ExistSlot(slot.name, id) && notifier->IsConnected(id, listener, handle)) notifier->RemoveListener(handle);
  }
}

void CEditSectionModifier::KeepToolSettings() {
  auto* tool = As<ISectionEditionTool>(m_tool);
  if (m_currentSection < 0 || tool == nullptr || static_cast<std::size_t>(m_currentSection) >= m_toolSettings.size()) return;
  m_toolSettings[static_cast<std::size_t>(m_currentSection)] = {tool->GetRange(), tool->GetShape(),
                                                                tool->GetMultipleSections()};
}

void CEditSectionModifier::GiveToolSettings(u16 section) {
  auto* tool = As<ISectionEditionTool>(m_tool);
  if (tool == nullptr || section >= m_toolSettings.size()) return;
  const ToolSettings& settings = m_toolSettings[section];
  tool->SetRange(settings.range);
  tool->SetShape(settings.shape);
  tool->SetMultipleSections(settings.multipleSections);
}

// ==== After an undo action ====

void CEditSectionModifier::ShowSectionAfterAction(u16 section) {
  if (m_mold->GetNumSelectedSections() == 1) SetToolCurve(CurveOf(section));
  m_mold->SetDirty(true);
}

void CEditSectionModifier::ShowSelectionAfterAction() {
  if (m_mold->GetNumSelectedSections() == 1) SetToolCurve(CurveOf(m_mold->GetSelectedSection(0)));
  m_mold->SetDirty(true);
}

}  // namespace Mirevo
