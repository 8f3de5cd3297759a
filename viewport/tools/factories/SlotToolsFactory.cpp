/*
 * Connects a tool factory to one notifier and passes its notifications on to the active tool.
 * Connect resolves the four slot ids, resets the tool and then subscribes; Notify turns a key back
 * into a slot number for Forward.
 */
#include "tools/factories/SlotToolsFactory.h"

#include "ErrorHandler.h"

namespace Mirevo {

using namespace Varnoth;

CSlotToolsFactory::CSlotToolsFactory(const char* factoryID, const char* toolsID, const FactorySlots& slots)
    : CBaseToolsFactory(factoryID, toolsID), m_slots(slots) {}

void CSlotToolsFactory::SetActiveTool(ULong index) {
  // A failed activation leaves the interfaces as they were.
  if (!Activate(index)) return;
  ITool* tool = GetActiveTool();
  // The slots reach the new tool before its initialisation runs.
  TakeInterfaces(tool);
  tool->InitializeTool(this);
}

void CSlotToolsFactory::ResetActiveTool() {
  CBaseToolsFactory::ResetActiveTool();
  ForgetInterfaces();
}

void CSlotToolsFactory::ShutdownFactory() {
  if (ITool* tool = GetActiveTool()) tool->FinalizeTool();
  Disconnect();
}

void CSlotToolsFactory::Connect(INotifier* notifier) {
  Leave();
  if (notifier == nullptr) return;
  // The ids are resolved before the notifier is stored, so a missing slot leaves m_notifier null.
  FindSlots(*notifier);
  ResetActiveTool();
  m_notifier = notifier;
  Listen();
}

void CSlotToolsFactory::Disconnect() {
  // The tool is reset while the factory is still subscribed.
  ResetActiveTool();
  Leave();
}

// Always lets the other listeners run.
Core::INotifyListener::ListenerRetInfo CSlotToolsFactory::Notify(const FastString& key, INotifier* notifier,
                                                                 CNotificationInfo* info) {
  for (int slot = 0; slot < FactorySlots::kCount; ++slot) {
    if (key == FastString(m_slots.names[slot])) {
      Forward(slot, info);
      return eContinue;
    }
  }
  // Keys outside the table go to the base, whose answer is not used.
  CBaseToolsFactory::Notify(key, notifier, info);
  return eContinue;
}

void CSlotToolsFactory::OnDisconnect(INotifier* notifier) {
  // The loss of some other notifier does not affect the current subscription.
  if (notifier == m_notifier) m_notifier = nullptr;
  CBaseToolsFactory::OnDisconnect(notifier);
}

void CSlotToolsFactory::FindSlots(INotifier& notifier) {
  for (int slot = 0; slot < FactorySlots::kCount; ++slot) {
    if (!notifier.ExistSlot(m_slots.names[slot], m_slotIDs[slot])) Raise(m_slots.missing[slot]);
  }
}

void CSlotToolsFactory::Listen() {
  for (int slot = 0; slot < FactorySlots::kCount; ++slot)
    m_handles[slot] = m_notifier->AddListener(m_slotIDs[slot], this, INotifier::eDefaultPriority);
}

// The first removal already forgets the notifier (OnDisconnect), so the walk keeps its own copy.
void CSlotToolsFactory::Leave() {
  INotifier* notifier = m_notifier;
  m_notifier = nullptr;
  ULong handle = 0;
  // The first slot stands for all four, since Listen subscribes them together.
  if (notifier == nullptr || !notifier->IsConnected(m_slotIDs[0], this, handle)) return;
  for (ULong listener : m_handles) notifier->RemoveListener(listener);
}

}  // namespace Mirevo
