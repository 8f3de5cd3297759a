#pragma once
// The curves built under a viewport's scene root as the line tools build them: nodes and curves
// made by the kernel from their class ids and filled through I3DCurve, each curve with a listener
// that logs every notification it passes on ("notified square SelectPoint 0=0").
#include <vector>

#include "BaseObject.h"
#include "CurveDeskLayout.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/SensitiveInterfaces.h"

namespace Mirevo::CurveDeskTesting {

class CNotificationLogger;

struct CCurveView {
  Curve curve;
  Varnoth::AutoPtr<ISceneGraphNode> node;
  Varnoth::AutoPtr<I3DCurve> object;
  Varnoth::AutoPtr<CNotificationLogger> logger;
  std::vector<CPixelPoint> loggedPixels;
};

// Both curves, in `editionMode`.
std::vector<CCurveView> BuildCurves(ISceneGraphNode* root, Varnoth::Long editionMode);
// Lets every curve's listener go.
void DisconnectLoggers(std::vector<CCurveView>& curves);

class CNotificationLogger : public Varnoth::CObject<Varnoth::CBaseObject, INotifyGenerator> {
public:
  explicit CNotificationLogger(Curve curve) : m_curve(curve) {}
  const char* GetName() override { return "NotificationLogger"; }
  void ConnectObject(INotifyGenerator*) override {}
  void DisconnectObject(INotifyGenerator*) override {}
  void SendNotification(const char*, CNotificationParameters*) override {}
  void GetNotification(const char* name, CNotificationParameters* params) override;

private:
  Curve m_curve;
};

}  // namespace Mirevo::CurveDeskTesting
