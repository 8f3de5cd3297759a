#pragma once
// A line for the person running the program about something it goes on without: on standard error,
// where a terminal or the record of an unattended run keeps it, and in the console's log.
#include <string>

namespace Mirevo {

void TellUser(const std::string& line);

}  // namespace Mirevo
