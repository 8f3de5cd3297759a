#include "history/HistoryCalls.h"

#include <cstddef>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "IScript.h"
#include "Kernel.h"
#include "Mirevo/IActionManager.h"
#include "history/HistorySelectors.h"

namespace Mirevo::App {

namespace {

using Varnoth::IScript;
using Varnoth::IScriptProxy;
using Varnoth::Long;
using Varnoth::ULong;

template <class T>
T* PublishedObject(const char* key) {
  Varnoth::Core::CConfigSystem& config = *Varnoth::Core::CKernel::GetInstance().GetConfigSystem();
  auto* object = static_cast<T*>(config.GetProperty(key).GetInterface(T::iid));
  if (object == nullptr) Varnoth::Raise(Format("\"%s\" holds no object of interface %d", key, static_cast<int>(T::iid)));
  return object;
}

// Sends a method of the action manager's interface that takes no argument and answers a bool; the
// facade's own buffer is left alone, so a call of the facade in progress keeps its cursor.
bool SendToHistory(ULong method) {
  IScriptProxy* facade = PublishedObject<IScriptProxy>("Mirevo.ActionManager");
  IScript* engine = PublishedObject<IScript>("Script.script");
  alignas(16) std::byte buffer[Varnoth::Core::scriptBufferSize] = {};
  ULong computerID = facade->GetComputerID();
  Long ran = engine->Invoke(method, IActionManager::iid, buffer, facade->GetStubID(), &computerID);
  if (ran != Varnoth::Core::eInvokeRan)
    Varnoth::Raise(Format("The action manager did not run its method %u (%d)", static_cast<unsigned>(method), static_cast<int>(ran)));
  void* cursor = buffer;
  bool answer = false;
  engine->PopValue(&cursor, Varnoth::Core::eTagBool, &answer);
  return answer;
}

}  // namespace

void ClearHistory() { SendToHistory(historyClearMethod); }

bool CanUndo() { return SendToHistory(historyCanUndoMethod); }

bool CanRedo() { return SendToHistory(historyCanRedoMethod); }

}  // namespace Mirevo::App
