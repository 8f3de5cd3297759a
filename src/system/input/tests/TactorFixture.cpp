/*
 * Builds and takes down the surroundings of an input system test. SetUp starts the kernel,
 * publishes the window properties and swaps the "ExecLine" command for a recorder; TearDown undoes
 * this in an order that lets the input system shut down while its properties still exist.
 * StartTactor is separate, so that a test can write its mappings and binds first, and Listen and
 * PopAll need it to have run.
 */
#include "TactorFixture.h"

namespace TactorTesting {

namespace {

// AutoPtr takes a reference of its own, so the creator's is released and the returned pointer is
// the sole owner.
template <class T>
AutoPtr<T> Make(T* object) {
  AutoPtr<T> held(object);
  object->Release();
  return held;
}

}  // namespace

void TactorTest::SetUp() {
  kernel.Init();
  kernel.SetLogger(&logger);
  Platform::SetControllerBackEnd(&controllers);
  windowFocus = Make(new CRecordingCommand);
  console = Make(new CRecordingCommand);
  Config().AddProperty("Kelm.hWnd", static_cast<void*>(&windowHandle), Core::CProperty::eNone);
  Config().AddProperty("Kelm.bWndActive", true, Core::CProperty::eNone);
  Config().AddProperty("Kelm.OnFocus", static_cast<ICommon*>(static_cast<ICommand*>(windowFocus.Get())), Core::CProperty::eNone);
  Core::CProperty& execLine = Config().GetProperty("ExecLine");
  // Kept so that TearDown can restore it before the kernel shuts down.
  m_realExecLine = execLine.GetValue<ICommon*>();
  execLine.SetValue<ICommon*>(static_cast<ICommand*>(console.Get()));
}

void TactorTest::TearDown() {
  if (tactor != nullptr) tactor->Shutdown();
  tactor = nullptr;
  Config().GetProperty("ExecLine").SetValue<ICommon*>(m_realExecLine);
  Config().RemoveSubDomain("Kelm");
  Platform::SetControllerBackEnd(nullptr);
  Platform::ClearInputFailures();
  kernel.SetLogger(nullptr);
  kernel.Shutdown();
}

void TactorTest::StartTactor() {
  tactor = Make(new CDITactor(clock));
  tactor->Init();
  tactor->Reacquire();
}

std::vector<Long> TactorTest::Listen(ListenerKey key, const std::vector<const char*>& names) {
  tactor->AddListener(key);
  std::vector<Long> ids;
  for (const char* name : names) ids.push_back(tactor->RegisterLogicEvent(key, name));
  return ids;
}

std::vector<LogicEvent> TactorTest::PopAll(ListenerKey key, ULong timeMs) {
  std::vector<LogicEvent> events;
  // One record is filled again by each pop and copied into the list; the loop ends when a pop
  // finds nothing.
  LogicEvent event;
  while (tactor->PopEvent(key, timeMs, &event)) events.push_back(event);
  return events;
}

void TactorTest::SetString(const char* key, const std::string& value) {
  if (Config().ExistProperty(key)) {
    Config().SetPropertyString(key, value.c_str());
  } else {
    Config().AddPropertyString(key, value.c_str());
  }
}

}  // namespace TactorTesting
