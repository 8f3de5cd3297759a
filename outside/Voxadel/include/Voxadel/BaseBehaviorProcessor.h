#pragma once
// A behaviour processor to derive from: it keeps its grob and prefix, registers itself with the
// grob, and lists the messages its class adds. Registered itself, it is a behaviour without messages.
#include <string>
#include <vector>

#include "Notifier.h"
#include "Voxadel/IBehaviorProcessor.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobConnectable.h"

namespace Varnoth::Voxadel {

class CBaseBehaviorProcessor : public CObject<Core::CBaseNotifyListener, IGrobConnectable, IBehaviorProcessor> {
public:
  static constexpr ULong implID = 737403;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Voxadel::CBaseBehaviorProcessor";

  const char* GetName() override { return "CBaseBehaviorProcessor"; }
  ULong GetImplID() override { return implID; }

  // IGrobConnectable
  void ConnectToGrob(IGrob* grob) override { m_grob = grob; }
  IGrob* GetConnectedGrob() override { return m_grob; }
  void ReConnectToGrob(IGrob* grob, const char* prefix) override;
  void AddProperties(const char* prefix) override { m_prefix = prefix != nullptr ? prefix : ""; }
  void RemoveProperties(const char*) override {}
  void AddMessageProcessors() override;
  void RemoveMessageProcessors() override;

  // IBehaviorProcessor
  void Init() override {}
  void SetGrob(IGrob* grob) override { m_grob = grob; }
  ULong GetNumMessages() override { return static_cast<ULong>(m_messages.size()); }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override { OnMessage(index, parameter); }
  void Shutdown() override {}

protected:
  ~CBaseBehaviorProcessor() override = default;
  // Message ids are their indexes, in the order added.
  void AddMessage(const char* name, ULong priority = 500, const char* parameterComponent = "");
  virtual void OnMessage(ULong /*index*/, Long /*parameter*/) {}
  IGrob* Grob() const { return m_grob; }
  const std::string& Prefix() const { return m_prefix; }

private:
  struct Message {
    std::string name;
    std::string parameterComponent;
    ULong priority;
  };

  IGrob* m_grob = nullptr;  // the grob holds this object, not the reverse
  std::string m_prefix;
  std::vector<Message> m_messages;
};

}  // namespace Varnoth::Voxadel
