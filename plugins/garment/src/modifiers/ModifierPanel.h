#pragma once
// A modifier's panel grob: loaded once from its file under the grob manager's default parent, its
// base event processor ("soBaseEventProcessor") handed the modifier's behaviour processor, and put
// into and taken out of the host's panel container as the modifier is picked and left; and the
// scene a mold modifier shows meanwhile.
#include <string>

#include "BaseObject.h"
#include "Voxadel/IBehaviorProcessor.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobManager.h"

namespace Mirevo {

class IBaseEventProcessor;
class ISceneGraphNode;
class IViewport;

class CModifierPanel {
public:
  using IGrob = Varnoth::Voxadel::IGrob;

  IGrob* Grob() const { return m_grob; }
  bool IsLoaded() const { return m_grob != nullptr; }
  void Replace(IGrob* grob) { m_grob = grob; }
  void Load(Varnoth::Voxadel::IGrobManager& manager, const char* file, const char* instanceName);
  // The processor's messages reach the panel through its base event processor; a panel without
  // one is a data error.
  void Attach(Varnoth::Voxadel::IBehaviorProcessor* processor);
  // The attached processor's messages leave the panel; without a base event processor there is
  // nothing to take away.
  void Detach();
  // The container is a grob that holds grobs; none given (no environment yet) shows nothing.
  void ShowIn(IGrob* container);
  void HideFrom(IGrob* container);
  // While "LocalState.bDisabled" is true the panel's messages are not acted on.
  bool IsDisabled() const;

private:
  IBaseEventProcessor* BaseEventProcessor() const;

  Varnoth::AutoPtr<IGrob> m_grob;
};

// The pipeline's scene node hung under the viewport's navigation node while a mold modifier is
// active, the viewport picking sections; taken out again when it is left. Either missing: nothing.
void ShowModifierScene(IViewport* viewport, ISceneGraphNode* node);
void HideModifierScene(IViewport* viewport, ISceneGraphNode* node);

// A panel message as the GUI asks for it: its name, its index as its id, no parameter component
// and the panels' priority, 500.
void DescribePanelMessage(const char* messageName, Varnoth::ULong index, std::string& name, Varnoth::ULong& id,
                          std::string& parameterComponent, Varnoth::ULong& priority);

// One line in the log for a panel message that failed: it ends that message only.
void LogPanelFailure(const char* modifier, const char* message, const char* why);

}  // namespace Mirevo
