#pragma once
// The object a modifier's panel grob hosts as "soBaseEventProcessor": the panel's fixed anchor for
// its messages. A modifier hands it the modifier's behaviour processor, which it registers with the
// panel grob (and takes away again); it is no behaviour of its own, so the grob never sends it a
// message. It also listens to the grob's property changes, without acting on them.
#include <string>

#include "Mirevo/IBaseEventProcessor.h"
#include "Notifier.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobConnectable.h"

namespace Mirevo {

class CBaseEventProcessor
    : public Varnoth::CObject<Varnoth::Core::CBaseNotifyListener, Varnoth::Voxadel::IGrobConnectable,
                              IBaseEventProcessor> {
public:
  static constexpr Varnoth::ULong implID = 808045;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CBaseEventProcessor";

  const char* GetName() override { return "CEventProcessor"; }
  Varnoth::ULong GetImplID() override { return implID; }

  // IGrobConnectable
  // Listens to the grob's "SetProp" and "RemProp"; a grob without them is a data error.
  void ConnectToGrob(Varnoth::Voxadel::IGrob* grob) override;
  Varnoth::Voxadel::IGrob* GetConnectedGrob() override { return m_grob; }
  // Takes the grob without touching any listener; null keeps the name.
  void ReConnectToGrob(Varnoth::Voxadel::IGrob* grob, const char* name) override;
  void AddProperties(const char* name) override;
  void RemoveProperties(const char*) override {}
  // The modifier's processor joins (or leaves) the grob's processors, never this object.
  void AddMessageProcessors() override;
  void RemoveMessageProcessors() override;

  // IBaseEventProcessor
  void SetMessageProcessor(Varnoth::Voxadel::IBehaviorProcessor* processor) override;

protected:
  ~CBaseEventProcessor() override = default;

private:
  // Both slots first, so that a grob lacking one keeps no listener of this object.
  void ListenToPropertySlots(Varnoth::Voxadel::IGrob* grob);

  // Plain pointers: the grob owns this object, and the modifier detaches before it goes.
  Varnoth::Voxadel::IGrob* m_grob = nullptr;
  Varnoth::Voxadel::IBehaviorProcessor* m_messageProcessor = nullptr;
  std::string m_name;
  Varnoth::ULong m_setPropSlot = 0;
  Varnoth::ULong m_remPropSlot = 0;
  Varnoth::ULong m_setPropHandle = 0;
  Varnoth::ULong m_remPropHandle = 0;
};

}  // namespace Mirevo
