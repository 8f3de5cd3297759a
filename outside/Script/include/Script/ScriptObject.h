#pragma once
// Script classes: C++ classes the kernel creates by registered name that answer selectors. The image
// names them (a class side and the class of its instances); stubs bind proxy methods to selectors.
//
// Image file (XML):
//   <Image>
//     <Class name="ActionManager" classSide="Fixture::CActionManagerClass" instances="Fixture::CActionManager"/>
//   </Image>
// Both attributes are registered kernel names and either may be absent. Start creates each class
// side once; each proxy registration creates one object of `instances`.
//
// Stubs file (XML), in the stubs folder:
//   <Stubs>
//     <Stub classId="757020" class="ActionManager">
//       <Method iid="310975" n="4" selector="addAction:"/>
//     </Stub>
//   </Stubs>
// One stub per class id. Two entries may share (iid, n) when their selectors take different numbers
// of arguments (one per colon, one for a binary selector); the call's pushed arguments choose.
// Either file nesting elements deeper than the engine's XML bound (XmlNesting.h) is a load error,
// refused before it is parsed.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "BaseObject.h"

namespace Varnoth::Script {

// A value handed to or returned by a script method.
struct ScriptValue {
  struct Pointer {
    void* address = nullptr;
    bool operator==(const Pointer&) const = default;
  };
  using Object = AutoPtr<ICommon>;
  std::variant<std::monostate, std::int64_t, double, std::string, bool, Pointer, Object> value;
  // For an interface a reflected call returned: the name of its type, so that the interface can be
  // passed back where a parameter names that type, described by a record or not.
  std::string interfaceType;

  ScriptValue() = default;
  static ScriptValue Int(std::int64_t v) { ScriptValue s; s.value = v; return s; }
  static ScriptValue Float(double v) { ScriptValue s; s.value = v; return s; }
  static ScriptValue Text(std::string v) { ScriptValue s; s.value = std::move(v); return s; }
  static ScriptValue Bool(bool v) { ScriptValue s; s.value = v; return s; }
  static ScriptValue Opaque(void* v) { ScriptValue s; s.value = Pointer{v}; return s; }
  static ScriptValue Of(ICommon* v) { ScriptValue s; s.value = Object(v); return s; }
  static ScriptValue Of(ICommon* v, std::string type) { ScriptValue s = Of(v); s.interfaceType = std::move(type); return s; }

  bool IsNil() const { return std::holds_alternative<std::monostate>(value); }
  template <class T>
  bool Is() const { return std::holds_alternative<T>(value); }
  template <class T>
  const T& As() const { return std::get<T>(value); }
};

using ScriptArguments = std::vector<ScriptValue>;

// What the engine asks of a script class's objects (class sides and instances alike).
class IScriptObject : public ICommon {
public:
  static constexpr Long iid = 2071;

  // Runs the method of the selector. `proxy` is the native object the call came through (borrowed,
  // null when the call did not come through a proxy). An unknown selector raises.
  virtual ScriptValue Send(const char* selector, const ScriptArguments& arguments, ICommon* proxy) = 0;
  virtual std::vector<std::string> Selectors() = 0;

protected:
  ~IScriptObject() = default;
};

// The number of arguments a selector takes: one per colon, two for a binary one ("+", "<=").
inline std::size_t SelectorArity(const std::string& selector) {
  std::size_t colons = 0;
  for (char c : selector) colons += c == ':';
  if (colons > 0) return colons;
  bool binary = !selector.empty() && std::string("+-*/\\<>=~@%&?|,").find(selector[0]) != std::string::npos;
  return binary ? 1 : 0;
}

}  // namespace Varnoth::Script
