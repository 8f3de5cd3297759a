#pragma once
// The invoker of one reflected camera operation: it takes the arguments off the script engine's
// call frame (one pointer-sized cell per parameter holding the argument's address, the first
// parameter on top), calls the operation on the camera it is given and leaves the result in the
// frame. Operations bound through a pointer to a virtual member reach a derived camera's override.
#include <tuple>
#include <type_traits>
#include <utility>

#include "Marshalling.h"
#include "Math/Point.h"
#include "Mirevo/ViewportCamera.h"
#include "reflection/Point3Holder.h"

namespace Mirevo {

template <class Operation, class R, class... A>
class CCameraInvoker final : public Varnoth::FuncInvoker {
public:
  explicit CCameraInvoker(Operation operation) : m_operation(operation) {}

  void Invoke(void* object, Varnoth::CallFrame* frame) override {
    Varnoth::Marshalling::CheckObject(object);
    std::tuple<A...> arguments = Varnoth::Marshalling::TakeArguments<A...>(*frame);
    auto* camera = static_cast<CViewportCamera*>(object);
    auto call = [&]() -> R {
      return std::apply([&](auto&&... args) -> R { return (camera->*m_operation)(std::forward<A>(args)...); },
                        arguments);
    };
    if constexpr (std::is_same_v<R, Varnoth::Math::CPoint3f>) {
      // Three floats do not fit Core's one-word holder.
      Varnoth::Marshalling::StoreResult<CPoint3Holder>(*frame, call());
    } else {
      Varnoth::Marshalling::CallAndStore<R>(*frame, call);
    }
  }

private:
  Operation m_operation;
};

}  // namespace Mirevo
