/*
 * Holds the process's window classes and window records, and gives each new window its handle.
 * Every method takes the one mutex for its own lookup or change, so threads can share the
 * registry. Find, FindByNativeId and First return pointers into the stored records, which are then
 * used outside the lock and end with Remove; FindClass and QueueOf hand out copies instead. A
 * class stays registered as long as a window names it.
 */
#include "WindowRegistry.h"

namespace Varnoth::Platform::Detail {

namespace {

// Handles step in sixteens from an arbitrary base, so that none is a small integer or looks like
// another window's by accident.
constexpr std::uintptr_t kHandleBase = 0x57D0000;
constexpr std::uintptr_t kHandleStep = 16;

// The map is keyed by the handle's numeric value.
std::uintptr_t KeyOf(WindowHandle window) { return reinterpret_cast<std::uintptr_t>(window); }

}  // namespace

bool CWindowRegistry::AddClass(const WindowClass& windowClass) {
  // A class needs a name and a procedure; its style and cursor are taken as they come.
  if (windowClass.name == nullptr || *windowClass.name == '\0' || windowClass.procedure == nullptr) return false;
  std::lock_guard lock(m_mutex);
  // A name already registered keeps its first record, and the result is false.
  return m_classes.emplace(windowClass.name, WindowClassRecord{windowClass.style, windowClass.procedure,
                                                               windowClass.cursor})
      .second;
}

bool CWindowRegistry::RemoveClass(const char* name) {
  if (name == nullptr) return false;
  std::lock_guard lock(m_mutex);
  for (const auto& [key, window] : m_windows) {
    // Refused while a window of the class exists, compared by the text of the name and not by
    // pointer.
    if (window.className == name) return false;
  }
  return m_classes.erase(name) == 1;
}

bool CWindowRegistry::FindClass(const char* name, WindowClassRecord& found) const {
  if (name == nullptr) return false;
  std::lock_guard lock(m_mutex);
  auto entry = m_classes.find(name);
  if (entry == m_classes.end()) return false;
  found = entry->second;
  return true;
}

WindowHandle CWindowRegistry::Add(WindowRecord record) {
  std::lock_guard lock(m_mutex);
  // The first window gets 0x57D0000, the next 0x57D0010, then 0x57D0020. The value only grows, so
  // closing a window does not free its handle for the next one, and a stale handle finds nothing.
  m_lastHandle = m_lastHandle == 0 ? kHandleBase : m_lastHandle + kHandleStep;
  record.handle = reinterpret_cast<WindowHandle>(m_lastHandle);
  m_windows.emplace(m_lastHandle, std::move(record));
  // Read from the counter, still under the lock, because the record has been moved from.
  return reinterpret_cast<WindowHandle>(m_lastHandle);
}

void CWindowRegistry::Remove(WindowHandle window) {
  std::lock_guard lock(m_mutex);
  m_windows.erase(KeyOf(window));
}

WindowRecord* CWindowRegistry::Find(WindowHandle window) {
  if (window == nullptr) return nullptr;
  std::lock_guard lock(m_mutex);
  auto entry = m_windows.find(KeyOf(window));
  // The lock covers the lookup alone. Do not keep this pointer across anything that may remove the
  // window.
  return entry == m_windows.end() ? nullptr : &entry->second;
}

WindowRecord* CWindowRegistry::FindByNativeId(std::uint32_t nativeId) {
  std::lock_guard lock(m_mutex);
  for (auto& [key, window] : m_windows) {
    if (window.nativeId == nativeId) return &window;
  }
  return nullptr;
}

WindowRecord* CWindowRegistry::First() {
  std::lock_guard lock(m_mutex);
  // Null while no window exists, which the pump uses to hold back the script and the drain count.
  return m_windows.empty() ? nullptr : &m_windows.begin()->second;
}

bool CWindowRegistry::HasWindowsOf(const CMessageQueue* queue) const {
  std::lock_guard lock(m_mutex);
  for (const auto& [key, window] : m_windows) {
    // Compares addresses only, so the queue itself is not touched.
    if (window.queue.get() == queue) return true;
  }
  return false;
}

std::shared_ptr<CMessageQueue> CWindowRegistry::QueueOf(WindowHandle window) const {
  std::lock_guard lock(m_mutex);
  auto entry = m_windows.find(KeyOf(window));
  // The shared pointer is copied under the lock, so the caller can go on using the queue even if
  // the window is removed meanwhile.
  return entry == m_windows.end() ? nullptr : entry->second.queue;
}

CWindowRegistry& Registry() {
  // Built on the first call, so code that runs during static initialisation can use it too.
  static CWindowRegistry registry;
  return registry;
}

}  // namespace Varnoth::Platform::Detail
