#pragma once
// Sets a flag for its own lifetime, then gives back the value the flag had: a guard around a write
// whose own notifications must be told apart from the user's.
#include <utility>

namespace Varnoth {

class CScopedFlag {
public:
  explicit CScopedFlag(bool& flag) : m_flag(flag), m_was(std::exchange(flag, true)) {}
  ~CScopedFlag() { m_flag = m_was; }
  CScopedFlag(const CScopedFlag&) = delete;
  CScopedFlag& operator=(const CScopedFlag&) = delete;

private:
  bool& m_flag;
  bool m_was;
};

}  // namespace Varnoth
