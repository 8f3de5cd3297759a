#pragma once
// Runs parsed sends. Names resolve to assigned names, then to whatever the engine knows by name
// (globals, script classes); sends go to script objects.
#include <functional>
#include <map>
#include <string>

#include "SendParser.h"

namespace Varnoth::Script {

class CSendEvaluator {
public:
  // Finds a name the evaluator does not hold itself; false when nobody knows it.
  using NameResolver = std::function<bool(const std::string& name, ScriptValue& value)>;

  explicit CSendEvaluator(NameResolver resolver) : m_resolve(std::move(resolver)) {}
  // Runs every statement; raises CSendError at the first failure. The value of the last one.
  ScriptValue Run(const SendProgram& program);
  // Assigned names stay for later runs.
  void Forget() { m_variables.clear(); }

private:
  ScriptValue Evaluate(const SendNode& node);
  ScriptValue Send(const SendNode& node);

  NameResolver m_resolve;
  std::map<std::string, ScriptValue> m_variables;
};

// How a value is shown in messages: 3, 'text', true, nil, an object's class name.
std::string DescribeValue(const ScriptValue& value);

}  // namespace Varnoth::Script
