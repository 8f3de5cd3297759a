#pragma once
// How the script engine calls what the reflection records describe: arguments are taken off a call
// frame, the bound function is called, and its result is left in the frame in a value holder.
#include <cstring>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "BaseObject.h"
#include "ErrorHandler.h"

namespace Varnoth {

// One result value, constructed in place in the frame's result storage.
class ValueHolder {
public:
  // Bit 0 of Destroy's flags: also free the holder (never set for a holder inside a frame).
  static constexpr ULong kFree = 1;

  virtual void* GetValue() = 0;
  virtual void Destroy(ULong flags) = 0;

protected:
  ~ValueHolder() = default;
};

// The script engine's call frame, as far as the engine's libraries read and write it. Each
// argument is four pointer-sized words; the first holds the address of the argument's value.
struct CallFrame {
  static constexpr Long kWordsPerArgument = 4;

  ValueHolder* result = nullptr;       // the holder of the last result, or null
  std::vector<Byte> resultStorage;     // where that holder lives
  void** argumentWords = nullptr;      // the first argument word
  Long top = 0;                        // in words, just past the last pushed argument
};

namespace Marshalling {

// Bool, pointers, references (as addresses) and values of up to 32 bits.
class CWordHolder final : public ValueHolder {
public:
  template <class T>
  explicit CWordHolder(const T& value) {
    static_assert(sizeof(T) <= sizeof(m_value));
    std::memcpy(m_value, &value, sizeof(T));
  }
  void* GetValue() override { return m_value; }
  void Destroy(ULong flags) override;

private:
  alignas(void*) unsigned char m_value[sizeof(void*)] = {};
};

// 64-bit values: one word that carries nothing, then the value.
class CValue64Holder final : public ValueHolder {
public:
  template <class T>
  explicit CValue64Holder(const T& value) {
    static_assert(sizeof(T) == sizeof(m_value));
    std::memcpy(&m_value, &value, sizeof(T));
  }
  void* GetValue() override { return &m_value; }
  void Destroy(ULong flags) override;

private:
  ULong m_unused = 0;
  UInt64 m_value = 0;
};

// An interface result; the holder keeps its own reference until it is destroyed.
class CInterfaceHolder final : public ValueHolder {
public:
  explicit CInterfaceHolder(ICommon* object) : m_object(object) {
    if (m_object != nullptr) m_object->AddReference();
  }
  void* GetValue() override { return &m_object; }
  void Destroy(ULong flags) override;

private:
  ICommon* m_object;
};

// Replaces the frame's result with a new holder of type H built from `value`.
template <class H, class V>
void StoreResult(CallFrame& frame, const V& value) {
  if (frame.result != nullptr) {
    frame.result->Destroy(0);
    frame.result = nullptr;
  }
  frame.resultStorage.resize(sizeof(H));
  if (frame.resultStorage.empty()) return;
  frame.result = new (frame.resultStorage.data()) H(value);
}

template <class T>
struct IsAutoPtr : std::false_type {};
template <class T, class P>
struct IsAutoPtr<AutoPtr<T, P>> : std::true_type {};

template <class R>
void StoreReturned(CallFrame& frame, R&& value) {
  using T = std::remove_cv_t<std::remove_reference_t<R>>;
  if constexpr (std::is_reference_v<R>) {
    StoreResult<CWordHolder>(frame, &value);
  } else if constexpr (IsAutoPtr<T>::value) {
    // The holder takes its own reference; the returned pointer lets go of the function's one.
    StoreResult<CInterfaceHolder>(frame, static_cast<ICommon*>(value.Get()));
  } else if constexpr (sizeof(T) == 8 && !std::is_pointer_v<T>) {
    StoreResult<CValue64Holder>(frame, value);
  } else {
    StoreResult<CWordHolder>(frame, value);
  }
}

// Script calls come from outside: a frame with too few arguments is refused before any is taken.
void CheckArguments(const CallFrame* frame, Long count);
void CheckObject(const void* object);

// Takes the next argument off the frame: a reference to the engine's value, or a copy of it.
template <class P>
P TakeArgument(CallFrame& frame) {
  using T = std::remove_cv_t<std::remove_reference_t<P>>;
  frame.top -= CallFrame::kWordsPerArgument;
  void* address = frame.argumentWords[frame.top];
  return static_cast<P>(*static_cast<T*>(address));
}

// The parameters in declaration order; the first parameter lies on top of the frame.
template <class... A>
std::tuple<A...> TakeArguments(CallFrame& frame) {
  CheckArguments(&frame, static_cast<Long>(sizeof...(A)));
  return std::tuple<A...>{TakeArgument<A>(frame)...};  // a braced list runs left to right
}

template <class R, class Call>
void CallAndStore(CallFrame& frame, Call&& call) {
  if constexpr (std::is_void_v<R>) {
    call();
  } else {
    StoreReturned<R>(frame, call());
  }
}

}  // namespace Marshalling

// Calls one bound function with arguments from a frame and stores its result there.
class FuncInvoker : public CBaseObject {
public:
  const char* GetName() override { return "FuncInvoker"; }
  virtual void Invoke(void* object, CallFrame* frame) = 0;
};

namespace Marshalling {

// A member function declared in `Decl`, called on an instance of `Class` (the object pointer is
// the start of the instance); the member-function pointer adjusts `this` itself.
template <class Class, class Decl, class Fn, class R, class... A>
class CMemberInvoker final : public FuncInvoker {
public:
  CMemberInvoker(Fn function, Long offset) : m_function(function), m_offset(offset) {}
  void Invoke(void* object, CallFrame* frame) override {
    CheckObject(object);
    std::tuple<A...> arguments = TakeArguments<A...>(*frame);
    Decl* self = static_cast<Class*>(object);
    CallAndStore<R>(*frame, [&]() -> R {
      return std::apply([&](auto&&... args) -> R { return (self->*m_function)(std::forward<A>(args)...); },
                        arguments);
    });
  }
  Long GetOffset() const { return m_offset; }

private:
  Fn m_function;
  Long m_offset;  // where the declaring part lies in the instance; recorded, not used to call
};

// A static member or plain function: no object.
template <class R, class... A>
class CFunctionInvoker final : public FuncInvoker {
public:
  explicit CFunctionInvoker(R (*function)(A...)) : m_function(function) {}
  void Invoke(void*, CallFrame* frame) override {
    std::tuple<A...> arguments = TakeArguments<A...>(*frame);
    CallAndStore<R>(*frame, [&]() -> R {
      return std::apply([&](auto&&... args) -> R { return m_function(std::forward<A>(args)...); }, arguments);
    });
  }

private:
  R (*m_function)(A...);
};

}  // namespace Marshalling

// A constructor factory: takes the constructor's arguments, then builds an instance on the
// engine heap; null when no memory was given.
template <class T, class... A>
void* Constructor(CallFrame* frame) {
  std::tuple<A...> arguments = Marshalling::TakeArguments<A...>(*frame);
  void* memory = ::operator new(sizeof(T), std::nothrow);
  if (memory == nullptr) return nullptr;
  // An empty class writes nothing of its own: its one byte must not keep the heap's fill.
  if constexpr (std::is_empty_v<T>) std::memset(memory, 0, sizeof(T));
  try {
    return std::apply([&](auto&&... args) { return new (memory) T(std::forward<A>(args)...); }, arguments);
  } catch (...) {
    ::operator delete(memory);
    throw;
  }
}

// Destroys and frees an instance that a constructor factory made.
template <class T>
void Deleter(void* instance) {
  if (instance == nullptr) return;
  T* object = static_cast<T*>(instance);
  if constexpr (std::is_base_of_v<CSimpleBaseObject, T>) {
    delete static_cast<CSimpleBaseObject*>(object);  // the virtual deleting destructor, public there
  } else {
    // Members with destructors (strings, references) must not leak; interfaces are only freed.
    if constexpr (std::is_destructible_v<T> && !std::is_trivially_destructible_v<T>) object->~T();
    ::operator delete(instance);
  }
}

}  // namespace Varnoth
