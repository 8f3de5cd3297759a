#pragma once
// A tool factory driven by four named slots of one notifier: it listens to them with the default
// priority and hands each notification to the active tool. Slot names count by their first eight
// characters, as the notifiers compare them.
#include "Mirevo/BaseToolsFactory.h"

namespace Mirevo {

// The four slots a factory listens to, and what Connect raises for each one the notifier lacks.
struct FactorySlots {
  static constexpr int kCount = 4;
  const char* names[kCount];
  const char* missing[kCount];
};

class CSlotToolsFactory : public CBaseToolsFactory {
public:
  using CNotificationInfo = Varnoth::Core::CNotificationInfo;
  using INotifier = Varnoth::Core::INotifier;
  using CBaseToolsFactory::SetActiveTool;

  CSlotToolsFactory(const char* factoryID, const char* toolsID, const FactorySlots& slots);

  // Then the tool is asked for the interfaces the slots reach and initialised with this factory.
  void SetActiveTool(ULong index) override;
  void ResetActiveTool() override;
  // The active tool is finalised, then once more by the reset of Disconnect.
  void ShutdownFactory() override;
  // The listeners leave the earlier notifier first. A notifier that lacks a slot raises its text
  // and is not kept; the factory then listens to nothing, as after a null notifier.
  void Connect(INotifier* notifier) override;
  void Disconnect() override;

  ListenerRetInfo Notify(const Varnoth::FastString& key, INotifier* notifier, CNotificationInfo* info) override;
  // A notifier that goes away while the factory listens is forgotten.
  void OnDisconnect(INotifier* notifier) override;

  INotifier* GetNotifier() const { return m_notifier; }

protected:
  ~CSlotToolsFactory() override = default;

  // The slot's notification (by its place in the table) for the active tool.
  virtual void Forward(int slot, CNotificationInfo* info) = 0;
  // Takes what the slots reach from the newly active tool.
  virtual void TakeInterfaces(ITool* tool) = 0;
  // What a reset does to what the slots reach.
  virtual void ForgetInterfaces() = 0;

private:
  void FindSlots(INotifier& notifier);
  void Listen();
  void Leave();

  const FactorySlots& m_slots;
  INotifier* m_notifier = nullptr;
  ULong m_slotIDs[FactorySlots::kCount] = {};
  ULong m_handles[FactorySlots::kCount] = {};
};

}  // namespace Mirevo
