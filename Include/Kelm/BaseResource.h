#pragma once
// The base of every resource kind: loading and unloading with their notifications, the lock
// count, the priority and the last frame it was asked for, which together give the eviction order.
#include <string>

#include "Kelm/IResource.h"
#include "Notifier.h"

namespace Varnoth::Kelm {

class CBaseResourceSystem;

class CBaseResource : public CObject<Core::CBaseNotifier, IResource> {
public:
  // Reads "Kelm.iFrameCount" from now on; the owner may be null, and then Load and Unload do nothing.
  CBaseResource(const char* name, CBaseResourceSystem* owner);
  CBaseResource(const CBaseResource& other);
  CBaseResource& operator=(const CBaseResource& other);
  ~CBaseResource() override;
  const char* GetName() override { return "CBaseResource"; }

  // Supplied by each kind. DoLoad answers false when the resource cannot be loaded.
  virtual bool DoLoad() = 0;
  virtual void DoUnload() = 0;
  // True when this resource is to be unloaded before `other`.
  virtual bool MorePrioritaryThan(CBaseResource& other);

  // IResource (and the notifier's Lock and Unlock)
  bool IsLoaded() override { return m_loaded; }
  void Load() override;
  void Unload() override;
  void SetPriority(ULong priority) override { m_priority = priority; }
  ULong GetPriority() override { return m_priority; }
  void Lock() override { ++m_lockCount; }
  ULong GetLockCount() override { return m_lockCount; }
  void Unlock() override;
  ULong GetLastAccessFrame() override { return m_lastAccessFrame; }
  AutoPtr<ICommon> Acquire() override { return AutoPtr<ICommon>(); }
  IResource* GetSharedResource() override { return nullptr; }

  const char* GetResourceName() const { return m_name.c_str(); }
  CBaseResourceSystem* GetOwner() const { return m_owner; }
  ULong GetHeapPosition() const { return m_heapPosition; }

private:
  friend class CBaseResourceSystem;  // reads the reference count, lets go of its resources
  friend class CResourceHeap;        // keeps the heap position

  void CreateSlots();

  std::string m_name;
  ULong m_priority = 0;
  ULong m_lockCount = 0;
  ULong m_lastAccessFrame = 0;
  const Long* m_frameCount;
  bool m_loaded = false;
  CBaseResourceSystem* m_owner;
  ULong m_heapPosition = 0;
  ULong m_preLoadSlot = 0;
  ULong m_postLoadSlot = 0;
  ULong m_preUnloadSlot = 0;
  ULong m_postUnloadSlot = 0;
};

}  // namespace Varnoth::Kelm
