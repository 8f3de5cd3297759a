#pragma once
// The script engine: script classes from an image, globals, and native proxies bound to script-side
// instances through stubs.
#include <map>
#include <string>
#include <vector>

#include <memory>

#include "ArgumentCells.h"
#include "ClassBrowser.h"
#include "IScript.h"
#include "ScriptImage.h"
#include "SendEvaluator.h"
#include "Script/ScriptObject.h"

namespace Varnoth::Script {

class CScriptEngine : public CObject<CBaseObject, Core::IScript> {
public:
  static constexpr ULong implID = 2000;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Varnoth::Script::CScriptEngine";

  CScriptEngine();
  ~CScriptEngine() override;
  const char* GetName() override { return "ScriptEngine"; }
  ULong GetImplID() override { return implID; }

  const std::vector<std::string>* Compile(const char* name, const char* code) override;
  bool Execute(const char* code, void* context, std::string& error) override;
  void ShowClassBrowser() override;

  const std::vector<Core::ScriptLoadError>* LoadImage(const char* image, const char* stubsFolder,
                                                      const char* stubsFile, Long options) override;
  void Start() override;

  bool ExistsGlobal(const char* name) override;
  bool AddGlobal(const char* name, ICommon* value) override;
  bool SetGlobal(const char* name, ICommon* value) override;
  bool RemoveGlobal(const char* name) override;

  bool RegisterProxy(ULong classID, ULong* computerID, ULong* stubID, Core::IScriptProxy* proxy) override;
  void UnregisterProxy(ULong* computerID, ULong stubID) override;
  Long Invoke(ULong method, ULong interfaceID, void* buffer, ULong stubID, ULong* computerID) override;
  void PopValue(void** cursor, Long tag, void* result) override;
  void PushValue(void** cursor, Long tag, std::intptr_t value) override;

  // The browser's window once ShowClassBrowser has made it; null before.
  CClassBrowser* GetClassBrowser() { return m_browser.get(); }
  // The class side made by Start for a script class; null when there is none.
  IScriptObject* FindClassSide(const std::string& name);

private:
  // A proxy bound to its script-side instance.
  struct Registration {
    ULong stubID = 0;
    const Stub* stub = nullptr;
    AutoPtr<IScriptObject> instance;
    Core::IScriptProxy* proxy = nullptr;  // borrowed: the proxy unregisters before it goes
    ScriptValue result;                    // the last call's result, which the caller may still read
  };

  // Globals, then the script classes' class sides.
  bool ResolveName(const std::string& name, ScriptValue& value);
  Registration* FindRegistration(const ULong* computerID, ULong stubID);
  // Writes the result cell after the arguments; texts and objects stay in `holder`.
  static void WriteResult(void* buffer, std::size_t arguments, const ScriptValue& holder);

  ScriptImage m_image;
  std::vector<Core::ScriptLoadError> m_loadErrors;
  std::map<std::string, AutoPtr<IScriptObject>> m_classSides;
  std::map<std::string, AutoPtr<ICommon>> m_globals;
  std::map<ULong, Registration> m_registrations;  // by script object id
  ULong m_nextObjectID = 1;
  ULong m_nextStubID = 0x10000;  // another range than object ids, so the two are never confused
  ScriptValue m_orphanResult;    // a result whose instance went away during its own call
  CPushTracker m_pushes;
  std::vector<std::string> m_compileErrors;
  CSendEvaluator m_evaluator;
  std::unique_ptr<CClassBrowser> m_browser;
};

}  // namespace Varnoth::Script
