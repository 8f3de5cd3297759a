#include "BaseObject.h"

namespace Varnoth {

CBaseObject::CBaseObject() : m_refCount(1) {}

// A copy is a new object: it starts with its own single reference.
CBaseObject::CBaseObject(const CBaseObject&) : m_refCount(1) {}

CBaseObject& CBaseObject::operator=(const CBaseObject&) { return *this; }

CBaseObject::~CBaseObject() = default;

Long CBaseObject::Release() {
  --m_refCount;
  if (m_refCount != 0) return m_refCount;
  delete this;
  return 0;
}

void CBaseObject::AddReference() { ++m_refCount; }

ICommon* CBaseObject::GetInterface(Long id) {
  IBaseObject* base = this;
  if (id == ICommon::iid) return static_cast<ICommon*>(base);
  if (id == IBaseObject::iid) return base;
  return nullptr;
}

ULong CBaseObject::GetImplID() { return 0; }

}  // namespace Varnoth
