#pragma once
// Reflected classes as script values: a class answers its constructors ("new", "new:…") and its
// other methods with a null object; an instance answers its methods, "=" and "<" through the
// "= operand" and "< operand" entries, and a unary send naming a data member reads it.
#include <string>

#include "Reflection.h"
#include "Script/ScriptObject.h"

namespace Varnoth::Script {

// The script value of a reflected class or of one of its instances; null for anything else.
ScriptValue ReflectedClassValue(const std::string& name);

// True when the value stands for a reflected class or instance; the send's result then.
bool SendToReflected(const ScriptValue& receiver, const std::string& selector, const ScriptArguments& arguments,
                     ScriptValue& result);

}  // namespace Varnoth::Script
