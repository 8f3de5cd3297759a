#pragma once
// Listens to a pickable object's notifications and logs each with its parameters as long values,
// followed by what `context` says at that moment ("notified SelectFace FaceSelected=12 while
// selection none"): the order in which the object tells its listeners and the viewport records a
// hit shows in one line.
#include <functional>
#include <string>

#include "BaseObject.h"
#include "Mirevo/SensitiveInterfaces.h"

namespace Mirevo::PickDeskTesting {

class CNotificationLog : public Varnoth::CObject<Varnoth::CBaseObject, INotifyGenerator> {
public:
  explicit CNotificationLog(std::function<std::string()> context = {}) : m_context(std::move(context)) {}
  const char* GetName() override { return "NotificationLog"; }
  void ConnectObject(INotifyGenerator*) override {}
  void DisconnectObject(INotifyGenerator*) override {}
  void SendNotification(const char*, CNotificationParameters*) override {}
  void GetNotification(const char* name, CNotificationParameters* params) override;

private:
  std::function<std::string()> m_context;
};

// " _LINE_SELECTED_=2 _LINE_SELECTED_=3": each parameter by its name and its value read as a long.
std::string ParametersText(const CNotificationParameters& params);
// "notified _LINE_SELECT_ _LINE_SELECTED_=2": the line logged for a notification.
std::string NotifiedLine(const char* name, const CNotificationParameters* params);

}  // namespace Mirevo::PickDeskTesting
