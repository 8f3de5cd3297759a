/*
 * Writes and flushes standard error first, then logs to a running console; "%s" keeps percent
 * signs literal.
 */
#include "UserNotice.h"

#include <cstdio>

#include "Mirevo/RunningConsole.h"

namespace Mirevo {

void TellUser(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  if (Varnoth::Core::CControlCenter* console = RunningConsole())
    console->Log(Varnoth::Core::CControlCenter::eMsgError, "Mirevo", "%s", line.c_str());
}

}  // namespace Mirevo
