#pragma once
// Notifications: a notifier owns named slots, listeners connect to a slot with a priority, and
// the notifier calls them in priority order with a payload record.
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "BaseObject.h"
#include "SerializationManager.h"

namespace Varnoth {

// The key of a slot name: its first eight characters as two words, zero past the name's end.
// Names that agree in their first eight characters are one slot.
struct FastString {
  constexpr FastString(const char* name) : words{Pack(name, 0), Pack(name, 4)} {}  // NOLINT: from names
  constexpr bool operator==(const FastString& other) const {
    return words[0] == other.words[0] && words[1] == other.words[1];
  }

  ULong words[2];

private:
  // Reads at most the four bytes from `start`, never past the name's terminating zero.
  static constexpr ULong Pack(const char* name, int start) {
    ULong word = 0;
    for (int i = 0; i < start; ++i) {
      if (name[i] == '\0') return 0;
    }
    for (int i = 0; i < 4 && name[start + i] != '\0'; ++i) {
      word |= static_cast<ULong>(static_cast<unsigned char>(name[start + i])) << (8 * i);
    }
    return word;
  }
};

namespace Core {

// The base of every payload record: the first field tells the payload's type.
struct CNotificationInfo {
  ULong m_uiCID = 0;
};

// Hands out payload class ids, one counter for the whole process, in the order libraries load.
class CNotificationCIDDispatcher {
public:
  static ULong GetCID();
  static ULong m_uiNextCID;
};

class INotifyListener;

class INotifier : public ICommon {
public:
  static constexpr Long iid = 914063;
  enum ListenerPriority : std::uint32_t { eDefaultPriority = 500 };

  virtual ULong GetNumSlots() = 0;
  virtual const char* GetSlotName(ULong slot) = 0;
  virtual bool ExistSlot(const char* name, ULong& slot) = 0;
  virtual ULong AddListener(ULong slot, INotifyListener* listener, ListenerPriority priority) = 0;
  virtual ULong AddListener(const char* slotName, INotifyListener* listener, ListenerPriority priority) = 0;
  virtual bool IsConnected(ULong slot, INotifyListener* listener, ULong& handle) = 0;
  virtual bool IsConnected(const char* slotName, INotifyListener* listener, ULong& handle) = 0;
  virtual void RemoveListener(ULong handle) = 0;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;

protected:
  ~INotifier() = default;
};

class INotifyListener : public ICommon {
public:
  static constexpr Long iid = 343049;
  // 1 stops the walk of the slot for this notification.
  enum ListenerRetInfo : std::int32_t { eContinue = 0, eStop = 1 };

  virtual void OnConnect(INotifier* notifier) = 0;
  virtual ListenerRetInfo Notify(const FastString& key, INotifier* notifier, CNotificationInfo* info) = 0;
  virtual void OnDisconnect(INotifier* notifier) = 0;

protected:
  ~INotifyListener() = default;
};

class CBaseNotifyListener;

class IBaseNotifyListener : public ICommon {
public:
  static constexpr Long iid = 280793;
  virtual CBaseNotifyListener& GetBaseNotifyListener() = 0;

protected:
  ~IBaseNotifyListener() = default;
};

class CBaseNotifier;

// The base of every listener. Destroying it leaves every notifier it is connected to. It is
// serializable, with nothing of its own to save.
class CBaseNotifyListener : public CObject<CBaseSerializable, INotifyListener, IBaseNotifyListener> {
public:
  CBaseNotifyListener() = default;
  CBaseNotifyListener(const CBaseNotifyListener&);
  CBaseNotifyListener& operator=(const CBaseNotifyListener&);
  ~CBaseNotifyListener() override;

  void OnConnect(INotifier*) override {}
  ListenerRetInfo Notify(const FastString&, INotifier*, CNotificationInfo*) override { return eContinue; }
  void OnDisconnect(INotifier*) override {}
  CBaseNotifyListener& GetBaseNotifyListener() override { return *this; }

private:
  friend class CBaseNotifier;
  // One entry per connection held: a listener may hold several on one notifier.
  std::unordered_multimap<INotifier*, ULong> m_connections;
};

// The base of every notifier; slot 0 is always "Destroy".
class CBaseNotifier : public CObject<CBaseNotifyListener, INotifier> {
public:
  CBaseNotifier();
  CBaseNotifier(const CBaseNotifier&);
  CBaseNotifier& operator=(const CBaseNotifier&);
  ~CBaseNotifier() override;
  const char* GetName() override { return "BaseNotifier"; }

  ULong GetNumSlots() override { return static_cast<ULong>(m_slots.size()); }
  const char* GetSlotName(ULong slot) override;
  bool ExistSlot(const char* name, ULong& slot) override;
  ULong AddListener(ULong slot, INotifyListener* listener, ListenerPriority priority) override;
  ULong AddListener(const char* slotName, INotifyListener* listener, ListenerPriority priority) override;
  bool IsConnected(ULong slot, INotifyListener* listener, ULong& handle) override;
  bool IsConnected(const char* slotName, INotifyListener* listener, ULong& handle) override;
  void RemoveListener(ULong handle) override;
  void Lock() override;
  void Unlock() override;

  // Only the version of this part is saved: slots and connections never are.
  void Serialize(CSerializationManager& manager, void* userData) override;
  void Unserialize(CSerializationManager& manager, unsigned char version, void* userData) override;

  ULong CreateNotifySlot(const char* name);
  void NotifyListeners(ULong slot, CNotificationInfo* info);

private:
  struct Entry {
    ULong priority;
    ULong count;
    INotifyListener* listener;
    ULong serial;          // tells apart a re-added listener from its removed entry
    bool removed = false;  // removed during a walk; erased when the last walk ends
  };
  struct CallOrder {
    bool operator()(const Entry* a, const Entry* b) const;
  };
  class CListenerSet : public CBaseObject {
  public:
    ~CListenerSet() override;
    const char* GetName() override { return "ListenerSet"; }
    std::set<Entry*, CallOrder> entries;
  };
  struct Slot {
    std::string name;
    FastString key;
    AutoPtr<CListenerSet> listeners;
    std::unordered_map<INotifyListener*, ULong> handles;
  };
  struct Connection {
    ULong slot;
    Entry* entry;
  };
  class WalkGuard;

  Slot& SlotAt(ULong slot);
  void Disconnect(ULong handle, const Connection& connection);
  void ForgetConnection(ULong handle, const Connection& connection);
  void EraseRemovedEntries();

  std::vector<Slot> m_slots;
  ULong m_nextHandle = 0;
  ULong m_nextSerial = 0;
  std::unordered_map<ULong, Connection> m_handles;
  ULong m_destroySlot = 0;
  Long m_walkDepth = 0;
  bool m_destroying = false;
};

}  // namespace Core
}  // namespace Varnoth
