// A grob's life: its instance id, its slots, its parent, Init and the last release.
#include "BaseGrobState.h"
#include "ErrorHandler.h"
#include "Voxadel/GrobNotifications.h"
#include "Voxadel/GrobRegistry.h"
#include "Voxadel/IGrobConnectable.h"
#include "Voxadel/IGrobContainer.h"

namespace Varnoth::Voxadel {

CBaseGrob::CBaseGrob() : m_state(std::make_unique<State>()) {
  m_state->setPropSlot = CreateNotifySlot("SetProp");
  m_state->remPropSlot = CreateNotifySlot("RemProp");
  m_state->destroySlot = CreateNotifySlot("GrobDestroy");
  m_state->parentSlot = CreateNotifySlot("SetParent");
  m_state->instanceID = GrobRegistry::Register(this);
}

CBaseGrob::~CBaseGrob() {
  // A grob that never had a counted life (one on the stack) still leaves the registry.
  if (!m_state->dying) GrobRegistry::Unregister(m_state->instanceID);
}

Long CBaseGrob::Release() {
  if (GetRefCount() == 1 && !m_state->dying) {
    // Still one reference: a listener that takes and drops one more cannot destroy the grob twice.
    m_state->dying = true;
    NotifyDestroy();
  }
  return CObject::Release();
}

void CBaseGrob::NotifyDestroy() {
  GrobRegistry::Unregister(m_state->instanceID);
  CGrobDestroyNotificationInfo info;
  info.m_uiCID = CGrobDestroyNotificationInfo::CID;
  info.m_pGrob = this;
  try {
    NotifyListeners(m_state->destroySlot, &info);
    OnGrobDestroy();
    DisconnectHostedObjects();
    ShutdownProcessors();
  } catch (const Core::CException&) {
    // The grob goes whatever a handler raised; the error was logged where it was raised.
  }
}

void CBaseGrob::Init() {
  CKeepAlive alive(*this);
  ShareMaterialLooks();
  m_state->initialised = true;
  // One at a time: an Init may add or remove processors.
  while (AutoPtr<IBehaviorProcessor> processor = m_state->messages.TakeUninitialised()) processor->Init();
}

bool CBaseGrob::IsInitialised() { return m_state->initialised; }

ULong CBaseGrob::GetInstanceID() { return m_state->instanceID; }

IGrobContainer* CBaseGrob::GetParent() { return m_state->parent; }

bool CBaseGrob::IsDescendantOf(IGrob* ancestor) {
  if (ancestor == nullptr) return false;
  for (IGrobContainer* container = m_state->parent; container != nullptr;) {
    auto* grob = static_cast<IGrob*>(container->GetInterface(IGrob::iid));
    if (grob == nullptr) return false;
    if (grob == ancestor) return true;
    container = grob->GetParent();
  }
  return false;
}

void CBaseGrob::SetParentContainer(IGrobContainer* parent) {
  CKeepAlive alive(*this);
  IGrobContainer* old = m_state->parent;
  m_state->parent = parent;
  if (old == parent) return;
  CGrobParentNotificationInfo info;
  info.m_uiCID = CGrobParentNotificationInfo::CID;
  info.m_pGrob = this;
  info.m_pOldParent = old;
  info.m_pNewParent = parent;
  NotifyListeners(m_state->parentSlot, &info);
}

std::string CBaseGrob::GetInstanceName() {
  std::string name;
  ULong handle = kNoHandle;
  if (ExistProperty("sName", &handle) && GetPropertyType(handle) == ePropertyString) GetProperty(handle, name);
  return name;
}

void CBaseGrob::SetInstanceName(const char* name) {
  ULong handle = kNoHandle;
  if (ExistProperty("sName", &handle)) {
    SetProperty(handle, name);
  } else {
    AddProperty("sName", "Instance name", name, 256, ePropertyModeDefault);
  }
}

}  // namespace Varnoth::Voxadel
