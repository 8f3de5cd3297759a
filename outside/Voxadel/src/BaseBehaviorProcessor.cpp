/*
 * Ties a behaviour to a grob: it keeps the grob and a prefix, enters itself there as a processor,
 * and describes its messages by their place in a list.
 */
#include "Voxadel/BaseBehaviorProcessor.h"

#include "ErrorHandler.h"

namespace Varnoth::Voxadel {

// A null grob disconnects but leaves the old prefix in place; a null prefix given with a grob
// becomes the empty string.
void CBaseBehaviorProcessor::ReConnectToGrob(IGrob* grob, const char* prefix) {
  m_grob = grob;
  if (grob != nullptr) m_prefix = prefix != nullptr ? prefix : "";
}

void CBaseBehaviorProcessor::AddMessageProcessors() {
  if (m_grob != nullptr) m_grob->AddProcessor(this);
}

// Works on the stored grob, so it has to run before ReConnectToGrob replaces or clears that
// pointer.
void CBaseBehaviorProcessor::RemoveMessageProcessors() {
  if (m_grob != nullptr) m_grob->RemoveProcessor(this);
}

void CBaseBehaviorProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                                            ULong& priority) {
  if (index >= m_messages.size()) {
    Raise(Format("GetMessageInfo: %s has no message %u", GetName(), static_cast<unsigned>(index)));
  }
  const Message& message = m_messages[index];
  name = message.name;
  id = index;
  parameterComponent = message.parameterComponent;
  priority = message.priority;
}

// The order of calls fixes the ids GetMessageInfo reports: the first message added is 0, the next
// 1.
void CBaseBehaviorProcessor::AddMessage(const char* name, ULong priority, const char* parameterComponent) {
  m_messages.push_back(Message{name, parameterComponent != nullptr ? parameterComponent : "", priority});
}

}  // namespace Varnoth::Voxadel
