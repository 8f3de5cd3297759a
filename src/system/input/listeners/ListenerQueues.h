#pragma once
// The listeners' side of the input system: one record per listener key with its queue (newest at
// the front) and its subscriptions, the list of enabled listeners, and the frame queue of the
// events one update read, oldest first.
#include <list>
#include <unordered_map>

#include "Pool.h"
#include "Tactor/ITactor.h"

namespace Varnoth::Tactor {

class CListenerQueues {
public:
  // Nodes come from block pools, so that a frame's insertions and removals stay off the heap.
  using EventList = std::list<LogicEvent, Core::CPoolAllocator<LogicEvent, 64>>;

  void AddListener(ListenerKey key);
  void EnableListener(ListenerKey key, bool enable);
  void RemoveListener(ListenerKey key);
  // False when the listener does not exist.
  bool Subscribe(ListenerKey key, Long logicId);
  void Unsubscribe(ListenerKey key, Long logicId);
  bool PopEvent(ListenerKey key, ULong timeMs, LogicEvent& out);
  void Clear();

  // The frame queue: kept in time order, equal times in arrival order.
  void QueueFrameEvent(const LogicEvent& event);
  void ClearFrame() { m_frame.clear(); }
  // Hands each event of the frame queue, oldest first, to every enabled listener.
  void Dispatch();
  // Focus lost: every listener's pending presses end and its analogic events go.
  void EndPresses();

  const EventList& FrameQueue() const { return m_frame; }

private:
  struct CListenerRecord {
    EventList queue;
    std::list<Long, Core::CPoolAllocator<Long, 32>> subscriptions;
  };

  CListenerRecord* Find(ListenerKey key);
  bool IsActive(const CListenerRecord* record) const;
  static void Deliver(CListenerRecord& record, const LogicEvent& event);
  static EventList::iterator NewestOf(EventList& queue, Long logicId);
  static void RequeueHeld(EventList& queue, const LogicEvent& popped, ULong timeMs);

  std::unordered_map<ListenerKey, CListenerRecord> m_listeners;
  std::list<CListenerRecord*, Core::CPoolAllocator<CListenerRecord*, 32>> m_active;
  EventList m_frame;
};

}  // namespace Varnoth::Tactor
