#pragma once
// A grob's events and the messages attached to them. Attachments are kept by the event's key, so
// that one made before its event is added (a behaviour adds its events in its Init) still holds.
#include <string>
#include <vector>

#include "Notifier.h"

namespace Varnoth::Voxadel {

class CEventTable {
public:
  struct Event {
    ULong id;
    std::string name;
    std::string parameterComponent;
    ULong slot;
  };
  struct Attachment {
    FastString key;
    std::string message;
    ULong target;
  };

  const Event* Find(const char* name) const;
  const Event* Find(ULong id) const;
  // In the order added.
  const std::vector<Event>& Events() const { return m_events; }
  const Event& Add(ULong id, const char* name, const char* parameterComponent, ULong slot);

  // False when the same attachment exists already.
  bool Attach(const char* event, const char* message, ULong target);
  bool Detach(const char* event, const char* message, ULong target);
  std::vector<Attachment> AttachedTo(const char* event) const;

private:
  std::vector<Event> m_events;
  std::vector<Attachment> m_attachments;
};

}  // namespace Varnoth::Voxadel
