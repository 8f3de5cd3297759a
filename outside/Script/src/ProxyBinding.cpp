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
  m_registered = m_engine->RegisterProxy(classID, &m_computerID, &m_stubID, proxy);
  m_buffer = VarnothNew(Core::scriptBufferSize);
  if (m_buffer == nullptr) {
    Unregister();
    Raise("No memory for a script argument buffer");
  }
  m_cursor = m_buffer;
}

Long CProxyBinding::PopInteger() {
  void* cell = m_cursor;
  std::intptr_t whatever = 0;
  m_engine->PopValue(&m_cursor, Core::eTagInt, &whatever);
  // The same cell read as a plain integer: a text gives none, so only a text makes the two differ
  // (however the engine widens an integer into the larger room).
  std::int32_t integer = 0;
  m_engine->PopValue(&cell, Core::eTagInt32, &integer);
  if (whatever != integer && whatever != static_cast<std::uint32_t>(integer))
    Raise(Format("Script method %u of interface %u answered a text where an integer is expected", m_method, m_interfaceID));
  return integer;
}

void CProxyBinding::Unregister() {
  if (!m_registered) return;
  m_registered = false;
  m_engine->UnregisterProxy(&m_computerID, m_stubID);
}

CProxyBinding::~CProxyBinding() {
  Unregister();
  VarnothDelete(m_buffer);
}

}  // namespace Varnoth
