/*
 * Lets a test check the traffic between a proxy and the script engine without altering it.
 * PushValue, Invoke and PopValue each add an entry to a list of their own and then forward the
 * same arguments; the other engine calls leave no trace. The three lists grow until Forget, so a
 * test clears them before the calls it wants to compare as whole vectors.
 */
#pragma once
// The real script engine seen through a tap: published in its place, it hands every call on to the
// engine and notes what passes on the proxy protocol's slots (the pushed cells, the invocations and
// the tags results are popped with).
#include <cstdint>
#include <string>
#include <vector>

#include "IScript.h"

namespace ScriptTapTesting {

using namespace Varnoth;

// The value is the raw cell, so an object compares by its address: a null mold passed to Apply is
// noted as {963440, 0}.
struct PushedValue {
  Long tag;
  std::intptr_t value;
  bool operator==(const PushedValue&) const = default;
};

// Interface first, the reverse of Invoke's parameters: GetName is noted as {532105, 4}.
struct Invocation {
  ULong interfaceID;
  ULong method;
  bool operator==(const Invocation&) const = default;
};

class CScriptEngineTap : public CObject<CBaseObject, IScript> {
public:
  explicit CScriptEngineTap(IScript* engine) : m_engine(engine) {}
  const char* GetName() override { return "ScriptEngineTap"; }

  // Clears only the notes; what the engine has loaded or registered stays.
  void Forget() {
    pushes.clear();
    invocations.clear();
    pops.clear();
  }

  const std::vector<std::string>* Compile(const char* name, const char* code) override { return m_engine->Compile(name, code); }
  bool Execute(const char* code, void* context, std::string& error) override { return m_engine->Execute(code, context, error); }
  void ShowClassBrowser() override { m_engine->ShowClassBrowser(); }
  const std::vector<Core::ScriptLoadError>* LoadImage(const char* image, const char* stubsFolder, const char* stubsFile,
                                                       Long options) override {
    return m_engine->LoadImage(image, stubsFolder, stubsFile, options);
  }
  void Start() override { m_engine->Start(); }
  bool ExistsGlobal(const char* name) override { return m_engine->ExistsGlobal(name); }
  bool AddGlobal(const char* name, ICommon* value) override { return m_engine->AddGlobal(name, value); }
  bool SetGlobal(const char* name, ICommon* value) override { return m_engine->SetGlobal(name, value); }
  bool RemoveGlobal(const char* name) override { return m_engine->RemoveGlobal(name); }
  bool RegisterProxy(ULong classID, ULong* computerID, ULong* stubID, IScriptProxy* proxy) override {
    return m_engine->RegisterProxy(classID, computerID, stubID, proxy);
  }
  void UnregisterProxy(ULong* computerID, ULong stubID) override { m_engine->UnregisterProxy(computerID, stubID); }
  Long Invoke(ULong method, ULong interfaceID, void* buffer, ULong stubID, ULong* computerID) override {
    // Noted before forwarding, so calls a script makes back through the tap are listed after the
    // one that ran it.
    invocations.push_back({interfaceID, method});
    return m_engine->Invoke(method, interfaceID, buffer, stubID, computerID);
  }
  void PopValue(void** cursor, Long tag, void* result) override {
    // Only the tag is kept; the engine writes the value to result.
    pops.push_back(tag);
    m_engine->PopValue(cursor, tag, result);
  }
  void PushValue(void** cursor, Long tag, std::intptr_t value) override {
    pushes.push_back({tag, value});
    m_engine->PushValue(cursor, tag, value);
  }

  std::vector<PushedValue> pushes;
  std::vector<Invocation> invocations;
  std::vector<Long> pops;

protected:
  // Protected because references end the object, not a delete from outside.
  ~CScriptEngineTap() override = default;

private:
  AutoPtr<IScript> m_engine;
};

}  // namespace ScriptTapTesting
