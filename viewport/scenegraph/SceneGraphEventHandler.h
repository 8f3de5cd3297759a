#pragma once
// The handler a scene-graph node gives through ISensitive: a node takes no part in 3D events itself,
// the objects it holds do.
#include "BaseObject.h"
#include "Mirevo/I3DEventHandler.h"

namespace Mirevo {

class ISceneGraphNode;

class CSceneGraphEventHandler : public Varnoth::CObject<Varnoth::CBaseObject, I3DEventHandler> {
public:
  // The node is not counted: it owns the handler.
  explicit CSceneGraphEventHandler(ISceneGraphNode* node) : m_node(node) {}
  const char* GetName() override { return "CSceneGraphEventHandler"; }
  Varnoth::ULong GetImplID() override { return static_cast<Varnoth::ULong>(-1); }

  void AcquireFocus(Varnoth::Long) override {}
  void NotifyEvent(ViewportEvent3D*) override {}
  void LoseFocus() override {}

  ISceneGraphNode* GetNode() const { return m_node; }

protected:
  ~CSceneGraphEventHandler() override = default;

private:
  ISceneGraphNode* m_node;
};

}  // namespace Mirevo
