#pragma once
// What every native proxy keeps to reach its script-side instance: the engine of "Script.script"
// (no reference added), the two ids the registration wrote, and the 400-byte argument buffer with
// its cursor. One call: Begin, Push each argument, Invoke, then Pop the result.
#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "IScript.h"

namespace Varnoth {

class CProxyBinding {
public:
  // Takes the engine from "Script.script" (Core raises when the property is missing), registers
  // the proxy for the class id and allocates the buffer.
  CProxyBinding(ULong classID, IScriptProxy* proxy);
  // Unregisters and frees the buffer.
  ~CProxyBinding();
  // Lets the script-side instance go; calls made afterwards reach no script. Only the first call
  // reaches the engine.
  void Unregister();
  CProxyBinding(const CProxyBinding&) = delete;
  CProxyBinding& operator=(const CProxyBinding&) = delete;

  // One pushed argument: a type tag and a plain value or a pointer.
  struct Argument {
    Argument(Long tag, std::intptr_t value) : tag(tag), value(value) {}
    template <class T>
    Argument(Long tag, T* pointer) : tag(tag), value(reinterpret_cast<std::intptr_t>(pointer)) {}
    Long tag;
    std::intptr_t value;
  };

  // Resets the cursor, pushes the arguments in order and invokes; the cursor is then at the result.
  Long Call(ULong method, ULong interfaceID, std::initializer_list<Argument> arguments = {}) {
    Begin();
    for (const Argument& argument : arguments) Push(argument.tag, argument.value);
    return Invoke(method, interfaceID);
  }

  void Begin() { m_cursor = m_buffer; }
  void Push(Long tag, std::intptr_t value) { m_engine->PushValue(&m_cursor, tag, value); }
  Long Invoke(ULong method, ULong interfaceID) {
    m_method = method;
    m_interfaceID = interfaceID;
    return m_engine->Invoke(method, interfaceID, m_buffer, m_stubID, &m_computerID);
  }
  // A text, a bool or an object result. Integers go through PopInteger: the tag they are popped
  // with writes a text's address when the script answered one.
  template <class T>
  T Pop(Long tag) {
    static_assert(std::is_pointer_v<T> || std::is_same_v<T, bool>, "integers are popped with PopInteger");
    T value{};
    m_engine->PopValue(&m_cursor, tag, &value);
    return value;
  }
  // The integer result of the last Invoke, popped with the "whatever came back" tag into room for
  // an address and narrowed. Raises "Script method %u of interface %u answered a text where an
  // integer is expected" when the script answered a text.
  Long PopInteger();

  ULong GetStubID() const { return m_stubID; }
  ULong GetComputerID() const { return m_computerID; }

private:
  IScript* m_engine = nullptr;
  bool m_registered = false;
  ULong m_computerID = 0;
  ULong m_stubID = 0;
  ULong m_method = 0;       // of the last Invoke, for PopInteger's error
  ULong m_interfaceID = 0;
  void* m_buffer = nullptr;
  void* m_cursor = nullptr;
};

}  // namespace Varnoth
