/*
 * Loads a modifier's panel grob, shows and hides it in a container, and puts the modifier's
 * processor on it through the event processor object the grob holds. Load has to come first: until
 * it fills m_grob, Attach raises an error, while Detach, ShowIn and HideFrom do nothing and
 * IsDisabled answers false. The free functions put a modifier's scene node into a viewport,
 * describe panel messages and log failures.
 */
#include "modifiers/ModifierPanel.h"

#include <string>

#include "ErrorHandler.h"
#include "Kernel.h"
#include "Logger.h"
#include "Mirevo/IBaseEventProcessor.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IViewport.h"
#include "Voxadel/IGrobContainer.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr const char* kBaseEventProcessor = "soBaseEventProcessor";
constexpr const char* kDisabled = "LocalState.bDisabled";

Voxadel::IGrobContainer* ContainerOf(Voxadel::IGrob* grob) {
  return grob != nullptr ? static_cast<Voxadel::IGrobContainer*>(grob->GetInterface(Voxadel::IGrobContainer::iid))
                         : nullptr;
}

}  // namespace

void CModifierPanel::Load(Voxadel::IGrobManager& manager, const char* file, const char* instanceName) {
  manager.LoadInstance(m_grob, manager.GetDefaultParent(), file, instanceName, 0);
}

IBaseEventProcessor* CModifierPanel::BaseEventProcessor() const {
  ICommon* connected = m_grob != nullptr ? m_grob->GetConnectedObject(kBaseEventProcessor) : nullptr;
  return connected != nullptr ? static_cast<IBaseEventProcessor*>(connected->GetInterface(IBaseEventProcessor::iid))
                              : nullptr;
}

void CModifierPanel::Attach(Voxadel::IBehaviorProcessor* processor) {
  IBaseEventProcessor* base = BaseEventProcessor();
  if (base == nullptr) {
    Raise(Format("The panel %s has no base event processor (\"%s\").",
                 m_grob != nullptr ? m_grob->GetInstanceName().c_str() : "(none)", kBaseEventProcessor));
  }
  base->SetMessageProcessor(processor);
}

// Has to run while the attached processor still lives, since the base event processor keeps it as
// a plain pointer; passing null takes it off the grob and clears that pointer.
void CModifierPanel::Detach() {
  if (IBaseEventProcessor* base = BaseEventProcessor()) base->SetMessageProcessor(nullptr);
}

void CModifierPanel::ShowIn(IGrob* container) {
  if (Voxadel::IGrobContainer* holder = ContainerOf(container); holder != nullptr && m_grob != nullptr) {
    holder->AddSubGrob(m_grob);
  }
}

void CModifierPanel::HideFrom(IGrob* container) {
  if (Voxadel::IGrobContainer* holder = ContainerOf(container); holder != nullptr && m_grob != nullptr) {
    holder->RemoveSubGrob(m_grob);
  }
}

bool CModifierPanel::IsDisabled() const {
  bool disabled = false;
  // The operands run in order, so disabled is read after GetProperty has had its chance to write
  // it; when GetProperty answers false the panel counts as enabled.
  return m_grob != nullptr && m_grob->GetProperty(kDisabled, disabled) && disabled;
}

// ==== The modifier's scene ====

void ShowModifierScene(IViewport* viewport, ISceneGraphNode* node) {
  if (viewport == nullptr) return;
  ISceneGraphNode* navigation = viewport->GetNavigationNode();
  if (navigation != nullptr && node != nullptr) navigation->AddChild(node);
  // Set even without a node, so a modifier with no scene of its own still gets selection mode.
  viewport->SetViewportMode(eModeSelection);
}

// The viewport's mode stays: the next modifier sets its own.
void HideModifierScene(IViewport* viewport, ISceneGraphNode* node) {
  if (viewport == nullptr || node == nullptr) return;
  if (ISceneGraphNode* navigation = viewport->GetNavigationNode()) navigation->RemoveChild(node);
}

void DescribePanelMessage(const char* messageName, ULong index, std::string& name, ULong& id,
                          std::string& parameterComponent, ULong& priority) {
  // messageName must not be null; a caller passes "" for an index it has no message for. The id is
  // simply the index.
  name = messageName;
  id = index;
  parameterComponent.clear();
  priority = 500;
}

void LogPanelFailure(const char* modifier, const char* message, const char* why) {
  // Without a logger nothing is reported and the caller carries on.
  if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
    logger->Log(ILogger::eMsgError, "Mirevo", "The %s could not complete \"%s\": %s", modifier, message, why);
  }
}

}  // namespace Mirevo
