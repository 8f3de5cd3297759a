#pragma once
// Bases of the native facades of script objects: each binds itself to a script-side instance of the
// script class stubbed for its class id while it lives.
#include "BaseObject.h"
#include "IScript.h"
#include "Script/ProxyBinding.h"

namespace Varnoth {

class CBaseProxy : public CObject<CBaseObject, IScriptProxy> {
public:
  explicit CBaseProxy(ULong classID) : m_binding(classID, this) {}

  ULong GetStubID() override { return m_binding.GetStubID(); }
  ULong GetSystemID() override { return 1; }
  ULong GetComputerID() override { return m_binding.GetComputerID(); }

protected:
  CProxyBinding m_binding;
};

// A facade of a script object that can be drawn; its construction and destruction are the proxy's.
class CQXRenderizable : public CBaseProxy {
public:
  explicit CQXRenderizable(ULong classID) : CBaseProxy(classID) {}
};

}  // namespace Varnoth
