#pragma once
// The "lines" scene: closed section-like polylines at several depths (LineShapes) added to a line
// collection created by class id and built, in a node under the scene root; one line disabled,
// one whose curve flag is false. The settings choose SetSelectAny, the display mode and the edition
// modes. It logs the collection's notifications, where each line's points project and the
// collection's own selection; S asks it to select the line whose flag is false.
#include <string>
#include <vector>

#include "Mirevo/I3DCurve.h"
#include "Mirevo/ILineCollection.h"
#include "Mirevo/ISceneGraphNode.h"
#include "NotificationLog.h"
#include "PickScene.h"

namespace Mirevo::PickDeskTesting {

class CLinePickScene : public CPickScene {
public:
  explicit CLinePickScene(IViewport* viewport);

  void LogState(long frame) override;
  void OnKey(char key) override;
  std::string LabelOf(ISensitive* object) override;
  void Shutdown() override;

private:
  void AddLines();
  void ApplySettings();
  std::string SelectedLines();

  Varnoth::AutoPtr<ILineCollection> m_collection;
  Varnoth::AutoPtr<ISceneGraphNode> m_node;
  Varnoth::AutoPtr<CNotificationLog> m_log;
  std::vector<std::vector<CPixelPoint>> m_loggedLines;
  std::string m_loggedSelected;
};

}  // namespace Mirevo::PickDeskTesting
