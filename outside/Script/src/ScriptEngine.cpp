/*
 * Runs script text and connects native proxies to script objects. LoadImage reads the classes and
 * stubs, Start creates the class sides, and RegisterProxy makes an instance for a proxy and hands
 * back two ids. A native call is then pushed cell by cell with PushValue and run by Invoke, which
 * maps it to a selector through the stub and writes the result behind the arguments, where
 * PopValue can read it. Execute goes another way: it evaluates parsed sends, with names resolved
 * through ResolveName.
 */
#include "ScriptEngine.h"

#include <cstring>
#include <utility>

#include "ErrorHandler.h"
#include "Kernel.h"
#include "ReflectedObjects.h"

namespace Varnoth::Script {

CScriptEngine::~CScriptEngine() {
  // Instances may unregister other proxies as they go: take them out of the table first.
  std::map<ULong, Registration> open;
  // With the member table already empty, an UnregisterProxy call made while the instances are
  // destroyed finds nothing and returns.
  open.swap(m_registrations);
  open.clear();
  m_classSides.clear();
}

CScriptEngine::CScriptEngine()
    : m_evaluator([this](const std::string& name, ScriptValue& value) { return ResolveName(name, value); }) {}

// A global hides a class side of the same name, and both hide a reflected class. On failure the
// value is left nil.
bool CScriptEngine::ResolveName(const std::string& name, ScriptValue& value) {
  auto global = m_globals.find(name);
  if (global != m_globals.end()) {
    value = ScriptValue::Of(global->second.Get());
    return true;
  }
  if (IScriptObject* side = FindClassSide(name)) {
    value = ScriptValue::Of(side);
    return true;
  }
  value = ReflectedClassValue(name);
  return !value.IsNil();
}

// Parses without running anything. The returned list belongs to the engine and is refilled by the
// next Compile; an empty list means the code parsed.
const std::vector<std::string>* CScriptEngine::Compile(const char*, const char* code) {
  m_compileErrors.clear();
  try {
    ParseSends(code != nullptr ? code : "");
  } catch (const CSendError& error) {
    m_compileErrors.push_back(error.what());
  }
  return &m_compileErrors;
}

bool CScriptEngine::Execute(const char* code, void*, std::string& error) {
  error.clear();
  try {
    // The whole text is parsed before the first send runs, so a syntax error has no effects. A
    // failure during the run does not undo what earlier sends did.
    m_evaluator.Run(ParseSends(code != nullptr ? code : ""));
    return true;
  } catch (const CSendError& failure) {
    error = failure.what();
  }
  return false;
}

void CScriptEngine::ShowClassBrowser() {
  std::string text = "Script classes\n";
  for (const ScriptClass& scriptClass : m_image.classes) {
    text += "  " + scriptClass.name + "\n";
    if (IScriptObject* side = FindClassSide(scriptClass.name))
      for (const std::string& selector : side->Selectors()) text += "    class " + selector + "\n";
    for (const std::string& selector : InstanceSelectors(scriptClass)) text += "    " + selector + "\n";
  }
  text += DescribeReflectedRecords();
  text += "Globals\n";
  for (const auto& global : m_globals) text += "  " + global.first + "\n";
  // The window is made once and reused; the text is rebuilt at each call.
  if (!m_browser) m_browser = std::make_unique<CClassBrowser>();
  m_browser->Show(text);
}

const std::vector<Core::ScriptLoadError>* CScriptEngine::LoadImage(const char* image, const char* stubsFolder,
                                                                    const char* stubsFile, Long options) {
  m_loadErrors.clear();
  std::string stubsPath = JoinStubsPath(stubsFolder != nullptr ? stubsFolder : "", stubsFile != nullptr ? stubsFile : "");
  // Loaded into a local image, so the current one stays untouched until the error list proves
  // empty.
  ScriptImage loaded = LoadScriptImage(image != nullptr ? image : "", stubsPath, options, m_loadErrors);
  // A load with errors changes nothing. Registrations keep pointing at their own stubs, so an image
  // is never replaced under them.
  if (m_loadErrors.empty()) {
    if (!m_registrations.empty()) Raise("A script image cannot be loaded while proxies are registered");
    m_image = std::move(loaded);
  }
  return &m_loadErrors;
}

void CScriptEngine::Start() {
  for (const ScriptClass& scriptClass : m_image.classes) {
    // Classes that already have a side are skipped, so a repeated Start keeps the existing
    // objects.
    if (scriptClass.classSide.empty() || m_classSides.count(scriptClass.name) != 0) continue;
    AutoPtr<IScriptObject> side = Core::CKernel::GetInstance().CreateObject(scriptClass.classSide.c_str());
    if (side.Get() == nullptr)
      Raise(Format("Script class side \"%s\" is no script object", scriptClass.classSide.c_str()));
    m_classSides.emplace(scriptClass.name, side);
  }
}

IScriptObject* CScriptEngine::FindClassSide(const std::string& name) {
  auto found = m_classSides.find(name);
  return found != m_classSides.end() ? found->second.Get() : nullptr;
}

bool CScriptEngine::ExistsGlobal(const char* name) { return name != nullptr && m_globals.count(name) != 0; }

bool CScriptEngine::AddGlobal(const char* name, ICommon* value) {
  if (name == nullptr || *name == '\0') return false;
  // An existing global is not replaced: emplace leaves it alone and the answer is false. SetGlobal
  // is the counterpart that only changes existing ones.
  return m_globals.emplace(name, AutoPtr<ICommon>(value)).second;
}

bool CScriptEngine::SetGlobal(const char* name, ICommon* value) {
  if (name == nullptr) return false;
  auto found = m_globals.find(name);
  if (found == m_globals.end()) return false;
  found->second = value;
  return true;
}

bool CScriptEngine::RemoveGlobal(const char* name) {
  if (name == nullptr) return false;
  auto found = m_globals.find(name);
  if (found == m_globals.end()) return false;
  AutoPtr<ICommon> going = found->second;  // released after the table no longer holds it
  m_globals.erase(found);
  return true;
}

bool CScriptEngine::RegisterProxy(ULong classID, ULong* computerID, ULong* stubID, Core::IScriptProxy* proxy) {
  // Both ids are cleared first, so a caller whose registration fails is left with zeros.
  if (computerID != nullptr) *computerID = 0;
  if (stubID != nullptr) *stubID = 0;
  auto stub = m_image.stubs.find(classID);
  // A class id without a stub is an ordinary false, whereas a stub whose class cannot make a
  // script object raises.
  if (stub == m_image.stubs.end() || computerID == nullptr || stubID == nullptr) return false;
  const ScriptClass* scriptClass = m_image.FindClass(stub->second.scriptClass);
  if (scriptClass == nullptr || scriptClass->instances.empty())
    Raise(Format("Script class \"%s\" makes no instances", stub->second.scriptClass.c_str()));
  AutoPtr<IScriptObject> instance = Core::CKernel::GetInstance().CreateObject(scriptClass->instances.c_str());
  if (instance.Get() == nullptr)
    Raise(Format("Script class \"%s\" is no script object", scriptClass->instances.c_str()));
  // The entry is added only after the instance exists, so a failed creation leaves no half-filled
  // registration. The first proxy gets ids 1 and 65536, the second 2 and 65537.
  Registration& registration = m_registrations[m_nextObjectID];
  registration.stubID = m_nextStubID;
  registration.stub = &stub->second;
  registration.instance = instance;
  registration.proxy = proxy;
  *computerID = m_nextObjectID++;
  *stubID = m_nextStubID++;
  return true;
}

// Both ids must match, so an object id paired with another registration's stub id finds nothing.
CScriptEngine::Registration* CScriptEngine::FindRegistration(const ULong* computerID, ULong stubID) {
  if (computerID == nullptr) return nullptr;
  auto found = m_registrations.find(*computerID);
  if (found == m_registrations.end() || found->second.stubID != stubID) return nullptr;
  return &found->second;
}

void CScriptEngine::UnregisterProxy(ULong* computerID, ULong stubID) {
  if (FindRegistration(computerID, stubID) == nullptr) return;
  auto found = m_registrations.find(*computerID);
  Registration going = std::move(found->second);
  m_registrations.erase(found);
  // `going` releases the instance here, once the table no longer knows it.
}

// The buffer needs room for one cell more than the arguments: with two arguments in cells 0 and 1,
// the result goes into cell 2.
void CScriptEngine::WriteResult(void* buffer, std::size_t arguments, const ScriptValue& holder) {
  ArgumentCell cell = CellFromResult(holder);
  std::memcpy(static_cast<ArgumentCell*>(buffer) + arguments, &cell, sizeof cell);
}

Long CScriptEngine::Invoke(ULong method, ULong interfaceID, void* buffer, ULong stubID, ULong* computerID) {
  // Taken before any check, because the failure paths also need the count to place their nil
  // result.
  std::size_t count = m_pushes.TakeArguments(buffer);
  static const ScriptValue nothing;
  Registration* registration = FindRegistration(computerID, stubID);
  if (registration == nullptr || buffer == nullptr) {
    if (buffer != nullptr) WriteResult(buffer, count, nothing);
    return Core::eInvokeUnknownIds;
  }
  // Drops the previous result, so whatever the caller still read from it must be finished with by
  // now.
  registration->result = ScriptValue();
  const std::string* selector = registration->stub->FindSelector(interfaceID, method, count);
  if (selector == nullptr) {
    WriteResult(buffer, count, nothing);
    return Core::eInvokeNoSelector;
  }
  ScriptArguments arguments;
  const ArgumentCell* cells = static_cast<const ArgumentCell*>(buffer);
  for (std::size_t i = 0; i < count; ++i) arguments.push_back(ValueFromCell(cells[i]));

  // The call may unregister this very proxy, or register others: keep the instance and find the
  // registration again afterwards.
  ULong objectID = *computerID;
  AutoPtr<IScriptObject> instance = registration->instance;
  ScriptValue result = instance->Send(selector->c_str(), arguments, registration->proxy);

  // The old registration pointer may dangle after the send, so the entry is looked up by the saved
  // id. If it is gone, the result is kept in m_orphanResult until another such call replaces it.
  auto still = m_registrations.find(objectID);
  ScriptValue& holder = still != m_registrations.end() ? still->second.result : m_orphanResult;
  // Stored before the cell is written, because the cell may refer to text or an object that the
  // holder keeps alive.
  holder = std::move(result);
  WriteResult(buffer, count, holder);
  return Core::eInvokeRan;
}

// Reads one cell and moves the cursor to the next, so values must be popped in the order they lie
// in the buffer.
void CScriptEngine::PopValue(void** cursor, Long tag, void* result) {
  if (cursor == nullptr || *cursor == nullptr || result == nullptr) Raise("Script value popped from no buffer");
  ArgumentCell cell;
  std::memcpy(&cell, *cursor, sizeof cell);
  PopCell(cell, tag, result);
  *cursor = static_cast<ArgumentCell*>(*cursor) + 1;
}

void CScriptEngine::PushValue(void** cursor, Long tag, std::intptr_t value) {
  if (cursor == nullptr || *cursor == nullptr) Raise("Script value pushed into no buffer");
  // The tracker sees the cursor before and after each push; Invoke later gets its argument count
  // from it.
  m_pushes.BeforePush(*cursor);
  ArgumentCell cell = CellFromPush(tag, value);
  std::memcpy(*cursor, &cell, sizeof cell);
  *cursor = static_cast<ArgumentCell*>(*cursor) + 1;
  m_pushes.AfterPush(*cursor);
}

}  // namespace Varnoth::Script
