#pragma once
// An object built in place on first use and never destroyed: the engine heap must still work for
// the blocks that static destructors free after Core's own statics are gone.
#include <new>
#include <utility>

namespace Varnoth::Core {

template <class T>
class CNeverDestroyed {
public:
  template <class... Arguments>
  explicit CNeverDestroyed(Arguments&&... arguments) {
    new (m_storage) T(std::forward<Arguments>(arguments)...);
  }
  CNeverDestroyed(const CNeverDestroyed&) = delete;
  CNeverDestroyed& operator=(const CNeverDestroyed&) = delete;

  T& Get() { return *std::launder(reinterpret_cast<T*>(m_storage)); }

private:
  alignas(T) unsigned char m_storage[sizeof(T)];
};

}  // namespace Varnoth::Core
