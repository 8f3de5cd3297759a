#include "Kelm/BaseResource.h"

#include "Kelm/BaseResourceSystem.h"
#include "ConfigSystem.h"
#include "Kernel.h"

namespace Varnoth::Kelm {

namespace {

const Long* FrameCounter() {
  return &Core::CKernel::GetInstance().GetConfigSystem()->GetProperty("Kelm.iFrameCount").GetValue<Long>();
}

}  // namespace

CBaseResource::CBaseResource(const char* name, CBaseResourceSystem* owner)
    : m_name(name != nullptr ? name : ""), m_frameCount(FrameCounter()), m_owner(owner) {
  CreateSlots();
}

CBaseResource::CBaseResource(const CBaseResource& other)
    : CObject(other),
      m_name(other.m_name),
      m_priority(other.m_priority),
      m_lockCount(other.m_lockCount),
      m_lastAccessFrame(other.m_lastAccessFrame),
      m_frameCount(other.m_frameCount),
      m_loaded(other.m_loaded),
      m_owner(other.m_owner),
      m_heapPosition(other.m_heapPosition) {
  // A copy is a notifier of its own: its slots come out with the same ids.
  CreateSlots();
}

CBaseResource& CBaseResource::operator=(const CBaseResource& other) {
  CObject::operator=(other);
  m_name = other.m_name;
  m_priority = other.m_priority;
  m_lockCount = other.m_lockCount;
  m_lastAccessFrame = other.m_lastAccessFrame;
  m_frameCount = other.m_frameCount;
  m_loaded = other.m_loaded;
  m_owner = other.m_owner;
  m_heapPosition = other.m_heapPosition;
  return *this;
}

CBaseResource::~CBaseResource() = default;

void CBaseResource::CreateSlots() {
  m_preLoadSlot = CreateNotifySlot("PreLoad");
  m_postLoadSlot = CreateNotifySlot("PostLoad");
  m_preUnloadSlot = CreateNotifySlot("PreUnload");
  m_postUnloadSlot = CreateNotifySlot("PostUnload");
}

void CBaseResource::Load() {
  if (m_owner == nullptr) return;
  // Taken before the load, so that the eviction this load may start sees the resource as just used.
  m_lastAccessFrame = static_cast<ULong>(*m_frameCount);
  if (m_loaded) return;
  NotifyListeners(m_preLoadSlot, nullptr);
  // A failed load counts no memory; listeners of "PostLoad" read IsLoaded for the outcome.
  if (DoLoad()) {
    m_loaded = true;
    m_owner->OnLoadResource(this);
  }
  NotifyListeners(m_postLoadSlot, nullptr);
}

void CBaseResource::Unload() {
  if (m_owner == nullptr || !m_loaded || m_lockCount != 0) return;
  NotifyListeners(m_preUnloadSlot, nullptr);
  DoUnload();
  m_loaded = false;
  m_owner->OnUnloadResource(this);
  NotifyListeners(m_postUnloadSlot, nullptr);
}

void CBaseResource::Unlock() {
  // An unpaired Unlock must not wrap the count and lock the resource for good.
  if (m_lockCount > 0) --m_lockCount;
}

bool CBaseResource::MorePrioritaryThan(CBaseResource& other) {
  if (GetLockCount() > 0) return false;
  if (other.GetLockCount() > 0) return true;
  if (!IsLoaded()) return false;
  if (!other.IsLoaded()) return true;
  if (GetPriority() != other.GetPriority()) return GetPriority() > other.GetPriority();
  if (GetLastAccessFrame() != other.GetLastAccessFrame()) return GetLastAccessFrame() < other.GetLastAccessFrame();
  return GetSize() < other.GetSize();
}

}  // namespace Varnoth::Kelm
