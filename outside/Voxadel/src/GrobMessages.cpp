// A grob's behaviour processors, the messages they list, and the grob's events.
#include "BaseGrobState.h"
#include "ErrorHandler.h"
#include "Voxadel/GrobNotifications.h"
#include "Voxadel/GrobRegistry.h"

namespace Varnoth::Voxadel {

namespace {

const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

void CBaseGrob::AddProcessor(IBehaviorProcessor* processor) {
  // Adding needs a processor, so null raises here, whereas RemoveProcessor quietly ignores it.
  if (processor == nullptr) Raise(Format("AddProcessor: no processor given to grob %s", Label().c_str()));
  CKeepAlive alive(*this);
  AutoPtr<IBehaviorProcessor> held(processor);
  // When the table turns the processor down, the method ends here: SetGrob and Init are not called
  // for it again.
  if (!m_state->messages.Add(processor)) return;
  processor->SetGrob(this);
  // On a grob that is not yet initialised, the processor is only recorded and told its grob. Its
  // Init waits for a later InitProcessor call.
  if (m_state->initialised) InitProcessor(processor);
}

void CBaseGrob::InitProcessor(IBehaviorProcessor* processor) {
  // The mark is made before Init runs, and its result decides whether Init is called at all.
  if (m_state->messages.MarkInitialised(processor)) processor->Init();
}

void CBaseGrob::RemoveProcessor(IBehaviorProcessor* processor) {
  if (processor == nullptr) return;
  CKeepAlive alive(*this);
  AutoPtr<IBehaviorProcessor> held(processor);
  bool initialised = false;
  // The processor leaves the table before its Shutdown runs, and one that was not initialised gets
  // no Shutdown.
  if (m_state->messages.Remove(processor, initialised) && initialised) processor->Shutdown();
}

void CBaseGrob::ShutdownProcessors() {
  std::vector<bool> initialised;
  // The table hands over its processors and, at the same indexes, their initialised flags. The
  // loop then walks local lists, so a Shutdown that adds or removes processors does not disturb
  // it.
  std::vector<AutoPtr<IBehaviorProcessor>> processors = m_state->messages.TakeAll(initialised);
  for (std::size_t i = 0; i < processors.size(); ++i) {
    if (initialised[i]) processors[i]->Shutdown();
  }
}

bool CBaseGrob::ExistMessage(const char* name) { return m_state->messages.Exists(TextOrEmpty(name)); }

void CBaseGrob::Invoke(const char* message, Long parameter) {
  CKeepAlive alive(*this);
  for (const CMessageTable::Call& call : m_state->messages.Matching(TextOrEmpty(message))) {
    // A handler may have removed a later processor.
    if (m_state->messages.IsRegistered(call.registration)) call.processor->Invoke(call.index, parameter);
  }
}

ULong CBaseGrob::AddEvent(const char* name, const char* parameterComponent) {
  if (name == nullptr || *name == '\0') Raise(Format("AddEvent: an event of grob %s needs a name", Label().c_str()));
  // A known name gives back its existing id, and the parameterComponent passed this time is
  // ignored.
  if (const CEventTable::Event* known = m_state->events.Find(name)) return known->id;
  ULong slot = CreateNotifySlot(name);
  return m_state->events.Add(NextHandle(), name, parameterComponent, slot).id;
}

bool CBaseGrob::ExistEvent(const char* name, ULong* id) {
  const CEventTable::Event* event = m_state->events.Find(TextOrEmpty(name));
  // The id is written on failure too, as kNoHandle, so the caller does not keep a stale one.
  if (id != nullptr) *id = event != nullptr ? event->id : kNoHandle;
  return event != nullptr;
}

void CBaseGrob::ThrowEvent(ULong id, Long parameter) {
  CKeepAlive alive(*this);
  const CEventTable::Event* event = m_state->events.Find(id);
  if (event == nullptr) {
    Raise(Format("ThrowEvent: no event with id %u in grob %s", static_cast<unsigned>(id), Label().c_str()));
  }
  // The name is copied because a listener may change the event table. The copy serves both the
  // notification and the search for attachments after it; the event pointer is not used once
  // listeners run.
  std::string name = event->name;
  CGrobEventNotificationInfo info;
  info.m_uiCID = CGrobEventNotificationInfo::CID;
  info.m_pGrob = this;
  info.m_uiEventID = id;
  info.m_szEventName = name.c_str();
  info.m_lParameter = parameter;
  NotifyListeners(event->slot, &info);
  for (const CEventTable::Attachment& attachment : m_state->events.AttachedTo(name.c_str())) {
    // An attachment holds an instance id, not a pointer, so the target is looked up at each throw
    // and skipped if it has left the registry.
    AutoPtr<IGrob> target = GetGrobByInstanceID(attachment.target);
    if (target != nullptr) target->Invoke(attachment.message.c_str(), parameter);
  }
}

void CBaseGrob::AttachToEvent(const char* event, const char* message, ULong targetInstanceID) {
  if (event == nullptr || *event == '\0' || message == nullptr || *message == '\0') {
    Raise(Format("AttachToEvent: grob %s needs an event and a message", Label().c_str()));
  }
  // The target must be registered when it is attached, though it may be gone by the time the event
  // is thrown.
  if (GetGrobByInstanceID(targetInstanceID) == nullptr) {
    Raise(Format("AttachToEvent: no grob with instance id %u for \"%s\" of grob %s",
                 static_cast<unsigned>(targetInstanceID), event, Label().c_str()));
  }
  m_state->events.Attach(event, message, targetInstanceID);
}

void CBaseGrob::DetachFromEvent(const char* event, const char* message, ULong targetInstanceID) {
  m_state->events.Detach(TextOrEmpty(event), TextOrEmpty(message), targetInstanceID);
}

}  // namespace Varnoth::Voxadel
