#pragma once
// What a CBaseGrob keeps, shared by the files that implement it.
#include "EventTable.h"
#include "MessageTable.h"
#include "PropertyTable.h"
#include "Voxadel/BaseGrob.h"

namespace Varnoth::Voxadel {

struct CBaseGrob::State {
  ULong instanceID = 0;
  CPropertyTable properties;
  CMessageTable messages;
  CEventTable events;
  IGrobContainer* parent = nullptr;  // the container holds the reference, not the child
  bool initialised = false;
  bool dying = false;
  ULong setPropSlot = 0;
  ULong remPropSlot = 0;
  ULong destroySlot = 0;
  ULong parentSlot = 0;
};

// Holds a reference on the grob while outside code runs from one of its operations, so that a
// handler that releases the grob's last other reference cannot destroy it under the operation.
class CBaseGrob::CKeepAlive {
public:
  explicit CKeepAlive(CBaseGrob& grob) : m_grob(grob), m_held(grob.GetRefCount() > 0 && !grob.m_state->dying) {
    if (m_held) m_grob.AddReference();
  }
  ~CKeepAlive() {
    if (m_held) m_grob.Release();
  }
  CKeepAlive(const CKeepAlive&) = delete;
  CKeepAlive& operator=(const CKeepAlive&) = delete;

private:
  CBaseGrob& m_grob;
  bool m_held;
};

}  // namespace Varnoth::Voxadel
