#include "listeners/ListenerQueues.h"

#include <algorithm>

namespace Varnoth::Tactor {

namespace {

// The states that stand for a key still down, or down and up unreported.
bool IsPressState(EventState state) { return (state & (eStateStartPress | eStatePressed)) != 0; }

// Erases in place: the lists' own remove moves nodes through a list of another pool.
template <class List, class Predicate>
void EraseIf(List& list, Predicate predicate) {
  for (auto it = list.begin(); it != list.end();) it = predicate(*it) ? list.erase(it) : std::next(it);
}

template <class List, class Value>
void Erase(List& list, const Value& value) {
  EraseIf(list, [&](const Value& element) { return element == value; });
}

}  // namespace

CListenerQueues::CListenerRecord* CListenerQueues::Find(ListenerKey key) {
  auto entry = m_listeners.find(key);
  return entry != m_listeners.end() ? &entry->second : nullptr;
}

bool CListenerQueues::IsActive(const CListenerRecord* record) const {
  return std::find(m_active.begin(), m_active.end(), record) != m_active.end();
}

// A key that already has a record gets it emptied and enabled, and stands in the active list once.
void CListenerQueues::AddListener(ListenerKey key) {
  CListenerRecord& record = m_listeners[key];
  record.queue.clear();
  record.subscriptions.clear();
  if (!IsActive(&record)) m_active.push_back(&record);
}

void CListenerQueues::EnableListener(ListenerKey key, bool enable) {
  CListenerRecord* record = Find(key);
  if (record == nullptr) return;
  bool active = IsActive(record);
  if (enable && !active) m_active.push_back(record);
  if (!enable && active) Erase(m_active, record);
}

void CListenerQueues::RemoveListener(ListenerKey key) {
  CListenerRecord* record = Find(key);
  if (record == nullptr) return;
  Erase(m_active, record);
  m_listeners.erase(key);
}

bool CListenerQueues::Subscribe(ListenerKey key, Long logicId) {
  CListenerRecord* record = Find(key);
  if (record == nullptr) return false;
  auto& subscriptions = record->subscriptions;
  if (std::find(subscriptions.begin(), subscriptions.end(), logicId) == subscriptions.end()) {
    subscriptions.push_back(logicId);
  }
  return true;
}

void CListenerQueues::Unsubscribe(ListenerKey key, Long logicId) {
  if (CListenerRecord* record = Find(key)) Erase(record->subscriptions, logicId);
}

void CListenerQueues::Clear() {
  m_active.clear();
  m_listeners.clear();
  m_frame.clear();
}

void CListenerQueues::QueueFrameEvent(const LogicEvent& event) {
  auto later = std::find_if(m_frame.begin(), m_frame.end(), [&](const LogicEvent& queued) { return event.IsEarlier(queued); });
  m_frame.insert(later, event);
}

void CListenerQueues::Dispatch() {
  for (const LogicEvent& event : m_frame) {
    for (CListenerRecord* record : m_active) Deliver(*record, event);
  }
}

CListenerQueues::EventList::iterator CListenerQueues::NewestOf(EventList& queue, Long logicId) {
  return std::find_if(queue.begin(), queue.end(), [&](const LogicEvent& queued) { return queued.eventID == logicId; });
}

// Presses merge: a key-down while one is pending changes nothing, and a key-up turns the pending
// press into its end.
void CListenerQueues::Deliver(CListenerRecord& record, const LogicEvent& event) {
  auto& subscriptions = record.subscriptions;
  if (std::find(subscriptions.begin(), subscriptions.end(), event.eventID) == subscriptions.end()) return;
  EventList& queue = record.queue;
  if (event.state == eStateNone) {
    queue.push_front(event);
    return;
  }
  auto newest = NewestOf(queue, event.eventID);
  if (event.state == eStateEndPress) {
    if (newest == queue.end()) return;
    if (newest->state == eStateStartPress) {
      newest->state = eStateReleased;
    } else if (newest->state == eStatePressed) {
      newest->state = eStateEndPress;
    } else {
      return;
    }
    newest->value = static_cast<Long>(event.timeStamp - newest->timeStamp);
    newest->timeStamp = event.timeStamp;
    return;
  }
  if (event.state == eStateStartPress) {
    if (newest == queue.end() || newest->state == eStateEndPress || newest->state == eStateReleased) {
      queue.push_front(event);
    }
  }
}

bool CListenerQueues::PopEvent(ListenerKey key, ULong timeMs, LogicEvent& out) {
  CListenerRecord* record = Find(key);
  if (record == nullptr || record->queue.empty()) return false;
  EventList& queue = record->queue;
  const LogicEvent& oldest = queue.back();
  if (oldest.timeStamp > timeMs || oldest.visited) {
    for (LogicEvent& queued : queue) queued.visited = false;
    return false;
  }
  out = oldest;
  queue.pop_back();
  if (out.state == eStateStartPress || out.state == eStatePressed) {
    LogicEvent held = out;
    if (out.type == eTypeDigital) out.value = static_cast<Long>(timeMs - held.timeStamp);
    RequeueHeld(queue, held, timeMs);
  }
  return true;
}

// The held key goes back as Pressed, stamped with the pass's time, among the events in time
// order: before (newer than) the first one not later than timeMs, else at the back, so that
// events still to come are not returned ahead of it.
void CListenerQueues::RequeueHeld(EventList& queue, const LogicEvent& popped, ULong timeMs) {
  LogicEvent held = popped;
  held.state = eStatePressed;
  held.timeStamp = timeMs;
  held.visited = true;
  auto due = std::find_if(queue.begin(), queue.end(), [&](const LogicEvent& queued) { return queued.timeStamp <= timeMs; });
  queue.insert(due, held);
}

void CListenerQueues::EndPresses() {
  for (auto& [key, record] : m_listeners) {
    EraseIf(record.queue, [](const LogicEvent& queued) { return queued.type == eTypeAnalogic; });
    for (LogicEvent& queued : record.queue) {
      if (IsPressState(queued.state)) queued.state = eStateEndPress;
    }
  }
}

}  // namespace Varnoth::Tactor
