#pragma once
// A list of listeners that holds no reference on them and may change while it delivers: a listener
// removed during a delivery is not called afterwards in it (whoever removed it may have released
// it), and one added during a delivery waits for the next one. The same listener may be listed
// twice; a removal takes its first entry.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace Mirevo {

template <typename Listener>
class CListenerList {
public:
  CListenerList() = default;
  // A copy holds the other's listeners, not its delivery.
  CListenerList(const CListenerList& other) : m_entries(other.Listeners()) {}
  CListenerList& operator=(const CListenerList& other) {
    if (this == &other) return *this;
    const std::vector<Listener*> listeners = other.Listeners();
    Clear();
    m_entries.insert(m_entries.end(), listeners.begin(), listeners.end());
    return *this;
  }

  // A null listener is not listed.
  void Add(Listener* listener) {
    if (listener != nullptr) m_entries.push_back(listener);
  }
  // False when the listener is not listed.
  bool Remove(Listener* listener) {
    if (listener == nullptr) return false;
    const auto found = std::find(m_entries.begin(), m_entries.end(), listener);
    if (found == m_entries.end()) return false;
    Drop(found);
    return true;
  }
  void Clear() {
    if (m_deliveries > 0) {
      std::fill(m_entries.begin(), m_entries.end(), nullptr);
    } else {
      m_entries.clear();
    }
  }

  std::size_t Count() const {
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), IsListed));
  }
  std::vector<Listener*> Listeners() const {
    std::vector<Listener*> listeners;
    std::copy_if(m_entries.begin(), m_entries.end(), std::back_inserter(listeners), IsListed);
    return listeners;
  }

  // `call` (listener&) for each listener listed when the delivery starts and still listed, the
  // first added first.
  template <typename Call>
  void DeliverFirstToLast(Call call) {
    CDelivery delivery(*this);
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (Listener* listener = m_entries[i]) call(*listener);
    }
  }
  // The same, the last added first.
  template <typename Call>
  void DeliverLastToFirst(Call call) {
    CDelivery delivery(*this);
    for (std::size_t i = m_entries.size(); i-- > 0;) {
      if (Listener* listener = m_entries[i]) call(*listener);
    }
  }

private:
  // While a delivery runs the entries keep their places, so that its walk stays on them: a removed
  // entry is emptied, and the empty ones go when the outermost delivery ends.
  class CDelivery {
  public:
    explicit CDelivery(CListenerList& list) : m_list(list) { ++m_list.m_deliveries; }
    ~CDelivery() {
      if (--m_list.m_deliveries == 0) std::erase(m_list.m_entries, nullptr);
    }
    CDelivery(const CDelivery&) = delete;
    CDelivery& operator=(const CDelivery&) = delete;

  private:
    CListenerList& m_list;
  };

  static bool IsListed(Listener* entry) { return entry != nullptr; }
  void Drop(typename std::vector<Listener*>::iterator entry) {
    if (m_deliveries > 0) {
      *entry = nullptr;
    } else {
      m_entries.erase(entry);
    }
  }

  std::vector<Listener*> m_entries;  // null: removed during a delivery
  int m_deliveries = 0;
};

}  // namespace Mirevo
