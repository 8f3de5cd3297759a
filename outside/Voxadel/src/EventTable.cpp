/*
 * Stores a grob's events and, separately, the messages attached to event names. Attachments match
 * by key and never consult the event list, so either may be entered first. Names are compared as
 * FastString throughout.
 */
#include "EventTable.h"

#include <algorithm>

namespace Varnoth::Voxadel {

const CEventTable::Event* CEventTable::Find(const char* name) const {
  FastString key(name);
  for (const Event& event : m_events) {
    if (FastString(event.name.c_str()) == key) return &event;
  }
  return nullptr;
}

const CEventTable::Event* CEventTable::Find(ULong id) const {
  for (const Event& event : m_events) {
    if (event.id == id) return &event;
  }
  return nullptr;
}

// The reference, like the pointers from Find, refers into the vector, so a later Add may
// invalidate it.
const CEventTable::Event& CEventTable::Add(ULong id, const char* name, const char* parameterComponent, ULong slot) {
  m_events.push_back(Event{id, name, parameterComponent != nullptr ? parameterComponent : "", slot});
  return m_events.back();
}

bool CEventTable::Attach(const char* event, const char* message, ULong target) {
  Attachment attachment{FastString(event), message, target};
  // All three parts must match: the same event and message attached to targets 1 and 2 make two
  // entries, while repeating either returns false.
  auto same = [&](const Attachment& a) {
    return a.key == attachment.key && FastString(a.message.c_str()) == FastString(message) && a.target == target;
  };
  if (std::any_of(m_attachments.begin(), m_attachments.end(), same)) return false;
  m_attachments.push_back(attachment);
  return true;
}

bool CEventTable::Detach(const char* event, const char* message, ULong target) {
  FastString key(event), messageKey(message);
  return std::erase_if(m_attachments, [&](const Attachment& a) {
           return a.key == key && FastString(a.message.c_str()) == messageKey && a.target == target;
         }) > 0;
}

// Returns copies in the order attached, so a caller can walk them while code it runs attaches or
// detaches.
std::vector<CEventTable::Attachment> CEventTable::AttachedTo(const char* event) const {
  FastString key(event);
  std::vector<Attachment> attached;
  for (const Attachment& a : m_attachments) {
    if (a.key == key) attached.push_back(a);
  }
  return attached;
}

}  // namespace Varnoth::Voxadel
