#pragma once
// The "mesh" scene: the desk's face-coloured torus in a mesh buffer under a node, made pickable by
// a mesh sensitivity created by class id, which takes the buffer's place in the node. It sets the
// object's modes from the settings, logs its notifications, where the torus's centre, the box's
// top corners and the watched vertices project, and what the node holds; D detaches the object.
#include <string>
#include <vector>

#include "Mirevo/IMesh2Sensitive.h"
#include "Mirevo/ISceneGraphNode.h"
#include "NotificationLog.h"
#include "PickScene.h"
#include "Render/IMaterialResource.h"
#include "Voxadel/IMeshBuffer.h"

namespace Mirevo::PickDeskTesting {

class CMeshPickScene : public CPickScene {
public:
  CMeshPickScene(IViewport* viewport, Varnoth::Render::IMaterialResource* material);

  void LogState(long frame) override;
  void OnKey(char key) override;
  std::string LabelOf(ISensitive* object) override;
  void Shutdown() override;

private:
  void ApplyModes();
  std::string ContentName();
  Varnoth::Math::CPoint3f World(const Varnoth::Math::CPoint3f& local);
  void LogBox();

  Varnoth::AutoPtr<Varnoth::Voxadel::IMeshBuffer> m_buffer;
  Varnoth::AutoPtr<ISceneGraphNode> m_node;
  Varnoth::AutoPtr<IMesh2Sensitive> m_object;
  Varnoth::AutoPtr<CNotificationLog> m_log;
  std::vector<CPixelPoint> m_loggedCentre;
  std::vector<std::vector<CPixelPoint>> m_loggedVertices;
  std::string m_loggedContent;
};

}  // namespace Mirevo::PickDeskTesting
