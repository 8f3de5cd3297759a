#pragma once
// Processes: starting a program and waiting.
#include <cstdint>

namespace Varnoth::Platform {

// Starts the program at `path` (relative paths against the working directory) without arguments,
// with this process's environment and working directory. The program runs on its own, in a session
// of its own, and nobody waits for it. It holds none of this process's handles: its input is
// /dev/null, and its output and error are this process's only where they are a terminal, else
// /dev/null too. False when it could not be started.
bool StartProgram(const char* path);

std::uint32_t CurrentProcessId();

void SleepMilliseconds(std::uint32_t milliseconds);

}  // namespace Varnoth::Platform
