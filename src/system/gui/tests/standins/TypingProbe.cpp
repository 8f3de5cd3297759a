/*
 * Logs each text change of a panel's edit boxes on two paths: the message a box sends its parent,
 * and the event it throws. Init listens for the event on the panel's children once the base is set
 * up, and Notify logs it; the message comes through Invoke, at the one index after the base's.
 * Both paths read the box's name and text at that moment, and no state is kept between calls.
 */
#include "TypingProbe.h"

#include "ProbeSupport.h"
#include "StandInLog.h"
#include "Voxadel/GrobNotifications.h"
#include "Voxadel/IGrobContainer.h"
#include "Wexel/GUIMessages.h"

namespace StandIn {

using namespace Varnoth;
using Voxadel::IGrob;

namespace {

constexpr const char* kTextChanged = "TextChanged";
const std::vector<const char*> kTypingEvents = {"geTextChanged"};

// A missing box still gives a full line, with "?" for both its name and its text.
std::string BoxText(IGrob* box) { return box != nullptr ? TextOf(*box, "EditBoxData.sText") : "?"; }
std::string BoxName(IGrob* box) { return box != nullptr ? box->GetInstanceName() : "?"; }

}  // namespace

void CTypingProbe::Init() {
  CChoosingProbe::Init();
  auto* container = static_cast<Voxadel::IGrobContainer*>(Grob()->GetInterface(Voxadel::IGrobContainer::iid));
  for (ULong i = 0; container != nullptr && i < container->GetNumSubGrobs(); ++i) {
    // ListenToEvents passes over a child without this event, so no check for edit boxes is needed.
    // The walk covers direct children and goes no deeper.
    if (IGrob* child = container->GetSubGrob(i)) ListenToEvents(*child, kTypingEvents);
  }
}

ULong CTypingProbe::GetNumMessages() { return CChoosingProbe::GetNumMessages() + 1; }

void CTypingProbe::GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                                  ULong& priority) {
  if (index < CChoosingProbe::GetNumMessages()) {
    return CChoosingProbe::GetMessageInfo(index, name, id, parameterComponent, priority);
  }
  DescribeProbeMessage(kTextChanged, index, name, id, parameterComponent, priority);
}

void CTypingProbe::Invoke(ULong index, Long parameter) {
  if (index < CChoosingProbe::GetNumMessages()) return CChoosingProbe::Invoke(index, parameter);
  // With n messages in the base, index n is "TextChanged" and n + 1 is ignored.
  if (index >= GetNumMessages()) return;
  IGrob* box = GrobOf(parameter);
  Log("PROBE TextChanged %s text=%s", BoxName(box).c_str(), BoxText(box).c_str());
}

CTypingProbe::ListenerRetInfo CTypingProbe::Notify(const FastString& key, Core::INotifier* notifier,
                                                   Core::CNotificationInfo* info) {
  CChoosingProbe::Notify(key, notifier, info);
  if (info == nullptr || info->m_uiCID != Voxadel::CGrobEventNotificationInfo::CID) return eContinue;
  // Events the base listens for arrive here too. They were passed to it above, so any other key
  // ends here.
  if (ListenedName(key, kTypingEvents) == nullptr) return eContinue;
  IGrob* box = static_cast<Voxadel::CGrobEventNotificationInfo*>(info)->m_pGrob;
  Log("EVENT geTextChanged %s text=%s", BoxName(box).c_str(), BoxText(box).c_str());
  return eContinue;
}

}  // namespace StandIn
