/*
 * Connects listeners to the named slots of a notifier and calls them by priority. AddListener
 * records a connection on both sides: the notifier maps handles to entries, and the listener keeps
 * pairs of notifier and handle, so whichever side dies first can end it. NotifyListeners walks a
 * slot's entries, and a callback may stop the walk or change connections meanwhile. Entries
 * disconnected during a walk are only marked and are freed when the outermost walk ends.
 */
#include "Notifier.h"

#include "ErrorHandler.h"

namespace Varnoth::Core {

namespace {

constexpr ULong kNoSlot = 0xFFFFFFFF;


CBaseNotifyListener& BaseOf(INotifyListener* listener) {
  auto* base = static_cast<IBaseNotifyListener*>(listener->GetInterface(IBaseNotifyListener::iid));
  return base->GetBaseNotifyListener();
}

}  // namespace

ULong CNotificationCIDDispatcher::m_uiNextCID = 1;

ULong CNotificationCIDDispatcher::GetCID() { return m_uiNextCID++; }

// ---- listeners ----

// A copy is a new listener: it holds no connections.
CBaseNotifyListener::CBaseNotifyListener(const CBaseNotifyListener& other) : CObject(other) {}

CBaseNotifyListener& CBaseNotifyListener::operator=(const CBaseNotifyListener&) { return *this; }

CBaseNotifyListener::~CBaseNotifyListener() {
  while (!m_connections.empty()) {
    auto connection = m_connections.begin();
    INotifier* notifier = connection->first;
    ULong handle = connection->second;
    try {
      // For a connection counted twice the first call only lowers the count and the pair stays in
      // m_connections; the loop then calls again until the count is used up.
      notifier->RemoveListener(handle);
    } catch (const CException&) {
      // The notifier no longer knows the connection; forget it here too.
      auto stale = m_connections.begin();
      // An error from OnDisconnect arrives after ForgetConnection has erased the pair, so the
      // first element may now be another connection; both parts are compared before erasing.
      if (stale != m_connections.end() && stale->first == notifier && stale->second == handle) m_connections.erase(stale);
    }
  }
}

// ---- notifiers ----

bool CBaseNotifier::CallOrder::operator()(const Entry* a, const Entry* b) const {
  if (a->priority != b->priority) return a->priority > b->priority;
  if (a->listener != b->listener) return a->listener > b->listener;
  // A listener removed and added again during a walk has two entries with equal priority and
  // address; the serial keeps the set from taking the new one for a duplicate.
  return a->serial < b->serial;
}

CBaseNotifier::CListenerSet::~CListenerSet() {
  for (Entry* entry : entries) delete entry;
}

// Keeps the notifier alive and its entries in place while listeners are being called, however
// the walk ends.
class CBaseNotifier::WalkGuard {
public:
  // With a count of zero, as in a destructor run by the last Release, taking and dropping a
  // reference would start the destruction a second time.
  explicit WalkGuard(CBaseNotifier& notifier) : m_notifier(notifier), m_held(notifier.GetRefCount() > 0) {
    if (m_held) m_notifier.AddReference();
    ++m_notifier.m_walkDepth;
  }
  ~WalkGuard() {
    if (--m_notifier.m_walkDepth == 0) m_notifier.EraseRemovedEntries();
    if (m_held) m_notifier.Release();  // may destroy the notifier: nothing may follow
  }

private:
  CBaseNotifier& m_notifier;
  bool m_held;
};

CBaseNotifier::CBaseNotifier() { m_destroySlot = CreateNotifySlot("Destroy"); }

// A copy is a new notifier: only the slot "Destroy", no connections.
CBaseNotifier::CBaseNotifier(const CBaseNotifier& other) : CObject(other) { m_destroySlot = CreateNotifySlot("Destroy"); }

CBaseNotifier& CBaseNotifier::operator=(const CBaseNotifier&) { return *this; }

CBaseNotifier::~CBaseNotifier() {
  // Nothing may leave a destructor: a listener's error ends its part of the "Destroy" walk.
  try {
    NotifyListeners(m_destroySlot, nullptr);
  } catch (const CException&) {
  }
  // From here RemoveListener disconnects whatever the count is; during the "Destroy" walk above,
  // counts still applied.
  m_destroying = true;
  // The handles are copied first because each removal erases from m_handles. A handle that a
  // callback has already removed raises an error, which is swallowed below.
  std::vector<ULong> handles;
  for (const auto& entry : m_handles) handles.push_back(entry.first);
  for (ULong handle : handles) {
    try {
      RemoveListener(handle);
    } catch (const CException&) {
    }
  }
}

CBaseNotifier::Slot& CBaseNotifier::SlotAt(ULong slot) {
  if (slot >= m_slots.size()) Raise(Format("Slot %u not found in notifier %s", static_cast<unsigned>(slot), GetName()));
  return m_slots[slot];
}

// A repeated name returns the index it already has. Slots are only appended, so an index stays
// valid: "Destroy", made in the constructor, is 0.
ULong CBaseNotifier::CreateNotifySlot(const char* name) {
  ULong existing = kNoSlot;
  if (ExistSlot(name, existing)) return existing;
  AutoPtr<CListenerSet> listeners(new CListenerSet);
  // The new set starts with one reference and the pointer has added its own; dropping the first
  // leaves the automatic pointers as the only owners.
  listeners->Release();
  m_slots.push_back(Slot{name, FastString(name), listeners, {}});
  return static_cast<ULong>(m_slots.size() - 1);
}

const char* CBaseNotifier::GetSlotName(ULong slot) { return SlotAt(slot).name.c_str(); }

bool CBaseNotifier::ExistSlot(const char* name, ULong& slot) {
  FastString key(name);
  for (std::size_t i = 0; i < m_slots.size(); ++i) {
    if (m_slots[i].key == key) {
      slot = static_cast<ULong>(i);
      return true;
    }
  }
  slot = kNoSlot;
  return false;
}

// The first call for a slot and listener creates an entry with count 1 and runs OnConnect; a
// repeat returns the same handle, raises the count to 2 and does not run OnConnect.
ULong CBaseNotifier::AddListener(ULong slotId, INotifyListener* listener, ListenerPriority priority) {
  Slot& slot = SlotAt(slotId);
  auto known = slot.handles.find(listener);
  if (known != slot.handles.end()) {
    Entry* entry = m_handles.at(known->second).entry;
    // A refused connection must not count: check before counting.
    if (entry->priority != static_cast<ULong>(priority)) {
      Raise(Format("Priority conflict. Listener already connected to slot \"%s\" with handle %d in notifier %s and priority %d",
                   slot.name.c_str(), static_cast<int>(known->second), GetName(), static_cast<int>(entry->priority)));
    }
    ++entry->count;
    return known->second;
  }
  auto* entry = new Entry{static_cast<ULong>(priority), 1, listener, m_nextSerial++};
  slot.listeners->entries.insert(entry);
  ULong handle = m_nextHandle++;
  m_handles[handle] = Connection{slotId, entry};
  slot.handles[listener] = handle;
  INotifier* self = this;
  BaseOf(listener).m_connections.emplace(self, handle);
  // Called last, so that a listener that calls back finds the connection complete on both sides.
  listener->OnConnect(self);
  return handle;
}

ULong CBaseNotifier::AddListener(const char* slotName, INotifyListener* listener, ListenerPriority priority) {
  ULong slot = kNoSlot;
  if (!ExistSlot(slotName, slot)) Raise(Format("Can't AddListener()\nSlot \"%s\" not found in notifier %s", slotName, GetName()));
  return AddListener(slot, listener, priority);
}

bool CBaseNotifier::IsConnected(ULong slotId, INotifyListener* listener, ULong& handle) {
  Slot& slot = SlotAt(slotId);
  auto known = slot.handles.find(listener);
  handle = known != slot.handles.end() ? known->second : kNoSlot;
  return known != slot.handles.end();
}

bool CBaseNotifier::IsConnected(const char* slotName, INotifyListener* listener, ULong& handle) {
  ULong slot = kNoSlot;
  if (!ExistSlot(slotName, slot)) Raise(Format("Slot \"%s\" not found in notifier %s", slotName, GetName()));
  return IsConnected(slot, listener, handle);
}

void CBaseNotifier::RemoveListener(ULong handle) {
  auto found = m_handles.find(handle);
  if (found == m_handles.end()) Raise(Format("Invalid handle passed to RemoveListener(): %d", static_cast<int>(handle)));
  Connection connection = found->second;
  // After two AddListener calls the first removal takes the count from 2 to 1 and the connection
  // stays; the second reaches 0 and disconnects.
  if (--connection.entry->count > 0 && !m_destroying) return;
  Disconnect(handle, connection);
}

void CBaseNotifier::Disconnect(ULong handle, const Connection& connection) {
  INotifier* self = this;
  // The connection ends even when the listener raises an error, so that neither side keeps a
  // pointer to the other; the error then goes on to the caller.
  try {
    connection.entry->listener->OnDisconnect(self);
  } catch (...) {
    ForgetConnection(handle, connection);
    throw;
  }
  ForgetConnection(handle, connection);
}

void CBaseNotifier::ForgetConnection(ULong handle, const Connection& connection) {
  Slot& slot = m_slots[connection.slot];
  Entry* entry = connection.entry;
  // Read now, since the entry may be deleted before the listener's side is cleaned up.
  INotifyListener* listener = entry->listener;
  INotifier* self = this;
  slot.handles.erase(listener);
  if (m_walkDepth > 0) {
    entry->removed = true;  // a walk may stand on it: erased when the last walk ends
  } else {
    slot.listeners->entries.erase(entry);
    delete entry;
  }
  m_handles.erase(handle);
  auto& connections = BaseOf(listener).m_connections;
  auto range = connections.equal_range(self);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second == handle) {
      connections.erase(it);
      break;
    }
  }
}

void CBaseNotifier::EraseRemovedEntries() {
  for (Slot& slot : m_slots) {
    auto& entries = slot.listeners->entries;
    for (auto it = entries.begin(); it != entries.end();) {
      if (!(*it)->removed) {
        ++it;
        continue;
      }
      delete *it;
      it = entries.erase(it);
    }
  }
}

void CBaseNotifier::NotifyListeners(ULong slotId, CNotificationInfo* info) {
  WalkGuard guard(*this);
  Slot& slot = SlotAt(slotId);
  // The pointer and the key are copied because a callback that creates a slot may reallocate
  // m_slots and leave the reference dangling.
  AutoPtr<CListenerSet> listeners = slot.listeners;
  FastString key = slot.key;
  INotifier* self = this;
  // A listener added by a callback is still called in this walk if it sorts after the current one.
  for (Entry* entry : listeners->entries) {
    if (entry->removed) continue;
    if (entry->listener->Notify(key, self, info) == INotifyListener::eStop) break;
  }
}

void CBaseNotifier::Serialize(CSerializationManager& manager, void* userData) {
  // Only a version byte is written; slots and connections are not stored.
  manager.Serialize(static_cast<unsigned char>(0), "parent_version", userData);
}

void CBaseNotifier::Unserialize(CSerializationManager& manager, unsigned char, void* userData) {
  if (manager.GetState() == CSerializationManager::eStateEmpty) return;
  unsigned char parentVersion = 0;
  manager.Unserialize(parentVersion, "parent_version", userData);
}

void CBaseNotifier::Lock() { Raise("Not implemented"); }

void CBaseNotifier::Unlock() { Raise("Not implemented"); }

}  // namespace Varnoth::Core
