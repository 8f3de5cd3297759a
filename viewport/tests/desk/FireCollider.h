#pragma once
// What a plug-in listening to a viewport does with a click: a listener that, for each "Fire" press,
// runs the ray-mesh collider over the scene with the event's ray and logs the face it meets first
// ("fire face <n>" or "fire face none").
#include <optional>

#include "BaseObject.h"
#include "Math/Point.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IViewportEventListener.h"

namespace Mirevo::DeskTesting {

// The first face the collider meets along the ray among the meshes under `root`, placed as they are
// now; none when it meets nothing.
std::optional<Varnoth::ULong> ColliderFace(ISceneGraphNode* root, const Varnoth::Math::CPoint3f& origin,
                                           const Varnoth::Math::CPoint3f& direction);

class CFireCollider : public Varnoth::CObject<Varnoth::CBaseObject, IViewportEventListener> {
public:
  // The scene is not held: it outlives the listener.
  explicit CFireCollider(ISceneGraphNode* root) : m_root(root) {}

  const char* GetName() override { return "FireCollider"; }
  void RegisterEvent(Varnoth::Long, const char*) override {}
  bool ProcessEvent(ViewportEvent3D* event) override;
  void AddEventListener(IViewportEventListener*) override {}
  void RemoveEventListener(IViewportEventListener*) override {}

protected:
  ~CFireCollider() override = default;

private:
  ISceneGraphNode* m_root;
};

}  // namespace Mirevo::DeskTesting
