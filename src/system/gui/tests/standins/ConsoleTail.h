#pragma once
// The console's output as the widget probe passes it on: each whole line the console wrote since
// the last look becomes "CONSOLE <line>" in the stand-in log, so that a test sees what a line run
// through "ExecLine" answered.
#include <cstddef>

namespace StandIn {

class CConsoleTail {
public:
  void LogNewLines();

private:
  std::size_t m_read = 0;
};

}  // namespace StandIn
