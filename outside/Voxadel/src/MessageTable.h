#pragma once
// A grob's behaviour processors and the messages they list, in the order a message runs them:
// ascending priority, ties in the order the processors were added.
#include <string>
#include <vector>

#include "Notifier.h"
#include "Voxadel/IBehaviorProcessor.h"

namespace Varnoth::Voxadel {

class CMessageTable {
public:
  // One message of one processor, ready to run.
  struct Call {
    AutoPtr<IBehaviorProcessor> processor;
    ULong index;
    ULong registration;
  };

  bool Contains(IBehaviorProcessor* processor) const;
  // Reads the processor's messages; false when it is already registered.
  bool Add(IBehaviorProcessor* processor);
  // False when it was not registered; `wasInitialised` tells whether it had its Init.
  bool Remove(IBehaviorProcessor* processor, bool& wasInitialised);
  // Every processor, in the order added; emptied.
  std::vector<AutoPtr<IBehaviorProcessor>> TakeAll(std::vector<bool>& initialised);

  bool Exists(const char* message) const;
  std::vector<Call> Matching(const char* message) const;
  bool IsRegistered(ULong registration) const;

  // The first processor still waiting for its Init, marked as done; null when none waits.
  AutoPtr<IBehaviorProcessor> TakeUninitialised();
  // Marks one processor's Init as done; false when it had it already.
  bool MarkInitialised(IBehaviorProcessor* processor);

private:
  struct Registration {
    AutoPtr<IBehaviorProcessor> processor;
    ULong id;
    bool initialised = false;
  };
  struct Entry {
    FastString key;
    ULong priority;
    ULong registration;
    ULong index;
    IBehaviorProcessor* processor;
  };

  std::vector<Registration> m_registrations;
  // Sorted by priority, then registration.
  std::vector<Entry> m_entries;
  ULong m_nextRegistration = 1;
};

}  // namespace Varnoth::Voxadel
