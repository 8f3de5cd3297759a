/*
 * Walks the parsed statement trees and computes their values. Run takes the statements in order,
 * while Evaluate and Send call each other down a tree. A send is offered to reflected objects
 * first and to script objects after that. Assigned variables carry over from one statement to the
 * next, and failures raised by a called method are rethrown with the position of the send.
 */
#include "SendEvaluator.h"

#include <algorithm>

#include "ErrorHandler.h"
#include "ReflectedObjects.h"

namespace Varnoth::Script {

std::string DescribeValue(const ScriptValue& value) {
  if (value.Is<std::int64_t>()) return std::to_string(value.As<std::int64_t>());
  if (value.Is<double>()) return std::to_string(value.As<double>());
  if (value.Is<std::string>()) return "'" + value.As<std::string>() + "'";
  if (value.Is<bool>()) return value.As<bool>() ? "true" : "false";
  if (value.Is<ScriptValue::Pointer>()) return "a pointer";
  // An object value that holds a null pointer falls through to nil.
  if (value.Is<ScriptValue::Object>() && value.As<ScriptValue::Object>().Get() != nullptr) {
    ICommon* object = value.As<ScriptValue::Object>().Get();
    auto* base = static_cast<IBaseObject*>(object->GetInterface(IBaseObject::iid));
    auto* named = base != nullptr ? dynamic_cast<CSimpleBaseObject*>(base) : nullptr;
    return named != nullptr ? std::string("a ") + named->GetName() : "an object";
  }
  return "nil";
}

ScriptValue CSendEvaluator::Run(const SendProgram& program) {
  ScriptValue last;
  // A failure leaves the assignments and effects of earlier statements in place.
  for (const auto& statement : program) last = Evaluate(*statement);
  return last;
}

ScriptValue CSendEvaluator::Evaluate(const SendNode& node) {
  switch (node.kind) {
    case SendNode::eLiteral: return node.literal;
    case SendNode::eSymbol: return ScriptValue::Text(node.name);
    case SendNode::eName: {
      auto variable = m_variables.find(node.name);
      // Assigning to a name the resolver also knows hides the resolver's value until Forget.
      if (variable != m_variables.end()) return variable->second;
      ScriptValue value;
      if (!m_resolve(node.name, value)) throw CSendError(node.at, "unknown name '" + node.name + "'");
      return value;
    }
    case SendNode::eAssign: {
      // The right side is evaluated before the name is bound, so in x := x + 1 the x on the right
      // still has its old value.
      ScriptValue value = Evaluate(*node.receiver);
      m_variables[node.name] = value;
      return value;
    }
    case SendNode::eSend: return Send(node);
  }
  return ScriptValue();
}

ScriptValue CSendEvaluator::Send(const SendNode& node) {
  ScriptValue receiver = Evaluate(*node.receiver);
  ScriptArguments arguments;
  // Arguments are evaluated left to right after the receiver and outside the try blocks below, so
  // an error inside one keeps its own position.
  for (const auto& argument : node.arguments) arguments.push_back(Evaluate(*argument));
  ScriptValue reflectedResult;
  try {
    if (SendToReflected(receiver, node.name, arguments, reflectedResult)) return reflectedResult;
  } catch (const Core::CException& failure) {
    throw CSendError(node.at, failure.GetDescription());
  }
  ICommon* object = receiver.Is<ScriptValue::Object>() ? receiver.As<ScriptValue::Object>().Get() : nullptr;
  auto* scriptObject = object != nullptr ? static_cast<IScriptObject*>(object->GetInterface(IScriptObject::iid)) : nullptr;
  if (scriptObject == nullptr) throw CSendError(node.at, DescribeValue(receiver) + " does not understand #" + node.name);
  // Asking for the selectors first gives an unknown selector the same message as a receiver that
  // is no script object.
  std::vector<std::string> selectors = scriptObject->Selectors();
  if (std::find(selectors.begin(), selectors.end(), node.name) == selectors.end())
    throw CSendError(node.at, DescribeValue(receiver) + " does not understand #" + node.name);
  AutoPtr<IScriptObject> held(scriptObject);
  try {
    return held->Send(node.name.c_str(), arguments, nullptr);
  } catch (const Core::CException& failure) {
    throw CSendError(node.at, failure.GetDescription());
  } catch (const std::exception& failure) {
    throw CSendError(node.at, failure.what());
  }
}

}  // namespace Varnoth::Script
