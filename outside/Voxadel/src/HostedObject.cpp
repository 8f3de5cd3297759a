/*
 * Connects a hosted object to its grob and records the handles passed to AddOwn, so that
 * RemoveProperties can undo just those.
 */
#include "HostedObject.h"

namespace Varnoth::Voxadel {

void CHostedObject::ReConnectToGrob(IGrob* grob, const char* prefix) {
  m_grob = grob;
  if (grob != nullptr) m_prefix = prefix != nullptr ? prefix : "";
}

void CHostedObject::AddProperties(const char* prefix) {
  m_prefix = prefix != nullptr ? prefix : "";
  if (m_grob != nullptr) AddOwnProperties(*m_grob);
}

ULong CHostedObject::AddOwn(ULong handle) {
  m_added.push_back(handle);
  return handle;
}

// A property already gone (removed by someone else) is skipped.
void CHostedObject::RemoveProperties(const char*) {
  std::vector<ULong> added;
  // Emptied before the removals, and even without a grob, so a later call does not go over old
  // handles.
  added.swap(m_added);
  if (m_grob == nullptr) return;
  for (ULong handle : added) {
    if (m_grob->GetPropertyName(handle) != nullptr) m_grob->RemoveProperty(handle);
  }
}

}  // namespace Varnoth::Voxadel
