/*
 * Keeps two lists in step: registrations, which own the processors, and entries, one per listed
 * message, sorted in running order. An id ties an entry to its registration. Matching hands out
 * copies carrying that id, so the table may change while they are run, and IsRegistered tells
 * whether a copy's registration still stands.
 */
#include "MessageTable.h"

#include <algorithm>

namespace Varnoth::Voxadel {

bool CMessageTable::Contains(IBehaviorProcessor* processor) const {
  return std::any_of(m_registrations.begin(), m_registrations.end(),
                     [&](const Registration& r) { return r.processor.Get() == processor; });
}

bool CMessageTable::Add(IBehaviorProcessor* processor) {
  if (Contains(processor)) return false;
  // Ids are not reused, even after TakeAll, so a processor removed and added again does not match
  // calls gathered before.
  ULong id = m_nextRegistration++;
  // Read every message first: an error while reading them leaves the table as it was.
  std::vector<Entry> listed;
  ULong count = processor->GetNumMessages();
  for (ULong index = 0; index < count; ++index) {
    std::string name, component;
    ULong messageID = 0, priority = 0;
    processor->GetMessageInfo(index, name, messageID, component, priority);
    listed.push_back(Entry{FastString(name.c_str()), priority, id, index, processor});
  }
  m_registrations.push_back(Registration{processor, id});
  for (const Entry& entry : listed) {
    // upper_bound places an entry after its equals, so one processor's messages of equal priority
    // stay in index order. With priorities 10 and 20 from registration 1, a 10 from registration 2
    // lands between them.
    auto after = std::upper_bound(m_entries.begin(), m_entries.end(), entry, [](const Entry& a, const Entry& b) {
      return a.priority != b.priority ? a.priority < b.priority : a.registration < b.registration;
    });
    m_entries.insert(after, entry);
  }
  return true;
}

bool CMessageTable::Remove(IBehaviorProcessor* processor, bool& wasInitialised) {
  auto found = std::find_if(m_registrations.begin(), m_registrations.end(),
                            [&](const Registration& r) { return r.processor.Get() == processor; });
  if (found == m_registrations.end()) return false;
  wasInitialised = found->initialised;
  // Copied out because erasing the registration invalidates `found`.
  ULong id = found->id;
  std::erase_if(m_entries, [&](const Entry& e) { return e.registration == id; });
  m_registrations.erase(found);
  return true;
}

std::vector<AutoPtr<IBehaviorProcessor>> CMessageTable::TakeAll(std::vector<bool>& initialised) {
  std::vector<AutoPtr<IBehaviorProcessor>> all;
  for (const Registration& r : m_registrations) {
    all.push_back(r.processor);
    // Appended, so the flags line up with the returned processors only if the caller passes an
    // empty vector.
    initialised.push_back(r.initialised);
  }
  m_registrations.clear();
  m_entries.clear();
  return all;
}

bool CMessageTable::Exists(const char* message) const {
  FastString key(message);
  return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.key == key; });
}

std::vector<CMessageTable::Call> CMessageTable::Matching(const char* message) const {
  FastString key(message);
  std::vector<Call> calls;
  for (const Entry& entry : m_entries) {
    if (entry.key == key) calls.push_back(Call{entry.processor, entry.index, entry.registration});
  }
  return calls;
}

bool CMessageTable::IsRegistered(ULong registration) const {
  return std::any_of(m_registrations.begin(), m_registrations.end(),
                     [&](const Registration& r) { return r.id == registration; });
}

AutoPtr<IBehaviorProcessor> CMessageTable::TakeUninitialised() {
  for (Registration& r : m_registrations) {
    if (r.initialised) continue;
    // Marked before it is handed out, so repeated calls move on to the next processor and come to
    // an end.
    r.initialised = true;
    return r.processor;
  }
  return {};
}

// Also false for a processor that is not registered.
bool CMessageTable::MarkInitialised(IBehaviorProcessor* processor) {
  for (Registration& r : m_registrations) {
    if (r.processor.Get() != processor) continue;
    if (r.initialised) return false;
    r.initialised = true;
    return true;
  }
  return false;
}

}  // namespace Varnoth::Voxadel
