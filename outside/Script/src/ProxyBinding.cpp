#include "Script/ProxyBinding.h"

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "MemoryManager.h"

namespace Varnoth {

CProxyBinding::CProxyBinding(ULong classID, IScriptProxy* proxy) {
  Core::CConfigSystem* config = Core::CKernel::GetInstance().GetConfigSystem();
  m_engine = static_cast<IScript*>(config->GetProperty("Script.script").GetInterface(IScript::iid));
  if (m_engine == nullptr) Raise("\"Script.script\" holds no script engine");
  m_engine->RegisterProxy(classID, &m_computerID, &m_stubID, proxy);
  m_buffer = VarnothNew(Core::scriptBufferSize);
  if (m_buffer == nullptr) {
    m_engine->UnregisterProxy(&m_computerID, m_stubID);
    Raise("No memory for a script argument buffer");
  }
  m_cursor = m_buffer;
}

CProxyBinding::~CProxyBinding() {
  m_engine->UnregisterProxy(&m_computerID, m_stubID);
  VarnothDelete(m_buffer);
}

}  // namespace Varnoth
