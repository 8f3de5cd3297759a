/*
 * Joins a modifier's behaviour processor to the connected grob and takes it away again.
 * ConnectToGrob subscribes to the grob's property slots and keeps the grob, but registers no
 * processor; that is left to AddMessageProcessors and SetMessageProcessor, which leave the grob
 * alone until m_grob is set.
 */
#include "modifiers/BaseEventProcessor.h"

#include "ErrorHandler.h"

namespace Mirevo {

using namespace Varnoth;
using Voxadel::IGrob;

namespace {

// The error source and lines that logs and bug reports have always quoted.
constexpr const char* kErrorSource = "BaseEventProcessor";
constexpr ULong kSetPropErrorLine = 60;
constexpr ULong kRemPropErrorLine = 63;

// The slot's id; a missing slot is the fatal error whose text names the grob.
ULong RequiredSlot(Core::INotifier* notifier, IGrob* grob, const char* slotName, const char* missing,
                   ULong errorLine) {
  ULong slot = 0;
  // A grob without the notifier interface fails like one without the slot; otherwise ExistSlot
  // writes the id into slot.
  if (notifier == nullptr || !notifier->ExistSlot(slotName, slot)) {
    const std::string message = Format(missing, grob->GetInstanceName().c_str());
    CErrorHandler::VarnothError(message.c_str(), kErrorSource, errorLine);
  }
  return slot;
}

}  // namespace

void CBaseEventProcessor::ConnectToGrob(IGrob* grob) {
  if (grob == nullptr) {
    m_grob = nullptr;
    return;
  }
  ListenToPropertySlots(grob);
  m_grob = grob;
}

void CBaseEventProcessor::ListenToPropertySlots(IGrob* grob) {
  auto* notifier = static_cast<Core::INotifier*>(grob->GetInterface(Core::INotifier::iid));
  m_setPropSlot = RequiredSlot(notifier, grob, "SetProp", "EventProcessor can't get the SetProp slot in grob %s.",
                               kSetPropErrorLine);
  m_remPropSlot = RequiredSlot(notifier, grob, "RemProp", "EventProcessor can't get the RemProp slot in grob %s.",
                               kRemPropErrorLine);
  auto* listener = static_cast<Core::INotifyListener*>(this);
  m_setPropHandle = notifier->AddListener(m_setPropSlot, listener, Core::INotifier::eDefaultPriority);
  m_remPropHandle = notifier->AddListener(m_remPropSlot, listener, Core::INotifier::eDefaultPriority);
}

void CBaseEventProcessor::ReConnectToGrob(IGrob* grob, const char* name) {
  m_grob = grob;
  if (grob != nullptr) m_name = name != nullptr ? name : "";
}

// A null name becomes an empty one, because assigning a null pointer to a std::string is
// undefined.
void CBaseEventProcessor::AddProperties(const char* name) { m_name = name != nullptr ? name : ""; }

// Nothing to join while no grob is connected.
void CBaseEventProcessor::AddMessageProcessors() {
  if (m_messageProcessor != nullptr && m_grob != nullptr) m_grob->AddProcessor(m_messageProcessor);
}

void CBaseEventProcessor::RemoveMessageProcessors() {
  if (m_messageProcessor != nullptr && m_grob != nullptr) m_grob->RemoveProcessor(m_messageProcessor);
}

void CBaseEventProcessor::SetMessageProcessor(Voxadel::IBehaviorProcessor* processor) {
  // The old processor has to leave while m_messageProcessor still names it; after the assignment
  // the removal would go to the new one and the old would stay on the grob. A null processor
  // therefore just detaches, and one set before a grob is connected is kept for a later
  // AddMessageProcessors.
  RemoveMessageProcessors();
  m_messageProcessor = processor;
  AddMessageProcessors();
}

}  // namespace Mirevo
