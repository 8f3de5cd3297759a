/*
 * Makes each curve through the kernel, fills it, hangs it in its own node under the given root and
 * ties a logging listener to it. BuildCurves hands back the views that hold node, curve and
 * listener together. DisconnectLoggers needs those same views, since each listener is let go
 * through the curve it was connected to.
 */
#include "CurveDeskScene.h"

#include <string>

#include "ErrorHandler.h"
#include "Kernel.h"
#include "Render/IRenderSystemClient.h"
#include "StandInLog.h"

namespace Mirevo::CurveDeskTesting {

using namespace Varnoth;

namespace {

constexpr ULong kSceneGraphNode = 692383;

// A null object gives null, so a lookup can follow a failed one without a check between.
template <class I>
I* As(ICommon* object) {
  return object != nullptr ? static_cast<I*>(object->GetInterface(I::iid)) : nullptr;
}

CCurveView BuildCurve(ISceneGraphNode* root, Curve curve, Long editionMode) {
  Core::CKernel& kernel = Core::CKernel::GetInstance();
  CCurveView view{curve, AutoPtr<ISceneGraphNode>(kernel.CreateObject(kSceneGraphNode)), {}, {}, {}};
  AutoPtr<ICommon> made = kernel.CreateObject(curve == Curve::Square ? kPolylineClass : kAutoSplineClass);
  view.object = AutoPtr<I3DCurve>(made);
  if (view.node == nullptr || view.object == nullptr) Raise(Format("no %s curve", CurveName(curve)));
  const std::vector<Math::CPoint3f> points = CurvePoints(curve);
  // The count goes in before the points: five spline knots make indices 0 to 4 for SetPoint to
  // fill.
  view.object->SetNumPoints(static_cast<ULong>(points.size()));
  for (ULong i = 0; i < points.size(); ++i) view.object->SetPoint(i, points[i]);
  if (IsClosedCurve(curve)) view.object->Close();
  view.object->Update();
  As<IEditionMode>(view.object)->SetEditionMode(EditionModeType{editionMode});
  view.node->SetTransform(CurveNodeTransform(curve));
  view.node->SetContent(As<Render::IRenderSystemClient>(view.object));
  root->AddChild(view.node);
  view.logger = AutoPtr<CNotificationLogger>(new CNotificationLogger(curve));
  view.logger->Release();  // the construction's own reference
  // Connected last, so nothing the curve sends while it is being filled and placed reaches the
  // log.
  As<INotifyGenerator>(view.object)->ConnectObject(view.logger);
  return view;
}

}  // namespace

std::vector<CCurveView> BuildCurves(ISceneGraphNode* root, Long editionMode) {
  return {BuildCurve(root, Curve::Square, editionMode), BuildCurve(root, Curve::Spline, editionMode)};
}

void DisconnectLoggers(std::vector<CCurveView>& curves) {
  for (CCurveView& view : curves) As<INotifyGenerator>(view.object)->DisconnectObject(view.logger);
}

void CNotificationLogger::GetNotification(const char* name, CNotificationParameters* params) {
  std::string line = std::string("notified ") + CurveName(m_curve) + " " + name;
  // Without parameters the line ends at the notification's name; otherwise each one follows as
  // name=value, read as a long.
  if (params != nullptr) {
    for (const CNotificationParameter& param : *params) line += " " + param.GetName() + "=" + std::to_string(param.GetLong());
  }
  StandIn::Log("%s", line.c_str());
}

}  // namespace Mirevo::CurveDeskTesting
