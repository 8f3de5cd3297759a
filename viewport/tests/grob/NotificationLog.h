#pragma once
// A listener connected to a pickable object that writes down what it is sent.
#include <sstream>
#include <string>
#include <vector>

#include "BaseObject.h"
#include "Mirevo/HitTestInfo.h"
#include "Mirevo/SensitiveInterfaces.h"

namespace ViewportTesting {

// Every notification received, written "name a=1 b=2" with each parameter's name and value.
class CNotificationLog : public Varnoth::CObject<Varnoth::CBaseObject, Mirevo::INotifyGenerator> {
public:
  const char* GetName() override { return "NotificationLog"; }
  void ConnectObject(INotifyGenerator*) override {}
  void DisconnectObject(INotifyGenerator*) override {}
  void SendNotification(const char*, Mirevo::CNotificationParameters*) override {}
  void GetNotification(const char* name, Mirevo::CNotificationParameters* params) override {
    std::string line = name;
    if (params != nullptr)
      for (const auto& param : *params) line += " " + param.GetName() + "=" + std::to_string(param.GetLong());
    lines.push_back(line);
  }
  // The lines of one notification name.
  std::vector<std::string> Of(const std::string& name) const {
    std::vector<std::string> found;
    for (const std::string& line : lines)
      if (line == name || line.starts_with(name + " ")) found.push_back(line);
    return found;
  }
  bool Received(const std::string& name) const { return !Of(name).empty(); }
  // The "name=value" parameters of the first notification of that name; "<not sent>" without one.
  std::vector<std::string> ParametersOf(const std::string& name) const {
    const std::vector<std::string> found = Of(name);
    if (found.empty()) return {"<not sent>"};
    std::istringstream words(found.front().substr(name.size()));
    std::vector<std::string> parameters;
    for (std::string word; words >> word;) parameters.push_back(word);
    return parameters;
  }

  std::vector<std::string> lines;
};

}  // namespace ViewportTesting
