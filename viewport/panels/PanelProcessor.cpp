#include "Mirevo/PanelProcessor.h"

#include <string>

#include "ErrorHandler.h"
#include "Voxadel/IGrobManager.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr const char* kConnectedSlots[] = {"SetProp", "RemProp"};

// How a grob is named in errors: its instance id, and its name when it has one.
std::string LabelOf(Voxadel::IGrob& grob) {
  const std::string name = grob.GetInstanceName();
  const std::string id = Format("#%u", static_cast<unsigned>(grob.GetInstanceID()));
  return name.empty() ? id : id + " \"" + name + "\"";
}

}  // namespace

CPanelProcessor::CPanelProcessor(std::span<const char* const> messages)
    : m_grobManager(Voxadel::RunningGrobManager()) {
  AddMessages(messages);
}

void CPanelProcessor::AddMessages(std::span<const char* const> messages) {
  for (const char* name : messages) AddMessage(name);
}

void CPanelProcessor::ConnectToGrob(IGrob* grob) {
  if (grob == nullptr) {
    CBaseBehaviorProcessor::ConnectToGrob(nullptr);
    return;
  }
  auto* notifier = static_cast<Core::INotifier*>(grob->GetInterface(Core::INotifier::iid));
  ULong slots[std::size(kConnectedSlots)] = {};
  // Both slots first: a grob that lacks one keeps no listener of this object.
  for (std::size_t i = 0; i < std::size(kConnectedSlots); ++i) {
    if (notifier == nullptr || !notifier->ExistSlot(kConnectedSlots[i], slots[i])) {
      Raise(Format("EventProcessor can't get the %s slot in grob %s.", kConnectedSlots[i], LabelOf(*grob).c_str()));
    }
  }
  for (ULong slot : slots) notifier->AddListener(slot, this, Core::INotifier::eDefaultPriority);
  CBaseBehaviorProcessor::ConnectToGrob(grob);
}

Voxadel::IGrob* CPanelProcessor::GrobById(Long instanceId) const {
  return m_grobManager != nullptr ? m_grobManager->GetGrobByInstanceID(static_cast<ULong>(instanceId)) : nullptr;
}

}  // namespace Mirevo
